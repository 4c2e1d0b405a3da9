#pragma once
// The waypoints: named positions the user navigates to, program-wide,
// kept in WGS 84 in one database of the program folder and shown in each
// project's own coordinates through the workspace manager. The map view
// holds the one instance for the program's life, and with it the view's
// navigation state: the targets, the active flag and the mode.
//
// No operation throws. The operations whose comments say so show a
// database error in a message box; the others answer their failure value
// without a message. A name the code page cannot hold is refused with the
// failure value, nothing written. Every database operation fails at once
// while the store is not open, every conversion while it has no workspace.

#include <cstdint>
#include <vector>

#include "geo_string.h"
#include "stores/cpp_sqlite3_db.h"
#include "workspace/navi_target.h"

class CWorkspaceMgr;

// One waypoint. Depending on the operation x and y are WGS 84 longitude
// and latitude, plane coordinates of the project or map units.
struct NaviPoint {
  std::int32_t ID = 0;
  Geo_string name;
  double x = 0;
  double y = 0;
};

class CNaviPointDB {
 public:
  // Results of InsertPoint and AddPointPlane.
  enum InsertResult : int {
    kNameTaken = 0,     // a waypoint of that name is there
    kInsertFailed = 1,  // not open, no code-page form, a failed conversion, database error
    kInserted = 2,
    kNoWorkspace = 3,
  };

  // Opens the store (Open).
  CNaviPointDB();
  CNaviPointDB(const CNaviPointDB&) = delete;
  CNaviPointDB& operator=(const CNaviPointDB&) = delete;

  // Opens the file, making the table when it is missing; the open flag.
  bool Open();
  // The workspace the conversions go through (not owned); false for null.
  bool SetWorkspace(CWorkspaceMgr* workspace);

  // A new waypoint at WGS 84 x (longitude), y (latitude), kept to 9
  // decimals, with the id MaxId + 1. Shows a database error.
  int InsertPoint(const Geo_string& name, double x, double y);
  // InsertPoint of the project's plane coordinates.
  int AddPointPlane(const Geo_string& name, double x, double y);
  // The waypoint of the id gets the name and WGS 84 x, y, kept to 6
  // decimals; false when another waypoint has the name. True also when no
  // waypoint has the id. Shows a database error.
  bool UpdatePoint(std::int32_t id, const Geo_string& name, double x, double y);
  // UpdatePoint of the project's plane coordinates.
  bool UpdatePointPlane(std::int32_t id, const Geo_string& name, double x, double y);
  // Every waypoint of the name removed.
  bool DeletePoint(const Geo_string& name);
  // Shows a database error.
  bool DeleteAll();
  // The largest id; 0 for none or no table. Shows a database error.
  int MaxId();
  // The waypoint of the name, in WGS 84; the point is untouched on false.
  // Shows a database error.
  bool FindPoint(const Geo_string& name, NaviPoint& point);
  // -1 when no waypoint has the name.
  int FindPointId(const Geo_string& name);
  // FindPoint with x, y in the project's plane coordinates.
  bool GetPointPlane(const Geo_string& name, NaviPoint& point);
  // FindPoint with x, y in map units: Mercator metres in a project of
  // coordinate type 1, plane coordinates otherwise.
  bool GetPointForMap(const Geo_string& name, NaviPoint& point);
  // Appends every waypoint in stored order, in WGS 84; the number read.
  // Shows a database error and answers the number read before it.
  int LoadAll(std::vector<NaviPoint>& list);
  // LoadAll with x, y in the project's plane coordinates.
  int LoadList(std::vector<NaviPoint>& list);

  // Waypoints from a file "*.csv" (navi_point_csv.cpp): a title line, then
  // one "name,x,y" line per waypoint, WGS 84 longitude and latitude with
  // `wgs84`, else the project's plane coordinates. Lines that do not read
  // or do not insert are skipped. False only when the file cannot be read.
  bool ImportCsv(const Geo_string& path, bool wgs84);
  // One line of such a file; false when it is no waypoint.
  static bool ParseCsvLine(const Geo_string& line, NaviPoint& point);

  // The navigation state, which the map view sets.
  void AddTarget(const NaviTarget& target) { m_targets.push_back(target); }
  int TargetCount() const { return static_cast<int>(m_targets.size()); }
  // A copy of the target at the position; false when out of range.
  bool GetTarget(int position, NaviTarget& target) const;
  // Sets the target's reached flag; false when out of range.
  bool MarkTargetReached(int position);
  // No targets, mode and active flag 0.
  void ClearTarget();
  bool IsNavigating() const { return m_navigating; }
  void SetNavigating(bool active) { m_navigating = active; }
  std::int32_t GetNaviMode() const { return m_naviMode; }
  void SetNaviMode(std::int32_t mode) { m_naviMode = mode; }

 private:
  // MaxId without its message; throws CppSQLite3Exception.
  int ReadMaxId();

  CppSQLite3DB m_db;                     // "naviPoints.npt"
  bool m_open = false;                   // the file open with its table
  CWorkspaceMgr* m_workspace = nullptr;  // not owned
  bool m_navigating = false;             // navigation active
  std::int32_t m_naviMode = 0;           // 0 none
  std::vector<NaviTarget> m_targets;     // in the order the view added them
};

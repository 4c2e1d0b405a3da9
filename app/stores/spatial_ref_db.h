#pragma once
// The program-wide coordinate systems and control points: the named
// coordinate systems the user defines once and picks in every project,
// and the surveyed points the calibration fits its parameters to, each
// kept in its own database in the program folder.
//
// Every dialog that needs them holds its own instance; the instance opens
// both databases when it is made and closes them when it goes. Results are
// true for success. No operation throws: the control-point operations that
// write show a database error in a message box, the others answer their
// failure value without a message. A name or text that the code page
// cannot hold is refused with the failure value, nothing written. Every
// operation but the opening ones fails at once while the store is not
// open.

#include <vector>

#include "geo_string.h"
#include "geodesy/control_point.h"
#include "stores/cpp_sqlite3_db.h"

class CSpatialRefDB {
 public:
  // Opens the store (Open).
  CSpatialRefDB();
  CSpatialRefDB(const CSpatialRefDB&) = delete;
  CSpatialRefDB& operator=(const CSpatialRefDB&) = delete;

  // The coordinate systems' file, then, only when that opened, the
  // control points' file. Whether both opened, which is the open flag.
  bool Open();
  // Each file opened, its table made when missing.
  bool OpenSpatialRefs();
  bool OpenControlPoints();

  // Control points (spatial_ref_control_points.cpp). A name may be there
  // more than once.
  bool AddControlPoint(const ControlPoint& point);
  // Every point of the old name replaced by the record, all at once: on a
  // failure every old point is kept.
  bool UpdateControlPoint(const Geo_string& oldName, const ControlPoint& point);
  // Every point of the name removed.
  bool RemoveControlPoint(const Geo_string& name);
  // Appends every point in stored order; points read before an error stay
  // in the list.
  bool ListControlPoints(std::vector<ControlPoint>& list);

  // Coordinate systems, each a name, a SpatialValue text and a RefPara
  // text, kept as given.
  bool SpatialRefExists(const Geo_string& name);
  // False when the name is there already.
  bool AddSpatialRef(const Geo_string& name, const Geo_string& spatialValue,
                     const Geo_string& refPara);
  // False when the name is not there.
  bool UpdateSpatialRef(const Geo_string& name, const Geo_string& spatialValue,
                        const Geo_string& refPara);
  // True also when the table is gone.
  bool DeleteSpatialRef(const Geo_string& name);
  // The texts of the first system of the name.
  bool GetSpatialRef(const Geo_string& name, Geo_string& spatialValue, Geo_string& refPara);
  // Appends each system's name and texts, in stored order, one entry per
  // list; systems read before an error stay in the lists.
  void ListSpatialRefs(std::vector<Geo_string>& names, std::vector<Geo_string>& spatialValues,
                       std::vector<Geo_string>& refParas);
  // "坐标系统" and the number of stored systems + 1, whatever their names;
  // empty when the store is not open or the count fails.
  Geo_string NextSpatialRefName();

 private:
  // Declared so that the control points' connection closes first.
  CppSQLite3DB m_spatialRefs;    // "spatialRef.sp"
  CppSQLite3DB m_controlPoints;  // "ctrPoints.cpt"
  bool m_open = false;           // both files open with their tables
};

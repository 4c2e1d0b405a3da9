// Waypoints in the open project's coordinates: plane coordinates through
// the workspace's transformation (at height 0), map units for the map. A
// position the transformation cannot convert is refused, never stored or
// handed out unconverted.

#include "geo_mercator.h"
#include "workspace/navi_point_db.h"
#include "workspace/workspace_mgr.h"

namespace {

// The WGS 84 position of a point in plane coordinates.
bool ToGeo(const CWorkspaceMgr& workspace, double x, double y, double& lon, double& lat) {
  double h = 0;
  return workspace.PlaneToGeo(x, y, 0, lon, lat, h);
}

// The point's WGS 84 x, y turned into plane coordinates.
bool ToPlane(const CWorkspaceMgr& workspace, NaviPoint& point) {
  double x = 0, y = 0, z = 0;
  if (!workspace.GeoToPlane(point.x, point.y, 0, x, y, z)) return false;
  point.x = x;
  point.y = y;
  return true;
}

}  // namespace

int CNaviPointDB::AddPointPlane(const Geo_string& name, double x, double y) {
  if (m_workspace == nullptr) return kNoWorkspace;
  double lon = 0, lat = 0;
  if (!ToGeo(*m_workspace, x, y, lon, lat)) return kInsertFailed;
  return InsertPoint(name, lon, lat);
}

bool CNaviPointDB::UpdatePointPlane(std::int32_t id, const Geo_string& name, double x, double y) {
  if (!m_open || m_workspace == nullptr) return false;
  double lon = 0, lat = 0;
  return ToGeo(*m_workspace, x, y, lon, lat) && UpdatePoint(id, name, lon, lat);
}

bool CNaviPointDB::GetPointPlane(const Geo_string& name, NaviPoint& point) {
  if (m_workspace == nullptr) return false;
  NaviPoint found;
  if (!FindPoint(name, found) || !ToPlane(*m_workspace, found)) return false;
  point = found;
  return true;
}

bool CNaviPointDB::GetPointForMap(const Geo_string& name, NaviPoint& point) {
  if (!m_open || m_workspace == nullptr) return false;
  if (!m_workspace->IsWebMapProject()) return GetPointPlane(name, point);
  NaviPoint found;
  if (!FindPoint(name, found)) return false;
  LonLatToMercator(found.x, found.y, found.x, found.y);
  point = found;
  return true;
}

int CNaviPointDB::LoadList(std::vector<NaviPoint>& list) {
  if (m_workspace == nullptr) return 0;
  std::vector<NaviPoint> points;
  LoadAll(points);
  int count = 0;
  for (NaviPoint& point : points) {
    if (!ToPlane(*m_workspace, point)) continue;
    list.push_back(std::move(point));
    ++count;
  }
  return count;
}

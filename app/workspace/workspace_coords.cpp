// The project's coordinates: conversions through its transformation and
// the live receiver position, from any thread.

#include "geo_mercator.h"
#include "settings/global_data.h"
#include "workspace/workspace_mgr.h"

// The text is assigned while m_coordLock is held, and the lock ends with the call, so a caller
// never holds it.
void CWorkspaceMgr::GetSpatialReference(Geo_string& text) const {
  std::lock_guard lock(m_coordLock);
  text = m_coordSys.spatialValue;
}

void CWorkspaceMgr::GetTransPara(Geo_string& text) const {
  std::lock_guard lock(m_coordLock);
  text = m_coordSys.refPara;
}

int CWorkspaceMgr::GetCoordType() const {
  std::lock_guard lock(m_coordLock);
  return m_coordSys.coordType;
}

// Goes by the text alone: a refPara that is not empty counts, even if its values shift nothing.
bool CWorkspaceMgr::HasTransParams() const {
  std::lock_guard lock(m_coordLock);
  return !m_coordSys.refPara.empty();
}

// Gives the kind value itself, not a flag reduced to 0 or 1.
int CWorkspaceMgr::IsProjected() const {
  ProjectionParam proj;
  std::lock_guard lock(m_coordLock);
  m_trans.GetProjParam(proj);
  return proj.kind;
}

bool CWorkspaceMgr::GeoToPlane(double lon, double lat, double h, double& x, double& y,
                               double& z) const {
  std::lock_guard lock(m_coordLock);
  return m_trans.GeographicToPlane(lon, lat, h, x, y, z);
}

bool CWorkspaceMgr::PlaneToGeo(double x, double y, double z, double& lon, double& lat,
                               double& h) const {
  std::lock_guard lock(m_coordLock);
  return m_trans.PlaneToGeographic(x, y, z, lon, lat, h);
}

// Works in place: x, y and z carry the Mercator position in and the plane position out.
bool CWorkspaceMgr::MercatorToPlane(double& x, double& y, double& z) const {
  std::lock_guard lock(m_coordLock);
  return m_trans.MercatorToPlane(x, y, z);
}

bool CWorkspaceMgr::HasGpsFix() const { return CGlobalData::GetInstance()->GetGga().quality != 0; }

// Works on one copy of the fix, so the quality tested and the three values belong to the same
// reading. With quality 0 the outputs stay untouched.
bool CWorkspaceMgr::GetGpsGeoPosition(double& lon, double& lat, double& h) const {
  const CDataGPGGA gga = CGlobalData::GetInstance()->GetGga();
  if (gga.quality == 0) return false;
  lon = gga.longitude;
  lat = gga.latitude;
  h = gga.altitude;
  return true;
}

// A web-map project bypasses m_trans: the position goes straight to Mercator and the altitude is
// passed on as z. Other projects return what GeoToPlane returns.
bool CWorkspaceMgr::GetGpsMapPosition(double& x, double& y, double& z) const {
  double lon = 0, lat = 0, h = 0;
  if (!GetGpsGeoPosition(lon, lat, h)) return false;
  if (!IsWebMapProject()) return GeoToPlane(lon, lat, h, x, y, z);
  LonLatToMercator(lon, lat, x, y);
  z = h;
  return true;
}

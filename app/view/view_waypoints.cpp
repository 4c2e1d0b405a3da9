// The waypoint manager as the view opens it: from the navigation popup,
// and after its editor's map pick at the tapped place, where the editor
// opens by itself with that position.

#include "geo_mercator.h"
#include "navigation/dlg_navi_point_manage.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

void CKel_MapperView::OpenWaypointManager() {
  if (m_currentTool == ToolMapTarget) m_currentTool = ToolNone;
  CDlgNaviPointManage manager(this, this);
  manager.DoModal();
}

void CKel_MapperView::PickWaypointOnMap() {
  m_currentTool = ToolAddWaypoint;
  m_stylusPoints.clear();
  ResetTools();
}

void CKel_MapperView::AddWaypointAt(const Gis_PointXYZ& at) {
  CDlgNaviPointManage manager(this, this);
  manager.m_preset.x = at.x;
  manager.m_preset.y = at.y;
  if (m_workspace->IsWebMapProject()) {
    // The editor takes the project's plane, not the base map's metres.
    double lon = 0, lat = 0, x = 0, y = 0, z = 0;
    MercatorToLonLat(at.x, at.y, lon, lat);
    const bool converted = m_workspace->GeoToPlane(lon, lat, 0, x, y, z);
    manager.m_preset.x = converted ? x : lon;
    manager.m_preset.y = converted ? y : lat;
  }
  manager.m_bOpenEditor = true;
  manager.m_bPresetWgs84 = !m_workspace->HasTransParams();
  manager.DoModal();
}

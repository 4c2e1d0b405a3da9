// Navigation to one target: its start and end, the route of the web base
// map, the banner's distance and turn, and the question asked once on
// arrival. The state itself (active flag, mode, the target) is the
// waypoint store's.

#include "geometry/measure_routines.h"
#include "geometry/measure_tool.h"
#include "navigation/turn_angle.h"
#include "resources/resource_ids.h"
#include "settings/global_data.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"
#include "view/kel_mapper_view.h"
#include "workspace/navi_target.h"
#include "workspace/web_layer.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr int kNavigatingToTarget = 1;

}  // namespace

bool CKel_MapperView::OnNavigationCommand(UINT command) {
  switch (command) {
    case ID_NAVI_WAYPOINTS:
      OpenWaypointManager();
      return true;
    case ID_NAVI_COMPASS:
      RunDialog(IDD_COM_PASS, this);
      return true;
    case ID_NAVI_END:
      OnEndNavigation();
      return true;
    default:
      return false;
  }
}

void CKel_MapperView::NavigateToPoint(double x, double y) {
  NaviTarget target;
  target.name = L"地图刺点";
  target.x = x;
  target.y = y;
  m_naviPoints.ClearTarget();
  m_naviPoints.AddTarget(target);
  m_naviPoints.SetNaviMode(kNavigatingToTarget);
  m_naviPoints.SetNavigating(true);
  RouteFromPosition(x, y);
}

void CKel_MapperView::RouteFromPosition(double x, double y) {
  if (!m_workspace->IsWebMapProject()) return;
  // Without a position there is nowhere to route from; the route of an
  // earlier target would lead elsewhere.
  Gis_PointXYZ gnss{};
  if (m_workspace->GetGpsMapPosition(gnss.x, gnss.y, gnss.z))
    RequestRoute(gnss.x, gnss.y, x, y);
  else if (ItfPtr<ITF_RemoteLayer> web = FindWebLayer(m_map.get()))
    web->ClearRoute();
  Refresh();
}

void CKel_MapperView::OnEndNavigation() {
  if (m_naviPoints.IsNavigating()) ClearNavigation();
}

void CKel_MapperView::ClearNavigation() {
  m_naviPoints.ClearTarget();
  if (!m_workspace->IsWebMapProject()) return;
  CWaitCursor wait;
  if (ItfPtr<ITF_RemoteLayer> web = FindWebLayer(m_map.get())) web->ClearRoute();
  Refresh();
}

// The web layer appends every route it is given; a new one replaces the
// old, so that two starts do not draw both joined.
int CKel_MapperView::RequestRoute(double fromX, double fromY, double toX, double toY) {
  if (!m_workspace->IsWebMapProject()) return 1;
  ItfPtr<ITF_RemoteLayer> web = FindWebLayer(m_map.get());
  if (!web) return 0;
  web->ClearRoute();
  return web->RequestRoute(fromX, fromY, toX, toY);
}

CKel_MapperView::NaviMeasure CKel_MapperView::MeasureToTarget(const Gis_PointXYZ& from,
                                                              const Gis_PointXYZ& to) const {
  const std::vector<Gis_PointXYZ> path{{from.x, from.y, 0}, {to.x, to.y, 0}};
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  const int units = trans ? trans->GetMapUnits() : 0;
  if (m_workspace->IsWebMapProject())
    return {CMeasureTool::PathLengthMercator(path), CalcBearing(path[1], path[0])};
  if (MetresFactor(units) != 0)
    return {CMeasureTool::PathLengthPlane(path, units), CalcBearing(path[1], path[0])};
  return {CMeasureTool::PathLengthLonLat(path), CMeasureTool::BearingProjected(path[1], path[0])};
}

Geo_string CKel_MapperView::FormatNaviText(double x, double y, double targetX, double targetY) {
  const double course = CGlobalData::GetInstance()->GetRmc().course;
  const NaviMeasure measured = MeasureToTarget({x, y, 0}, {targetX, targetY, 0});
  NaviTarget target;
  if (m_naviPoints.GetTarget(0, target) && measured.distance <= target.radius && !target.reached) {
    // Marked before asking: the paint that runs this comes again before
    // the answer.
    m_naviPoints.MarkTargetReached(0);
    Geo_string question;
    question.format(L"接近航点\"%ls\"，是否停止导航！", target.name.c_str());
    PostMessageBox(this, question.c_str(), nullptr, MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST,
                   [this](int answer) {
                     if (answer == IDYES) OnEndNavigation();
                   });
  }
  Geo_string turn;
  FormatTurnAngle(measured.bearing, course, turn);
  return Geo_string(InMetres(measured.distance) ? L"   M" : L"   KM") + L" 距离:" +
         FormatNaviDistance(measured.distance) + L" 偏航角(°):" + turn;
}

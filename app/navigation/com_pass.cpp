/*
 * Shows a compass dial above two boxes, the distance to the target and the turn towards it,
 * redrawn on a timer. OnInitDialog starts the timer, WindowProc passes its ticks to OnTimer while
 * GNSS is open, and done or the destructor stops it. OnTimer takes the course from CGlobalData and
 * asks the host view whether there is a target, then shows either the navigation values or the
 * bare heading with empty boxes.
 */
#include "navigation/com_pass.h"

#include "navigation/navigation_host.h"
#include "navigation/turn_angle.h"
#include "settings/global_data.h"
#include "ui/compass_ctrl.h"
#include "ui/kels_data_box_ctrl.h"
#include "ui/screen_metrics.h"
#include "win/timers.h"
#include "win/window_messages.h"
#include "workspace/navi_point_db.h"
#include "workspace/navi_target.h"
#include "workspace/workspace_mgr.h"

using korvath_map::Gis_PointXYZ;

namespace {

constexpr int kMiddleFont = 1;

}  // namespace

CComPass::CComPass(QWidget* parent, INavigationHost* view)
    : CAdScreenDlg(IDD, parent),
      m_compass(new CCompassCtrl),
      m_distanceBox(new CKelsDataBoxCtrl),
      m_turnBox(new CKelsDataBoxCtrl),
      m_view(view) {
  setWindowTitle(QStringLiteral("罗经"));
  PlaceControl(m_compass, IDC_COMPASS, QRect(10, 4, 140, 118));
  PlaceControl(m_distanceBox, IDC_DISTANCE_BOX, QRect(10, 126, 68, 46));
  PlaceControl(m_turnBox, IDC_TURN_BOX, QRect(82, 126, 68, 46));
}

// Covers a dialog that is destroyed without having gone through done.
CComPass::~CComPass() { KillTimer(GetSafeHwnd(), kTickTimer); }

BOOL CComPass::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_compass->SetPointerColor(kCompassPointerColour);
  m_compass->SetShowNeedle(true);
  m_compass->SetBkColor(kCompassBackgroundColour);
  const bool hiRes = AssumedScreenHiRes();
  for (CKelsDataBoxCtrl* box : {m_distanceBox, m_turnBox}) {
    box->SetColors(kCompassBoxValueColour, kCompassBoxBackgroundColour);
    if (hiRes) box->SetFontSize(kMiddleFont);
  }
  m_distanceBox->SetTitle(L"距离(KM)");
  m_turnBox->SetTitle(L"偏航角(°)");
  // Ticks are ignored while GNSS is closed, so this text stays until the first tick after it
  // opens.
  if (!GnssOpen()) ShowInBoxes(L"N/A", L"N/A");
  m_distanceBox->update();
  m_turnBox->update();
  SetTimer(GetSafeHwnd(), kTickTimer, kTickEveryMs, nullptr);
  return TRUE;
}

void CComPass::done(int result) {
  KillTimer(GetSafeHwnd(), kTickTimer);
  CAdScreenDlg::done(result);
}

LRESULT CComPass::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTickTimer && GnssOpen()) OnTimer();
  return CAdScreenDlg::WindowProc(message, wParam, lParam);
}

// The view may be null. OnTimer and ShowNavigation use it unchecked because they are reached only
// after this test.
bool CComPass::GnssOpen() const { return m_view && m_view->IsGnssOpen(); }

void CComPass::OnTimer() {
  // The dial turns against the course: a course of 90 gives 270, and a course of 0 gives 360.
  const float heading = static_cast<float>(360 - CGlobalData::GetInstance()->GetRmc().course);
  const bool navigating = m_view->GetNaviPointDb().IsNavigating();
  // The pointer stands for the target: shown only while there is one.
  m_compass->SetShowPointer(navigating);
  if (navigating) {
    ShowNavigation(heading);
    return;
  }
  m_compass->SetDialValue(heading);
  ShowInBoxes(L"", L"");
}

// Without a position the last reading stays shown.
void CComPass::ShowNavigation(float heading) {
  NaviTarget target;
  Gis_PointXYZ at{};
  // Returning here leaves the dial as it was too, since the heading is set only after both lookups
  // succeed.
  if (!m_view->GetNaviPointDb().GetTarget(0, target) ||
      !m_view->GetWorkspaceMgr()->GetGpsMapPosition(at.x, at.y, at.z))
    return;
  const INavigationHost::NaviMeasure measured =
      m_view->MeasureToTarget(at, Gis_PointXYZ{target.x, target.y, 0});
  m_compass->SetValues(static_cast<float>(measured.bearing), heading);
  Geo_string turn;
  // Takes the course itself, not heading, which is already 360 minus the course.
  FormatTurnAngle(measured.bearing, CGlobalData::GetInstance()->GetRmc().course, turn);
  // The unit can change as the target comes nearer, so the title is set again with each new
  // number.
  m_distanceBox->SetTitle(INavigationHost::InMetres(measured.distance) ? L"距离(M)" : L"距离(KM)");
  ShowInBoxes(INavigationHost::FormatNaviDistance(measured.distance).c_str(), turn.c_str());
}

void CComPass::ShowInBoxes(const wchar_t* distance, const wchar_t* turn) {
  m_distanceBox->SetText(0, distance);
  m_turnBox->SetText(0, turn);
  m_distanceBox->update();
  m_turnBox->update();
}

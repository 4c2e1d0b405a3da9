// The frame's GNSS and coordinate commands: opening and closing the GNSS
// source, the tracking toggle and the coordinate-system dialog.

#include "coords/current_system_dialog.h"
#include "frame/true_color_command_bar.h"
#include "gnss_source/parse_nmea.h"
#include "main/main_frame.h"
#include "nmea/receiver_type.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

void CMainFrame::OnGpsOpenClose() {
  CKel_MapperView* view = GetView();
  if (view && view->GetWorkspaceMgr()->GetCollectStatus().IsBusy()) return;
  const CWaitCursor wait;
  CGlobalData* global = CGlobalData::GetInstance();
  if (!m_bGnssOpen) {
    const int hardType = global->GetHardType();
    // The bridge service is started and configured before the source opens.
    if (ReceiverTypeRowOf(hardType).link == ReceiverLink::Bridge)
      m_gnss->StartGnssService(global->GetGpsConfig());
    if (!m_gnss->OpenGnssSource(hardType)) return;
    m_bGnssOpen = true;
    global->PlayStartSound();
    GpsCommandTail(kGpsImageNoPosition);
    return;
  }
  if (MessageBox(this, L"是否真的要关闭GPS", nullptr, MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) ==
      IDNO)
    return;
  m_gnss->CloseGnssSource();
  m_bGnssOpen = false;
  global->ClearGnssData();
  GpsCommandTail(kGpsImageClosed);
}

void CMainFrame::GpsCommandTail(int image) {
  SetGpsImage(image);
  CKel_MapperView* view = GetView();
  if (view) view->RefreshOverlay();
  CheckBarButton(ID_GPS_BUTTON, m_bGnssOpen);
  if (view) view->EndMeasure();
  if (m_bCoordBarVisible != m_bGnssOpen) ToggleCoordBar();
}

void CMainFrame::CheckBarButton(UINT command, bool checked) {
  QAction* button = m_commandBar->GetButton(command);
  if (!button) return;
  button->setCheckable(true);
  button->setChecked(checked);
}

void CMainFrame::OnToggleTracking() {
  CKel_MapperView* view = GetView();
  if (!view) return;
  view->ToggleTracking();
  CheckBarButton(ID_GPS_TRACKING_BUTTON, view->IsTracking());
  if (!view->IsTracking()) view->RefreshOverlay();
  view->EndMeasure();
}

// The dialog shows the open project's system for viewing and for storing
// it under a name; changed parameters are applied by the launcher's
// coordinate button, not here. While a sketch holds vertices collected in
// the project's coordinates, the system stays out of reach.
void CMainFrame::OnCoordinateSystem() {
  CKel_MapperView* view = GetView();
  if (!view) return;
  CWorkspaceMgr* workspace = view->GetWorkspaceMgr();
  if (!workspace->GetCollectStatus().AllSketchesEmpty()) return;
  // Without a project there is no current system to show.
  if (std::unique_ptr<CDlgSpacialRef> dialog = MakeCurrentSystemDialog(this, workspace))
    dialog->DoModal();
}

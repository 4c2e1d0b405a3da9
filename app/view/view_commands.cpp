// The view's message map: the commands of the frame's menus and bands and
// of the view's own buttons. Commands whose work is not built yet are only
// recorded (stand_in_calls.h).

#include <string>

#include "ce_button_st.h"
#include "dialog_registry.h"
#include "dlg_login.h"
#include "global_data.h"
#include "kel_mapper_view.h"
#include "map_frame.h"
#include "message_box.h"
#include "stand_in_calls.h"
#include "workspace_mgr.h"

namespace {

// Commands.
constexpr UINT kCmdFullExtent = 32777;
constexpr UINT kCmdGpsMode = 32994;
constexpr UINT kCmdStatusText = 45968;
constexpr UINT kCmdLauncher = 33014;
constexpr UINT kCmdTaskDetails = 33007;
constexpr UINT kCmdNaviPopup = 33013;
constexpr UINT kCmdToolBarPopup = 32892;
constexpr UINT kCmdEditToolBar = 32939;
constexpr UINT kCmdCoordBar = 32864;
constexpr UINT kCmdToggleEditBand = 32938;
constexpr UINT kCmdEditBandButton = 32795;
constexpr UINT kCmdSaveCollect = 32995;
constexpr UINT kCmdUndoAll = 32803;
constexpr UINT kCmdUndoOne = 32804;
constexpr UINT kCmdManualCollect = 32992;
constexpr UINT kCmdExit = 33015;

// Dialogs the view runs by template.
constexpr UINT kSatStatusDialog = 150;
constexpr UINT kLauncherDialog = 557;
constexpr UINT kInspectionStatsDialog = 665;
constexpr UINT kTaskDetailsDialog = 1370;

// How the launcher ended (the launcher's MainMenuResult).
constexpr int kLauncherWorkspace = 0;
constexpr int kLauncherLogin = 7;
constexpr int kLauncherLayers = 9;

// Pictures of band 0's collection buttons.
constexpr int kImageCollecting = 10;
constexpr int kImageNotCollecting = 2;

}  // namespace

void CKel_MapperView::OnCommand(UINT command) {
  if (OnToolCommand(command) || OnLayerCommand(command) || OnMeasureCommand(command) ||
      OnNavigationCommand(command) || OnVertexCommand(command) || OnQueryCommand(command))
    return;
  switch (command) {
    case kCmdFullExtent:
      EndMeasure();
      ZoomToFullExtent();
      return;
    case kCmdGpsMode:
      OnGpsMode();
      return;
    case kCollectModeButton:
      OnCollectModeButton();
      return;
    case kGpsCollectButton:
      OnStartPauseCollect();
      return;
    case kWorkButton:
      OnWorkButton();
      return;
    case kInsertPointButtonId:
      OnInsertPoint();
      return;
    case kCmdSaveCollect:
      OnSaveCollect();
      return;
    case kCmdUndoAll:
      OnUndoAll();
      return;
    case kCmdUndoOne:
      OnUndoOne();
      return;
    case kCmdManualCollect:
      OnManualCollect();
      return;
    case kGpsButtonId:
      if (m_workspace->HasGpsFix()) CenterMapOn(m_currentPosition, true);
      return;
    case kOnlineButtonId:
      RunDialog(CDlgLogin::kTemplateId, this);
      return;
    case kCmdStatusText:
      RunDialog(kSatStatusDialog, this);
      return;
    case kCmdLauncher:
      OnMainLauncher();
      return;
    case kCmdTaskDetails:
      RunDialog(kTaskDetailsDialog, this);
      return;
    case kCmdNaviPopup:
      OnNaviPopup();
      return;
    case kCmdToolBarPopup:
      OnToolBarPopup();
      return;
    case kCmdEditToolBar:
      if (m_frame) m_frame->ToggleEditToolBar();
      return;
    case kCmdCoordBar:
      if (m_frame) m_frame->ToggleCoordBar();
      return;
    case kCmdToggleEditBand:
      OnToggleEditBand();
      return;
    case kCmdEditBandButton:
      OnEditBandButton();
      return;
    case kCmdExit:
      if (m_frame) m_frame->ExitProgram();
      return;
    default:
      break;
  }
  RecordStandInCall("CKel_MapperView::OnCommand " + std::to_string(command));
}

void CKel_MapperView::OnMainLauncher() {
  if (m_collect->IsBusy()) {
    AfxMessageBox(L"请先暂停采集！");
    return;
  }
  switch (RunDialog(kLauncherDialog, this)) {
    case kLauncherWorkspace:
      RunWorkspaceDialog();
      return;
    case kLauncherLogin:
      RunDialog(CDlgLogin::kTemplateId, this);
      return;
    case kLauncherLayers:
      if (m_workspace->GetTaskType() == kCollectionTask) {
        SelectEditLayer(Geo_string());
        RefreshModeImages();
      }
      Refresh();
      EndMeasure();
      return;
    default:
      return;
  }
}

void CKel_MapperView::OnCollectModeButton() {
  if (m_workspace->GetTaskType() != kCollectionTask) {
    RunDialog(kInspectionStatsDialog, this);
    return;
  }
  OpenCollectModePopup();
}

void CKel_MapperView::OnGpsMode() {
  if (m_collect->GetMode() == CCollectStatus::kCollectManual) m_currentTool = 0;
  m_collect->SetMode(CCollectStatus::kCollectGnss);
  m_collect->SetCollecting(false);
  RefreshModeImages();
}

// 50016 shows whether a collection runs, 50015 the edit layer's kind and
// the collection mode.
void CKel_MapperView::RefreshModeImages() {
  SetBandButtonImage(kGpsCollectButton,
                     m_collect->IsCollecting() ? kImageCollecting : kImageNotCollecting);
  const bool gps = m_collect->GetMode() == CCollectStatus::kCollectGnss;
  int image = gps ? 11 : 1;
  const int kind = m_workspace->GetEditGeomType();
  if (kind == kLineKind) image = gps ? 14 : 8;
  if (kind == kAreaKind) image = gps ? 15 : 9;
  SetBandButtonImage(kCollectModeButton, image);
}

void CKel_MapperView::OnToggleEditBand() {
  if (m_frame) m_frame->ShowEditBand(!m_frame->IsEditBandShown());
  PositionOnlineButton();
}

void CKel_MapperView::OnEditBandButton() {
  RefreshOverlay();
  if (m_frame) m_frame->ShowEditBand(!m_frame->IsEditBandShown());
  EndMeasure();
  PositionOnlineButton();
}

// In the network working mode the online-status button sits on the first
// bar shown along the frame's bottom, keeping its size.
void CKel_MapperView::PositionOnlineButton() {
  if (!CGlobalData::GetInstance()->IsNetVersion() || !m_frame) return;
  for (QWidget* bar : m_frame->GetBottomBars()) {
    if (!bar || !bar->isVisible()) continue;
    const int top = mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))).y();
    QRect place = m_onlineButtonRect;
    place.moveBottom(top - 1);
    m_onlineButton->setGeometry(place);
    return;
  }
}

// Measuring ends, manual collection gives way to GPS collection and vertex
// editing ends; the tool stays.
void CKel_MapperView::ResetTools() {
  if (m_vertexEditor.subMode != -1) CancelVertexEdit();
  EndMeasure();
  if (m_collect->GetMode() == CCollectStatus::kCollectManual) {
    m_collect->SetMode(CCollectStatus::kCollectGnss);
    RefreshModeImages();
  }
  m_vertexEditor.subMode = -1;
}

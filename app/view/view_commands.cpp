// The view's message map: the commands of the frame's menus and bands and
// of the view's own buttons. A command the view has no handler for does
// nothing.

#include "frame/map_frame.h"
#include "launcher/main_menu_result.h"
#include "login/dlg_login.h"
#include "resources/resource_ids.h"
#include "settings/global_data.h"
#include "ui/ce_button_st.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

// Turns a command id into one action of the view. The group handlers are asked in order and the
// first to return true ends the search, so ID_LAYER_EXPORT, taken by OnLayerCommand, never reaches
// the switch. The methods below the switch carry out the commands that change the collection mode,
// the launcher's choice and the edit band. Those that show or hide the band then place the online
// button again, since its position depends on the bars shown. The frame may be null and is tested
// before each use.
void CKel_MapperView::OnCommand(UINT command) {
  if (OnToolCommand(command) || OnLayerCommand(command) || OnMeasureCommand(command) ||
      OnNavigationCommand(command) || OnVertexCommand(command) || OnQueryCommand(command))
    return;
  switch (command) {
    case ID_VIEW_FULL_EXTENT:
      EndMeasure();
      ZoomToFullExtent();
      return;
    case ID_COLLECT_GPS:
      OnGpsMode();
      return;
    case ID_WORK_COLLECT_MODE:
      OnCollectModeButton();
      return;
    case ID_WORK_GPS_COLLECT:
      OnStartPauseCollect();
      return;
    case ID_WORK_BUTTON:
      OnWorkButton();
      return;
    case ID_WORK_INSERT_POINT:
      OnInsertPoint();
      return;
    case ID_COLLECT_SAVE:
      OnSaveCollect();
      return;
    case ID_COLLECT_UNDO_ALL:
      OnUndoAll();
      return;
    case ID_COLLECT_UNDO_ONE:
      OnUndoOne();
      return;
    case ID_COLLECT_MANUAL:
      OnManualCollect();
      return;
    case ID_VIEW_GPS_POSITION:
      if (m_workspace->HasGpsFix()) CenterMapOn(m_currentPosition, true);
      return;
    case ID_VIEW_ONLINE_STATUS:
      RunDialog(CDlgLogin::kTemplateId, this);
      return;
    case ID_BAND_STATUS_TEXT:
      RunDialog(IDD_SAT_STATUS, this);
      return;
    case ID_VIEW_LAUNCHER:
      OnMainLauncher();
      return;
    case ID_TASK_COMPLETION:
      RunDialog(IDD_TASK_COMP_INFO, this);
      return;
    case ID_VIEW_NAVI_POPUP:
      OnNaviPopup();
      return;
    case ID_VIEW_TOOL_BAR_POPUP:
      OnToolBarPopup();
      return;
    case ID_VIEW_EDIT_TOOL_BAR:
      if (m_frame) m_frame->ToggleEditToolBar();
      return;
    case ID_VIEW_COORD_BAR:
      if (m_frame) m_frame->ToggleCoordBar();
      return;
    case ID_VIEW_TOGGLE_EDIT_BAND:
      OnToggleEditBand();
      return;
    case ID_VIEW_EDIT_BAND_BUTTON:
      OnEditBandButton();
      return;
    case ID_VIEW_EXIT:
      if (m_frame) m_frame->ExitProgram();
      return;
  }
}

// Busy collection is refused before the menu opens, so nothing chosen there can change the
// workspace or layers under it. The dialog's result is the choice made; one not listed here
// changes nothing.
void CKel_MapperView::OnMainLauncher() {
  if (m_collect->IsBusy()) {
    AfxMessageBox(L"请先暂停采集！");
    return;
  }
  switch (RunDialog(IDD_MAIN, this)) {
    case kMenuWorkspace:
      RunWorkspaceDialog();
      return;
    case kMenuLogin:
      RunDialog(CDlgLogin::kTemplateId, this);
      return;
    case kMenuLayers:
      // Only collecting work lists layers in the combo box; in other work this would replace the
      // listed poles with layer names. The empty name keeps the current edit layer chosen.
      if (m_workspace->GetTaskKind().collects) {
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
  if (!m_workspace->GetTaskKind().collects) {
    RunDialog(IDD_INSP_STAT, this);
    return;
  }
  OpenCollectModePopup();
}

void CKel_MapperView::OnGpsMode() {
  // The old mode must be read before SetMode replaces it. Only leaving manual mode resets the
  // tool; one chosen during GPS mode is kept.
  if (m_collect->GetMode() == CCollectStatus::kCollectManual) m_currentTool = 0;
  m_collect->SetMode(CCollectStatus::kCollectGnss);
  m_collect->SetCollecting(false);
  RefreshModeImages();
}

void CKel_MapperView::OnToggleEditBand() {
  if (m_frame) m_frame->ShowEditBand(!m_frame->IsEditBandShown());
  // Comes after the toggle, because showing or hiding the band can change which bottom bar is the
  // first visible one.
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
  // Null and hidden bars are passed over; if none is visible, the button stays where it was.
  for (QWidget* bar : m_frame->GetBottomBars()) {
    if (!bar || !bar->isVisible()) continue;
    const int top = mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))).y();
    // Working on a copy leaves the stored rectangle as it was, so repeated calls start from the
    // same left edge and size.
    QRect place = m_onlineButtonRect;
    // QRect's bottom is the last row inside it: with the bar's top at 300, a button 40 high covers
    // rows 260 to 299.
    place.moveBottom(top - 1);
    m_onlineButton->setGeometry(place);
    return;
  }
}

// Measuring ends, manual collection gives way to GPS collection and vertex
// editing ends; the tool stays.
void CKel_MapperView::ResetTools() {
  if (m_vertexEditor.subMode != VertexSubMode::None) CancelVertexEdit();
  EndMeasure();
  // Unlike OnGpsMode, this leaves m_currentTool and the collecting flag alone.
  if (m_collect->GetMode() == CCollectStatus::kCollectManual) {
    m_collect->SetMode(CCollectStatus::kCollectGnss);
    RefreshModeImages();
  }
  m_vertexEditor.subMode = VertexSubMode::None;
}

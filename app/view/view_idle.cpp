// The command states the view reports and the buttons the application's
// idle handler refreshes through it. The bars' buttons show what the
// command table's rules decide in the state reported here; the combo box
// and the insert-point button have rules of their own. The sketch check
// belongs to collection and is only recorded (stand_in_calls.h).

#include <QPushButton>
#include <string>

#include "frame/cmd_band_helper.h"
#include "frame/map_frame.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "settings/global_data.h"
#include "view/kel_mapper_view.h"
#include "view/stand_in_calls.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr int kCollectBand = 0;

// The buttons whose command's rules decide them, and the band each is on.
constexpr struct {
  ViewButton button;
  int band;
  UINT command;
} kCommandButtons[] = {
    {ViewButton::CollectMode, kCollectBand, ID_WORK_COLLECT_MODE},
    {ViewButton::GpsCollect, kCollectBand, ID_WORK_GPS_COLLECT},
    {ViewButton::VertexMove, CCmdBandHelper::kEditBand, ID_VERTEX_MOVE_FEATURE},
    {ViewButton::VertexInsert, CCmdBandHelper::kEditBand, ID_VERTEX_DELETE_FEATURE},
    {ViewButton::VertexDelete, CCmdBandHelper::kEditBand, ID_VERTEX_INSERT},
    {ViewButton::VertexBefore, CCmdBandHelper::kEditBand, ID_VERTEX_EXTEND},
    {ViewButton::VertexAfter, CCmdBandHelper::kEditBand, ID_VERTEX_MOVE},
    {ViewButton::VertexSplit, CCmdBandHelper::kEditBand, ID_VERTEX_DELETE},
    {ViewButton::FinishVertexEdit, CCmdBandHelper::kEditBand, ID_VERTEX_FINISH},
    {ViewButton::PickPoint, CCmdBandHelper::kEditBand, ID_TOOL_PICK_COORDINATE},
};

// The command of each tool a command chooses.
constexpr struct {
  int tool;
  UINT command;
} kToolCommands[] = {{ToolZoomIn, ID_TOOL_ZOOM_IN},
                     {ToolZoomOut, ID_TOOL_ZOOM_OUT},
                     {ToolPan, ID_TOOL_PAN},
                     {ToolSelect, ID_TOOL_SELECT},
                     {ToolMeasureArea, ID_MEASURE_AREA},
                     {ToolMeasurePerimeter, ID_MEASURE_PERIMETER},
                     {ToolMeasureAngle, ID_MEASURE_ANGLE},
                     {ToolPickCoordinate, ID_TOOL_PICK_COORDINATE},
                     {ToolMapTarget, ID_NAVI_MAP_TARGET}};

}  // namespace

CommandState CKel_MapperView::GetCommandState() const {
  CommandState state;
  const CCollectStatus& collect = *m_collect;
  state.networkMode = CGlobalData::GetInstance()->IsNetVersion();
  state.projectOpen = !m_workspace->IsProjectClosed();
  state.mapHasLayers = m_map && m_map->GetLayerCount() > 0;
  const TaskTypeRow& kind = m_workspace->GetTaskKind();
  state.collectionWork = kind.collects;
  state.inspectionWork = kind.defects == DefectWork::Inspection;
  state.faultStoreOpen = m_faultStore.IsOpen();
  state.nearbyPole = !m_nearbyFeatures.empty();
  state.collectBusy = collect.IsBusy();
  state.collecting = collect.IsCollecting();
  state.inserting = collect.IsInserting();
  state.gpsMode = collect.GetMode() == CCollectStatus::kCollectGnss;
  state.manualMode = collect.GetMode() == CCollectStatus::kCollectManual;
  state.manualToolChosen = m_currentTool >= ToolTapPoint;
  for (const auto& entry : kToolCommands)
    if (entry.tool == m_currentTool) state.toolCommand = entry.command;
  state.measureArea = m_measureTool.m_bArea;
  state.measurePerimeter = m_measureTool.m_bPerimeter;
  state.measureAngle = m_measureTool.m_bAngle;
  state.navigating = m_naviPoints.GetNaviMode() == 1;
  state.gnssOpen = IsGnssOpen();
  state.tracking = m_bTracking;
  if (m_frame) {
    state.fullScreen = m_frame->IsFullScreen();
    state.editToolBarShown = m_frame->IsEditToolBarShown();
    state.coordBarShown = m_frame->IsCoordBarShown();
  }
  CWorkspaceMgr::Layer edit;
  state.hasEditLayer = m_workspace->GetEditLayer(edit) && edit;
  state.pointLayer = m_workspace->GetEditGeomType() == FeatureKindPoint;
  state.pointKindLayer = IsPointKindLayer();
  state.vertexSubMode = m_vertexEditor.subMode;
  state.vertexEditHeld = !m_vertexEditor.storedParts.empty();
  return state;
}

void CKel_MapperView::UpdateButton(ViewButton button) {
  const CommandTable& commands = ProgramCommands();
  const CommandState state = GetCommandState();
  for (const auto& entry : kCommandButtons) {
    if (entry.button != button) continue;
    if (!m_frame) return;
    CCmdBandHelper& bands = m_frame->GetCmdBands();
    bands.EnableButton(entry.band, entry.command, commands.IsEnabled(entry.command, state));
    if (commands.IsCheckable(entry.command))
      bands.CheckButton(entry.band, entry.command, commands.IsChecked(entry.command, state));
    return;
  }
  switch (button) {
    case ViewButton::LayerCombo:
      EnableBandButton(CCmdBandHelper::kComboId, !state.collectBusy);
      return;
    case ViewButton::InsertPoint: {
      const bool shown = !state.collecting && state.gpsMode &&
                         m_workspace->GetEditGeomType() != FeatureKindPoint && state.mapHasLayers;
      m_insertPointButton->setEnabled(commands.IsEnabled(ID_WORK_INSERT_POINT, state));
      if (shown != m_insertPointButton->isHidden()) return;
      m_insertPointButton->setVisible(shown);
      // A banner's text lies clear of the button: it is laid out anew.
      RefreshOverlay();
      return;
    }
    default:
      RecordStandInCall("CKel_MapperView::UpdateButton " +
                        std::to_string(static_cast<int>(button)));
      return;
  }
}

void CKel_MapperView::EnableBandButton(UINT command, bool enable) {
  if (m_frame) m_frame->GetCmdBands().EnableButton(kCollectBand, command, enable);
}

void CKel_MapperView::SetBandButtonImage(UINT command, int image) {
  if (m_frame) m_frame->GetCmdBands().SetButtonImage(kCollectBand, command, image);
}

bool CKel_MapperView::IsGnssOpen() const { return m_frame && m_frame->IsGnssSourceOpen(); }

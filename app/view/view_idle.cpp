// The command states the view reports and the buttons the application's
// idle handler refreshes through it. The bands' buttons show what the
// command table's rules decide in the state reported here; the combo box
// and the insert-point button have rules of their own.

#include <QPushButton>

#include "frame/cmd_band_helper.h"
#include "frame/map_frame.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "settings/global_data.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

namespace {

// The band number used for the mode button, the GPS collect button and the combo box; the edit
// band has its own, CCmdBandHelper::kEditBand.
constexpr int kCollectBand = 0;

// The command of each tool a command chooses.
constexpr struct {
  // A tool without an entry here, such as ToolTapPoint, leaves toolCommand at its default.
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

// Gathers the facts the command table's rules are given, without changing the view. The rules get
// this state and not the view, so a rule that needs a further fact needs a field filled here.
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
  // Compared by number: each tool numbered from ToolTapPoint up counts as manual, so a new tool's
  // place in the numbering matters.
  state.manualToolChosen = m_currentTool >= ToolTapPoint;
  for (const auto& entry : kToolCommands)
    if (entry.tool == m_currentTool) state.toolCommand = entry.command;
  state.measureArea = m_measureTool.m_bArea;
  state.measurePerimeter = m_measureTool.m_bPerimeter;
  state.measureAngle = m_measureTool.m_bAngle;
  state.navigating = m_naviPoints.GetNaviMode() == 1;
  state.gnssOpen = IsGnssOpen();
  state.tracking = m_bTracking;
  // Without a frame these three fields keep the defaults of CommandState.
  if (m_frame) {
    state.fullScreen = m_frame->IsFullScreen();
    state.editToolBarShown = m_frame->IsEditToolBarShown();
    state.coordBarShown = m_frame->IsCoordBarShown();
  }
  CWorkspaceMgr::Layer edit;
  // The call must succeed and also hand out a layer; a null layer counts as none.
  state.hasEditLayer = m_workspace->GetEditLayer(edit) && edit;
  state.pointLayer = m_workspace->GetEditGeomType() == FeatureKindPoint;
  state.pointKindLayer = IsPointKindLayer();
  state.vertexSubMode = m_vertexEditor.subMode;
  state.vertexEditHeld = !m_vertexEditor.storedParts.empty();
  return state;
}

// The state is taken once per call, so the edit band's buttons are all judged by the same facts.
void CKel_MapperView::UpdateButton(ViewButton button) {
  const CommandState state = GetCommandState();
  switch (button) {
    case ViewButton::CollectMode:
      UpdateCommandButton(kCollectBand, ID_WORK_COLLECT_MODE, state);
      return;
    case ViewButton::GpsCollect:
      UpdateCommandButton(kCollectBand, ID_WORK_GPS_COLLECT, state);
      return;
    case ViewButton::LayerCombo:
      // Locked while collection is busy, so the user cannot switch the edit layer through the
      // combo box in the middle of it.
      EnableBandButton(CCmdBandHelper::kComboId, !state.collectBusy);
      return;
    case ViewButton::InsertPoint: {
      // Being shown and being enabled are decided apart: the first here, the second by the command
      // table. With GPS collection paused on a line layer in a map that has layers, the button is
      // shown, though the table may still disable it.
      const bool shown = !state.collecting && state.gpsMode &&
                         m_workspace->GetEditGeomType() != FeatureKindPoint && state.mapHasLayers;
      m_insertPointButton->setEnabled(ProgramCommands().IsEnabled(ID_WORK_INSERT_POINT, state));
      // The two differ when the button already is as wanted: shown true and isHidden false means
      // nothing to do. This spares a new overlay layout on each idle pass. isVisible would not
      // serve, as it is also false while a parent is hidden.
      if (shown != m_insertPointButton->isHidden()) return;
      m_insertPointButton->setVisible(shown);
      // A banner's text lies clear of the button: it is laid out anew.
      RefreshOverlay();
      return;
    }
    case ViewButton::EditBand:
      // A zero in a group stands for no command and is passed over.
      for (const CommandGroup& group : EditBandLayout().groups)
        for (const UINT command : group.commands)
          if (command) UpdateCommandButton(CCmdBandHelper::kEditBand, command, state);
      return;
  }
}

// The enabled state is set for each command passed in, the check mark only for checkable ones;
// other buttons keep theirs untouched.
void CKel_MapperView::UpdateCommandButton(int band, UINT command, const CommandState& state) {
  if (!m_frame) return;
  const CommandTable& commands = ProgramCommands();
  CCmdBandHelper& bands = m_frame->GetCmdBands();
  bands.EnableButton(band, command, commands.IsEnabled(command, state));
  if (commands.IsCheckable(command))
    bands.CheckButton(band, command, commands.IsChecked(command, state));
}

// Sets the state directly, without asking the command table; UpdateButton uses it for the combo
// box, whose rule is not in the table.
void CKel_MapperView::EnableBandButton(UINT command, bool enable) {
  if (m_frame) m_frame->GetCmdBands().EnableButton(kCollectBand, command, enable);
}

void CKel_MapperView::SetBandButtonImage(UINT command, int image) {
  if (m_frame) m_frame->GetCmdBands().SetButtonImage(kCollectBand, command, image);
}

// Without a frame the source counts as closed.
bool CKel_MapperView::IsGnssOpen() const { return m_frame && m_frame->IsGnssSourceOpen(); }

// Choosing the stylus tools and what a stylus press, drag and release do
// with each. A release works at the press point, never where the stylus
// was lifted: a tap that slid still zooms or selects where it landed.

#include <QMouseEvent>

#include "frame/cmd_band_helper.h"
#include "frame/map_frame.h"
#include "frame/true_color_command_bar.h"
#include "resources/resource_ids.h"
#include "ui/dialog_registry.h"
#include "view/kel_mapper_view.h"
#include "view/overlay_primitives.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// The identify chooser names a layer by its position after this.

// The coordinate-system dialog, showing the open project's system.

// Half sizes, in pixels, of the boxes round the press point: selection
// picks in the near one, vertex editing also looks in the wide one.
constexpr int kNearReach = 4;
constexpr int kWideReach = 8;

// The main band's tool buttons and the tool each one shows.
constexpr struct {
  UINT command;
  MapTool tool;
} kToolButtons[] = {{ID_TOOL_ZOOM_IN, ToolZoomIn},
                    {ID_TOOL_ZOOM_OUT, ToolZoomOut},
                    {ID_TOOL_PAN, ToolPan},
                    {ID_TOOL_SELECT, ToolSelect}};

POINT ToPoint(const QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  return {at.x(), at.y()};
}

Gis_EnvelopeRect BoxAround(ITF_DisplayTrans* trans, const POINT& at, int reach) {
  Gis_EnvelopeRect box{};
  trans->DeviceXToMapX(at.x - reach, &box.left);
  trans->DeviceYToMapY(at.y - reach, &box.top);
  trans->DeviceXToMapX(at.x + reach, &box.right);
  trans->DeviceYToMapY(at.y + reach, &box.bottom);
  return box;
}

// Each of red, green and blue turned round, so the line shows on the map's
// empty background.
COLORREF Complement(COLORREF colour) {
  return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

}  // namespace

bool CKel_MapperView::OnToolCommand(UINT command) {
  if (command >= ID_IDENTIFY_FIRST && command <= ID_IDENTIFY_LAST) {
    OnIdentifyChoice(command);
    return true;
  }
  switch (command) {
    case ID_TOOL_ZOOM_IN:
      ChooseTool(ToolZoomIn);
      return true;
    case ID_TOOL_ZOOM_OUT:
      ChooseTool(ToolZoomOut);
      return true;
    case ID_TOOL_PAN:
      ChooseTool(ToolPan);
      return true;
    case ID_TOOL_PICK_COORDINATE:
      if (!m_workspace->IsProjectClosed()) ChooseTool(ToolPickCoordinate);
      return true;
    case ID_TOOL_SELECT:
      ToggleSelectTool();
      return true;
    case ID_NAVI_MAP_TARGET:
      m_currentTool = ToolMapTarget;
      m_stylusPoints.clear();
      ResetTools();
      return true;
    default:
      return false;
  }
}

// The same command again leaves the tool, back to vertex editing when a
// sub-mode waits for it.
void CKel_MapperView::ChooseTool(MapTool tool) {
  // The sub-mode waits for the tool's end; its unfinished edit does not.
  if (m_vertexEditor.subMode != VertexSubMode::None) CancelVertexEdit();
  if (m_currentTool == tool) {
    m_currentTool = m_vertexEditor.subMode != VertexSubMode::None ? ToolVertexEdit : ToolNone;
  } else {
    m_currentTool = tool;
    m_stylusPoints.clear();
  }
  EndMeasure();
  SyncToolButtons();
  LeaveManualCollection();
}

// Selecting ends vertex editing too.
void CKel_MapperView::ToggleSelectTool() {
  EndMeasure();
  SyncToolButtons();
  CancelVertexEdit();
  m_vertexEditor.subMode = VertexSubMode::None;
  LeaveManualCollection();
  if (m_currentTool == ToolSelect) {
    m_currentTool = ToolNone;
  } else {
    m_currentTool = ToolSelect;
    m_stylusPoints.clear();
  }
  SyncToolButtons();
}

// Choosing a tool ends collecting by stylus taps.
void CKel_MapperView::LeaveManualCollection() {
  if (m_collect->GetMode() != CCollectStatus::kCollectManual) return;
  m_collect->SetMode(CCollectStatus::kCollectGnss);
  RefreshModeImages();
}

// The button of the current tool is checked, the others not.
void CKel_MapperView::SyncToolButtons() {
  CTrueColorCommandBar* bar = m_frame ? m_frame->GetCommandBar() : nullptr;
  if (!bar) return;
  for (const auto& entry : kToolButtons) {
    QAction* button = bar->GetButton(entry.command);
    if (!button) continue;
    const bool current = entry.tool == m_currentTool;
    if (button->isChecked() == current) continue;
    button->setCheckable(true);
    button->setChecked(current);
  }
}

CKel_MapperView::ItfPtr<ITF_ScreenBrowser> CKel_MapperView::GetScreenBrowser() const {
  ItfPtr<ITF_ScreenBrowser> browser;
  if (ItfPtr<ITF_Display> display = GetScreenDisplay())
    browser.QueryFrom(display.get(), L"ITF_ScreenBrowser");
  return browser;
}

void CKel_MapperView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    grabMouse();
    const POINT at = ToPoint(event);
    if (m_bReady) {
      if (m_currentTool == ToolPan)
        if (ItfPtr<ITF_ScreenBrowser> browser = GetScreenBrowser()) browser->BeginPan(&at);
      if (m_stylusPoints.empty()) m_stylusPoints.push_back(at);
    }
  }
  QWidget::mousePressEvent(event);
}

void CKel_MapperView::mouseMoveEvent(QMouseEvent* event) {
  const POINT at = ToPoint(event);
  if (m_bReady) {
    switch (m_currentTool) {
      case ToolZoomIn:
      case ToolZoomOut:
        if (m_stylusPoints.empty()) break;
        m_rubberEnd = at;
        m_rubberShown = true;
        RefreshOverlay();
        DrawZoomRubber();
        update();
        break;
      case ToolPan:
        if (ItfPtr<ITF_ScreenBrowser> browser = GetScreenBrowser()) browser->PanTo(&at);
        update();
        break;
      case ToolVertexEdit:
        VertexEditDrag(at);
        break;
      default:
        break;
    }
  }
  QWidget::mouseMoveEvent(event);
}

// Over the map and its overlay, on the window's picture: every paint while
// the stylus drags draws it again.
void CKel_MapperView::DrawZoomRubber() {
  ItfPtr<ITF_Display> display = GetScreenDisplay();
  if (!m_rubberShown || m_stylusPoints.empty() || !m_dc || !display) return;
  const POINT& press = m_stylusPoints.front();
  DrawRubberRect(m_dc, Complement(display->GetBackColor()), R2_COPYPEN, 1, press.x, press.y,
                 m_rubberEnd.x, m_rubberEnd.y);
}

void CKel_MapperView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    releaseMouse();
    m_rubberShown = false;
    if (m_bReady && !m_stylusPoints.empty()) {
      const POINT press = m_stylusPoints.front();
      ReleaseTool(press, ToPoint(event));
      m_stylusPoints.clear();
    }
  }
  QWidget::mouseReleaseEvent(event);
}

void CKel_MapperView::ReleaseTool(const POINT& press, const POINT& release) {
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!trans) return;
  double xy[2] = {};
  trans->DevicePointToMap(&press, xy);
  const Gis_PointXYZ at{xy[0], xy[1], 0};
  const Gis_EnvelopeRect near = BoxAround(trans.get(), press, kNearReach);
  const Gis_EnvelopeRect wide = BoxAround(trans.get(), press, kWideReach);
  switch (m_currentTool) {
    case ToolZoomIn:
    case ToolZoomOut: {
      const RECT tap{press.x, press.y, press.x, press.y};
      if (ItfPtr<ITF_ScreenBrowser> browser = GetScreenBrowser())
        m_currentTool == ToolZoomIn ? browser->ZoomInRect(&tap) : browser->ZoomOutRect(&tap);
      Refresh();
      break;
    }
    case ToolSelect:
      if (m_map) m_map->SelectByEnvelope(&near, 1, 0);
      RefreshMap();
      Identify(press);
      break;
    case ToolPan:
      // The map ends where the stylus left it.
      if (ItfPtr<ITF_ScreenBrowser> browser = GetScreenBrowser()) {
        browser->PanTo(&release);
        browser->EndPan();
      }
      Refresh();
      break;
    case ToolAddWaypoint:
      m_currentTool = ToolNone;
      AddWaypointAt(at);
      break;
    case ToolVertexEdit:
      VertexEditRelease(at, near, wide);
      break;
    case ToolMeasureArea:
      AddMeasurePoint(at);
      ShowArea();
      break;
    case ToolMeasurePerimeter:
      AddMeasurePoint(at);
      ShowPathLength();
      break;
    case ToolMeasureAngle:
      SetMeasureAnglePoint(at);
      ShowAngle();
      break;
    case ToolPickCoordinate:
      m_currentTool = ToolNone;
      RunDialog(IDD_SPACIAL_REF, this);
      break;
    case ToolTapPoint:
      AddTapPoint(at);
      break;
    case ToolTapMultiPoint:
    case ToolTapLine:
    case ToolTapArea:
      AddTapVertex(at);
      RefreshOverlay();
      break;
    case ToolMapTarget:
      m_currentTool = ToolNone;
      NavigateToPoint(at.x, at.y);
      break;
    default:
      break;
  }
}

// The measuring tools: each measuring command takes up or leaves its tool,
// every tap adds a point, and the area, the path length or the angle of the
// points so far goes into the frame's measure bar. Nothing is stored.

#include <cmath>

#include "frame/map_frame.h"
#include "geometry/measure_routines.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// Each measuring command with the figure flag it checks, the tool it takes
// up and the caption the measure bar starts with.
struct MeasureCommand {
  UINT command;
  bool CMeasureTool::*flag;
  MapTool tool;
  const wchar_t* caption;
};
constexpr MeasureCommand kMeasureCommands[] = {
    {ID_MEASURE_AREA, &CMeasureTool::m_bArea, ToolMeasureArea, L"面积："},
    {ID_MEASURE_PERIMETER, &CMeasureTool::m_bPerimeter, ToolMeasurePerimeter, L"周长："},
    {ID_MEASURE_ANGLE, &CMeasureTool::m_bAngle, ToolMeasureAngle, L"角度："},
};

const MeasureCommand* FindMeasureCommand(UINT command) {
  for (const MeasureCommand& entry : kMeasureCommands)
    if (entry.command == command) return &entry;
  return nullptr;
}

bool IsMeasuringTool(int tool) {
  return tool == ToolMeasureArea || tool == ToolMeasurePerimeter || tool == ToolMeasureAngle;
}

}  // namespace

// The same command again leaves its tool; another one starts afresh.
bool CKel_MapperView::OnMeasureCommand(UINT command) {
  const MeasureCommand* entry = FindMeasureCommand(command);
  if (!entry) return false;
  const bool on = !(m_measureTool.*entry->flag);
  m_measureTool.Clear();
  m_measureTool.*entry->flag = on;
  if (m_frame) {
    if (on)
      m_frame->ShowMeasureBar(entry->caption);
    else
      m_frame->HideMeasureBar();
  }
  m_currentTool = on ? entry->tool : ToolNone;
  CancelVertexEdit();
  m_vertexEditor.subMode = VertexSubMode::None;
  SyncToolButtons();
  LeaveManualCollection();
  PositionOnlineButton();
  // The figure of the points just dropped must not stay on the map.
  RefreshOverlay();
  return true;
}

void CKel_MapperView::EndMeasure() {
  if (m_measureTool.IsActive()) {
    if (IsMeasuringTool(m_currentTool)) m_currentTool = ToolNone;
    m_measureTool.Clear();
    if (m_frame) m_frame->HideMeasureBar();
  }
  PositionOnlineButton();
}

bool CKel_MapperView::IsMeasureCommandChecked(UINT command) const {
  return FindMeasureCommand(command) && ProgramCommands().IsChecked(command, GetCommandState());
}

void CKel_MapperView::AddMeasurePoint(const Gis_PointXYZ& at) {
  m_measureTool.AddPoint({at.x, at.y, 0});
}

void CKel_MapperView::SetMeasureAnglePoint(const Gis_PointXYZ& at) {
  m_measureTool.SetAnglePoint({at.x, at.y, 0});
}

CMeasureTool::Coords CKel_MapperView::GetMeasureCoords(int& unitCode) const {
  unitCode = kUnitsDegree;
  if (m_workspace->IsWebMapProject()) return CMeasureTool::Coords::Mercator;
  if (ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans()) unitCode = trans->GetMapUnits();
  // Units beyond millimetres are never set by a project; like degrees they
  // are measured geodetically.
  if (unitCode >= kUnitsMetre && unitCode <= kUnitsMillimetre) return CMeasureTool::Coords::Plane;
  return CMeasureTool::Coords::LonLat;
}

void CKel_MapperView::ShowArea() {
  double area = 0, perimeter = 0;
  int unitCode = 0;
  const CMeasureTool::Coords coords = GetMeasureCoords(unitCode);
  CMeasureTool::AreaPerimeter(coords, m_measureTool.m_points, unitCode, area, perimeter);
  ShowMeasureResult(L"面积：%.2f 平方米", std::fabs(area));
}

// An open path: the last tap is not joined back to the first.
void CKel_MapperView::ShowPathLength() {
  int unitCode = 0;
  const CMeasureTool::Coords coords = GetMeasureCoords(unitCode);
  ShowMeasureResult(L"周长：%.2f 米",
                    CMeasureTool::PathLength(coords, m_measureTool.m_points, unitCode));
}

// The bearing of the first tap seen from the second. Mercator and plane
// coordinates give it as they are; degrees are projected first so the
// angle is a true one on the ground.
void CKel_MapperView::ShowAngle() {
  const CMeasureTool::Points& points = m_measureTool.m_points;
  double angle = 0;
  int unitCode = 0;
  if (points.size() >= 2) {
    angle = GetMeasureCoords(unitCode) == CMeasureTool::Coords::LonLat
                ? CMeasureTool::BearingProjected(points[0], points[1])
                : CalcBearing(points[0], points[1]);
  }
  ShowMeasureResult(L"角度°：%.2f", angle);
}

void CKel_MapperView::ShowMeasureResult(const wchar_t* format, double value) {
  Geo_string text;
  text.format(format, value);
  if (m_frame) m_frame->SetMeasureText(text.toWString());
  RefreshOverlay();
}

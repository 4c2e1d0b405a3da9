// The collection sketches over the map: every other work layer's unsaved
// vertices, then the edit layer's, with a rubber band to the GNSS position
// while the receiver feeds GPS collection.

#include "collect_status.h"
#include "itf_layer.h"
#include "kel_mapper_view.h"
#include "overlay_primitives.h"
#include "scoped_gdi.h"
#include "segment_clip.h"
#include "sketch_runs.h"
#include "workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr COLORREF kEditSketch = 0x808000;   // RGB(0x00, 0x80, 0x80)
constexpr COLORREF kLiveSketch = 0xFF00FF;   // RGB(0xFF, 0x00, 0xFF)
constexpr COLORREF kOtherSketch = 0x0085E1;  // RGB(0xE1, 0x85, 0x00)

bool Inside(const POINT& at, const RECT& frame) {
  return at.x >= frame.left && at.x <= frame.right && at.y >= frame.top && at.y <= frame.bottom;
}

void ClippedLine(HDC dc, POINT from, POINT to, const RECT& frame) {
  if (!ClipSegment(from, to, frame)) return;
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

std::vector<Gis_PointXYZ> SketchPoints(const std::vector<SketchVertex>& sketch) {
  std::vector<Gis_PointXYZ> points;
  points.reserve(sketch.size());
  for (const SketchVertex& v : sketch) points.push_back({v.x, v.y, v.z});
  return points;
}

}  // namespace

void CKel_MapperView::DrawSketches(HDC dc, const POINT& gnss) {
  CWorkspaceMgr::Layer edit;
  m_workspace->GetEditLayer(edit);
  std::vector<CWorkspaceMgr::Layer> layers;
  m_workspace->GetWorkLayers(layers);
  for (const CWorkspaceMgr::Layer& layer : layers) {
    if (!layer || layer.get() == edit.get()) continue;
    const Geo_string name(layer->GetName());
    if (m_collect->IsSketchEmpty(name)) continue;
    DrawOtherSketch(dc, SketchPoints(m_collect->GetSketch(name)),
                    m_workspace->GetLayerGeomType(layer) == kAreaKind);
  }
  if (!edit) return;
  const std::vector<Gis_PointXYZ> sketch =
      SketchPoints(m_collect->GetSketch(Geo_string(edit->GetName())));
  const bool closed = m_workspace->GetLayerGeomType(edit) == kAreaKind;
  if (m_collect->GetMode() > CCollectStatus::kCollectManual && IsGnssOpen())
    DrawSketchLive(dc, sketch, closed, gnss);
  else
    DrawSketch(dc, sketch, closed);
}

void CKel_MapperView::DrawSketch(HDC dc, const std::vector<Gis_PointXYZ>& sketch, bool closed) {
  DrawSketchFigure(dc, sketch, kEditSketch, closed, nullptr);
}

void CKel_MapperView::DrawSketchLive(HDC dc, const std::vector<Gis_PointXYZ>& sketch, bool closed,
                                     const POINT& gnss) {
  DrawSketchFigure(dc, sketch, kLiveSketch, closed, &gnss);
}

void CKel_MapperView::DrawOtherSketch(HDC dc, const std::vector<Gis_PointXYZ>& sketch,
                                      bool closed) {
  DrawSketchFigure(dc, sketch, kOtherSketch, closed, nullptr);
}

// A vertex off screen gets no marker: its square would show as a stub at
// the frame's edge where nothing lies.
void CKel_MapperView::DrawSketchFigure(HDC dc, const std::vector<Gis_PointXYZ>& sketch,
                                       COLORREF colour, bool closed, const POINT* gnss) {
  ItfPtr<ITF_Display> display = GetScreenDisplay();
  RECT frame{};
  if (sketch.empty() || !display || !display->GetDeviceFrame(&frame)) return;
  const std::vector<POINT> kept = KeepDistinctVertices(ToDevice(sketch));
  if (kept.empty()) return;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, colour));
  const int rop = SetROP2(dc, R2_COPYPEN);
  if (Inside(kept.front(), frame)) DrawVertexMark(dc, colour, kept.front().x, kept.front().y);
  for (const SketchRun& run : ClipSketchRuns(kept, frame)) {
    std::vector<POINT> line;
    line.reserve(run.size());
    for (const SketchRunPoint& point : run) line.push_back(point.at);
    Polyline(dc, line.data(), static_cast<int>(line.size()));
    for (const SketchRunPoint& point : run) {
      if (point.marked) DrawVertexMark(dc, colour, point.at.x, point.at.y);
    }
  }
  if (gnss) {
    if (gnss->x != kept.back().x || gnss->y != kept.back().y)
      ClippedLine(dc, kept.back(), *gnss, frame);
    if (closed) ClippedLine(dc, *gnss, kept.front(), frame);
    DrawVertexMark(dc, colour, gnss->x, gnss->y);
  } else if (closed && kept.size() > 2) {
    ClippedLine(dc, kept.back(), kept.front(), frame);
  }
  SetROP2(dc, rop);
}

// The collection sketches over the map: every other work layer's unsaved
// vertices, then the edit layer's, with a rubber band to the GNSS position
// while the receiver feeds GPS collection.

#include "frame/make_brush.h"
#include "itf_layer.h"
#include "settings/collect_status.h"
#include "ui/scoped_gdi.h"
#include "view/kel_mapper_view.h"
#include "view/overlay_primitives.h"
#include "view/segment_clip.h"
#include "view/sketch_runs.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// A COLORREF holds red in its lowest byte, so these hex values read blue, green, red.
constexpr COLORREF kEditSketch = 0x808000;   // RGB(0x00, 0x80, 0x80)
constexpr COLORREF kLiveSketch = 0xFF00FF;   // RGB(0xFF, 0x00, 0xFF)
constexpr COLORREF kOtherSketch = 0x0085E1;  // RGB(0xE1, 0x85, 0x00)

bool Inside(const POINT& at, const RECT& frame) {
  return at.x >= frame.left && at.x <= frame.right && at.y >= frame.top && at.y <= frame.bottom;
}

// The ends are taken by value, so clipping moves only these copies and the caller's points stay as
// they were.
void ClippedLine(HDC dc, POINT from, POINT to, const RECT& frame) {
  if (!ClipSegment(from, to, frame)) return;
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

}  // namespace

// Sketches are found by layer name. The edit layer is left out of the loop and drawn last, so that
// it lies over the others.
void CKel_MapperView::DrawSketches(HDC dc, const POINT& gnss) {
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!trans) return;
  CWorkspaceMgr::Layer edit;
  // With no edit layer this stays null; the loop then skips no work layer on its account, and the
  // function ends after it.
  m_workspace->GetEditLayer(edit);
  std::vector<CWorkspaceMgr::Layer> layers;
  m_workspace->GetWorkLayers(layers);
  m_sketchPixels.StartPass();
  // Gives null for a layer with no sketch or an empty one, so callers draw only where there are
  // vertices. The pointer leads into m_sketchPixels, not to a copy.
  const auto kept = [&](const Geo_string& name) -> const std::vector<POINT>* {
    const std::vector<SketchVertex>* sketch = m_collect->FindSketch(name);
    if (!sketch || sketch->empty()) return nullptr;
    return &m_sketchPixels.Kept(name, *sketch, trans.get());
  };
  for (const CWorkspaceMgr::Layer& layer : layers) {
    if (!layer || layer.get() == edit.get()) continue;
    if (const std::vector<POINT>* points = kept(Geo_string(layer->GetName())))
      DrawKeptFigure(dc, *points, kOtherSketch,
                     m_workspace->GetLayerGeomType(layer) == FeatureKindPolygon, nullptr);
  }
  if (!edit) return;
  const std::vector<POINT>* points = kept(Geo_string(edit->GetName()));
  if (!points) return;
  const bool closed = m_workspace->GetLayerGeomType(edit) == FeatureKindPolygon;
  // Only a collection mode above manual with the receiver open gets the rubber band; otherwise the
  // sketch is drawn from its own vertices alone.
  if (m_collect->GetMode() > CCollectStatus::kCollectManual && IsGnssOpen())
    DrawKeptFigure(dc, *points, kLiveSketch, closed, &gnss);
  else
    DrawKeptFigure(dc, *points, kEditSketch, closed, nullptr);
}

// A vertex off screen gets no marker: its square would show as a stub at
// the frame's edge where nothing lies.
void CKel_MapperView::DrawKeptFigure(HDC dc, const std::vector<POINT>& kept, COLORREF colour,
                                     bool closed, const POINT* gnss) {
  ItfPtr<ITF_Display> display = GetScreenDisplay();
  RECT frame{};
  if (kept.empty() || !display || !display->GetDeviceFrame(&frame)) return;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, colour));
  const LOGBRUSH solid{BS_SOLID, colour, 0};
  const HBRUSH marks = MakeBrushFromLogBrush(&solid);
  // The pen must paint its plain colour whatever mix mode the context had; the old mode is kept
  // and put back at the end.
  const int rop = SetROP2(dc, R2_COPYPEN);
  // Handled apart from the runs, so the first vertex gets its mark even when no segment of the
  // sketch is visible.
  if (Inside(kept.front(), frame)) FillVertexMark(dc, marks, kept.front().x, kept.front().y);
  std::vector<POINT> line;
  // Each run is a polyline of its own, so a sketch that leaves the frame and comes back is not
  // joined across the gap. Its marks follow the line and so lie over it.
  for (const SketchRun& run : ClipSketchRuns(kept, frame)) {
    line.clear();
    for (const SketchRunPoint& point : run) line.push_back(point.at);
    Polyline(dc, line.data(), static_cast<int>(line.size()));
    for (const SketchRunPoint& point : run) {
      // Points where the frame cut a segment are not vertices and carry no mark.
      if (point.marked) FillVertexMark(dc, marks, point.at.x, point.at.y);
    }
  }
  if (gnss) {
    if (gnss->x != kept.back().x || gnss->y != kept.back().y)
      ClippedLine(dc, kept.back(), *gnss, frame);
    // A polygon is closed through the GNSS position: with vertices A, B and C the band runs from C
    // to the position and on to A, not from C to A.
    if (closed) ClippedLine(dc, *gnss, kept.front(), frame);
    FillVertexMark(dc, marks, gnss->x, gnss->y);
  } else if (closed && kept.size() > 2) {
    // Needs three vertices, since with two the closing line would only retrace their single
    // segment.
    ClippedLine(dc, kept.back(), kept.front(), frame);
  }
  SetROP2(dc, rop);
  DeleteObject(marks);
}

// The measuring figures and the recorded track, drawn from the point lists
// their owners keep in map coordinates.

#include "ui/scoped_gdi.h"
#include "view/kel_mapper_view.h"
#include "view/overlay_primitives.h"
#include "view/segment_clip.h"

using namespace korvath_map;

namespace {

constexpr COLORREF kMeasureColour = 8421376;  // pen and squares
constexpr COLORREF kAngleSecond = 200;        // the angle's second point
constexpr COLORREF kTrackColour = 65280;      // line and the current position
constexpr COLORREF kTrackFirst = 5301775;     // the first recorded point
constexpr int kTrackPenWidth = 2;

bool operator!=(const POINT& a, const POINT& b) { return a.x != b.x || a.y != b.y; }

void Line(HDC dc, const POINT& from, const POINT& to) {
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

// A square at each point and a line from each to the next; with `closed`
// also one joining the last and the first, drawn from the first so that a
// figure of two points covers just the pixels of its one segment.
void DrawMeasureFigure(HDC dc, const std::vector<POINT>& points, bool closed) {
  if (points.empty()) return;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, kMeasureColour));
  DrawVertexMark(dc, kMeasureColour, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) {
    DrawVertexMark(dc, kMeasureColour, points[i].x, points[i].y);
    Line(dc, points[i - 1], points[i]);
  }
  if (closed && points.size() > 1) Line(dc, points.front(), points.back());
}

}  // namespace

void CKel_MapperView::DrawMeasureArea(HDC dc, const std::vector<Gis_PointXYZ>& points) {
  DrawMeasureFigure(dc, ToDevice(points), true);
}

void CKel_MapperView::DrawMeasurePath(HDC dc, const std::vector<Gis_PointXYZ>& points) {
  DrawMeasureFigure(dc, ToDevice(points), false);
}

void CKel_MapperView::DrawMeasureAngle(HDC dc, const std::vector<Gis_PointXYZ>& points) {
  const std::vector<POINT> device = ToDevice(points);
  if (device.empty()) return;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, kMeasureColour));
  DrawVertexMark(dc, kMeasureColour, device[0].x, device[0].y);
  if (device.size() < 2) return;
  DrawVertexMark(dc, kAngleSecond, device[1].x, device[1].y);
  Line(dc, device[0], device[1]);
}

// Points on the pixel of their predecessor add nothing; every segment is
// clipped to the display first, so points far off screen draw only their
// visible part.
void CKel_MapperView::DrawTrack(HDC dc, const POINT& gnss) {
  ItfPtr<ITF_Display> display = GetScreenDisplay();
  RECT frame{};
  if (!display || !display->GetDeviceFrame(&frame)) return;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, kTrackPenWidth, kTrackColour));
  const auto clippedLine = [&](POINT from, POINT to) {
    if (!ClipSegment(from, to, frame)) return false;
    Line(dc, from, to);
    return true;
  };
  const std::vector<POINT> points = ToDevice(m_trackRecorder.GetPoints());
  bool lastSegmentDrawn = false;
  if (!points.empty()) {
    DrawVertexMark(dc, kTrackFirst, points[0].x, points[0].y);
    POINT previous = points[0];
    for (size_t i = 1; i < points.size(); ++i) {
      if (!(points[i] != previous)) continue;
      clippedLine(previous, points[i]);
      previous = points[i];
    }
    if (previous != gnss && m_trackRecorder.IsRecording())
      lastSegmentDrawn = clippedLine(previous, gnss);
  }
  if (points.empty() || lastSegmentDrawn) DrawVertexMark(dc, kTrackColour, gnss.x, gnss.y);
}

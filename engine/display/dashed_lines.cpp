#include "display/dashed_lines.h"

#include <gdi/gdi.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "display/device_points.h"
#include "display/device_units.h"
#include "display/display_math.h"
#include "display/draw_tools.h"
#include "display/gis_line_template.h"
#include "display/render_context.h"
#include "geometry/offset_lines.h"
#include "geometry/plane_geometry.h"

namespace korvath_map {

namespace {

// Offsets up to this many millimetres draw on the geometry itself.
constexpr double kNoOffsetMm = 1e-7;
// Pens up to this wide draw their dashes as plain lines. Wider dashes are
// filled rectangles, so that they keep their length instead of growing by
// the pen's caps, with a round dot where each segment starts to close the
// corners between segments.
constexpr double kWidePenPixels = 3.0;
// A split point this close to the piece's start (pixels, on both axes) is
// not taken: the piece runs on to the segment's end.
constexpr double kSplitPixels = 0.001;

// What the walk reads of a template, once per draw call.
struct Pattern {
  ITF_LineSimpleTemplate* dashes = nullptr;  // null: no usable template
  int32_t count = 0;                         // intervals
  bool startsWithMark = true;                // interval 0 is drawn
  double unitMm = 1.0;                       // millimetres per template unit
  double periodUnits = 0.0;                  // all intervals together

  bool On(int32_t index) const { return startsWithMark != (index % 2 != 0); }
  // Below a pixel per period a walk would take a step per fraction of a
  // pixel; such a pattern cannot be seen anyway.
  bool Walkable(double p) const { return dashes && periodUnits * unitMm * p >= 1.0; }
};

// A loaded template may hold anything; one the setters would refuse is
// drawn as no template.
Pattern ReadPattern(ITF_LineSimpleTemplate* dashes) {
  Pattern pattern;
  if (!DashTemplateDrawable(dashes)) return pattern;
  int32_t count = 0;
  double unitMm = 0.0;
  uint8_t mark = 1;
  dashes->GetDashCount(&count);
  dashes->GetDashScale(&unitMm);
  dashes->GetStartsWithMark(&mark);
  if (count <= 0) return pattern;
  double periodUnits = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t dash = 0;
    dashes->GetDash(i, &dash);
    periodUnits += dash;
  }
  return Pattern{dashes, count, mark != 0, unitMm, periodUnits};
}

POINT TruncPoint(const PlanePoint& p) { return POINT{TruncToDevice(p.x), TruncToDevice(p.y)}; }

bool Finite(const PlanePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Draws the pieces of one call with the pen that was selected when it
// started. The fill objects of a wide pen are made at the first wide piece
// and kept until the call ends.
class PiecePainter {
 public:
  explicit PiecePainter(HDC dc) : m_dc(dc) {
    if (dc) GetObjectW(GetCurrentObject(dc, OBJ_PEN), sizeof m_pen, &m_pen);
  }

  void Piece(const PlanePoint& a, const PlanePoint& b) {
    if (!Wide()) {
      MoveToEx(m_dc, TruncToDevice(a.x), TruncToDevice(a.y), nullptr);
      LineTo(m_dc, TruncToDevice(b.x), TruncToDevice(b.y));
      return;
    }
    // Round the rectangle: both sides at the start, then both at the end
    // as seen from the end.
    const double half = HalfWidth();
    PlanePoint corner[4];
    PerpendicularPoints(a, b, &half, &corner[0], &corner[1]);
    PerpendicularPoints(b, a, &half, &corner[2], &corner[3]);
    const POINT points[5] = {TruncPoint(corner[0]), TruncPoint(corner[1]), TruncPoint(corner[2]),
                             TruncPoint(corner[3]), TruncPoint(corner[0])};
    SelectFill();
    Polygon(m_dc, points, 5);
  }

  void RoundDot(const PlanePoint& at) {
    if (!Wide()) return;
    const double half = HalfWidth();
    SelectFill();
    Ellipse(m_dc, TruncToDevice(at.x - half), TruncToDevice(at.y - half),
            TruncToDevice(at.x + half), TruncToDevice(at.y + half));
  }

 private:
  bool Wide() const { return m_pen.lopnWidth.x > kWidePenPixels; }
  double HalfWidth() const { return m_pen.lopnWidth.x * 0.5; }
  // A 1-pixel pen of the wide pen's style and colour and a solid brush of
  // its colour, selected while wide pieces are filled.
  void SelectFill() {
    if (m_fill) return;
    m_fill.emplace(m_dc);
    m_fill->Pen(static_cast<int>(m_pen.lopnStyle), 1, m_pen.lopnColor);
    m_fill->SolidBrush(m_pen.lopnColor);
  }

  HDC m_dc;
  LOGPEN m_pen{};
  std::optional<DrawTools> m_fill;
};

void HandOver(const DashCallback& callback, const PlanePoint& a, const PlanePoint& b,
              int32_t units) {
  const double from[2] = {a.x, a.y};
  const double to[2] = {b.x, b.y};
  callback(from, to, units);
}

// The walk through the intervals of a walkable pattern from a to b.
void WalkPattern(const Pattern& pattern, double p, DashState& state, PlanePoint a,
                 const PlanePoint& b, PiecePainter& painter, const DashCallback& callback) {
  const double u = pattern.unitMm;
  for (;;) {
    if (a.x == b.x && a.y == b.y) return;
    if (state.index < 0 || state.index >= pattern.count) return;
    int32_t dash = 0;
    pattern.dashes->GetDash(state.index, &dash);
    // A state carried in from elsewhere may lie outside its interval.
    state.offset = std::clamp(state.offset, 0, dash);
    const bool on = pattern.On(state.index);
    const double lengthMm = Distance2D(a, b) / p;
    const double leftMm = dash * u - state.offset * u;
    PlanePoint end = b;
    int32_t units = 0;
    if (leftMm > lengthMm) {
      // The rest of the segment lies in this interval. The state keeps
      // whole units only, so the next segment goes on from the last unit
      // begun here.
      state.offset = TruncToDevice((state.offset * u + lengthMm) / u);
      units = TruncToDevice(lengthMm / u);
    } else {
      units = dash - state.offset;
      state.index = (state.index + 1) % pattern.count;
      state.offset = 0;
      const double t = leftMm / lengthMm;
      const PlanePoint split{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      if (std::fabs(split.x - a.x) > kSplitPixels || std::fabs(split.y - a.y) > kSplitPixels)
        end = split;
    }
    if (on) {
      if (callback)
        HandOver(callback, a, end, units);
      else
        painter.Piece(a, end);
    }
    if (end.x == b.x && end.y == b.y) return;
    a = end;
  }
}

void WalkSegment(const Pattern& pattern, double p, DashState& state, const PlanePoint& a,
                 const PlanePoint& b, PiecePainter& painter, const DashCallback& callback) {
  // Nothing to walk, and a walk towards a point that is not finite would
  // never arrive.
  if (!Finite(a) || !Finite(b) || (a.x == b.x && a.y == b.y)) return;
  if (!pattern.Walkable(p)) {
    // One drawn piece. A point-line symbol places a point per unit of a
    // piece; counting the segment's pixels as units puts its points about a
    // pixel apart.
    if (callback)
      HandOver(callback, a, b, std::max(1, TruncToDevice(Distance2D(a, b))));
    else
      painter.Piece(a, b);
  } else {
    const bool startsOn = pattern.On(state.index);
    WalkPattern(pattern, p, state, a, b, painter, callback);
    if (!startsOn) return;
  }
  if (!callback) painter.RoundDot(a);
}

// A solid line as one Polyline of the points rounded to pixels, or the
// pattern walked along the unrounded points.
void DrawPoints(HDC dc, double p, const Pattern& pattern, const std::vector<PlanePoint>& points) {
  if (!pattern.dashes) {
    std::vector<POINT> rounded;
    rounded.reserve(points.size());
    for (const PlanePoint& q : points) rounded.push_back(POINT{RoundHalfUp(q.x), RoundHalfUp(q.y)});
    Polyline(dc, rounded.data(), static_cast<int>(rounded.size()));
    return;
  }
  DashState state;
  PiecePainter painter(dc);
  for (size_t i = 0; i + 1 < points.size(); ++i)
    WalkSegment(pattern, p, state, points[i], points[i + 1], painter, {});
}

}  // namespace

int32_t DrawPath(Gis_ObjPtr<ITF_Path> path, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc,
                 Gis_ObjPtr<ITF_LineSimpleTemplate> dashes, const double* offsetMm) {
  if (!path || !trans || !dc || path->GetPointCount() < 2) return 0;
  const double p = ReadRenderContext(trans.get()).pixelsPerMm;
  const Pattern pattern = ReadPattern(dashes.get());
  std::vector<POINT> device;
  MemberToDevice(path.get(), trans.get(), true, device);
  std::vector<PlanePoint> line = AsPlanePoints(device);
  const double offset = offsetMm ? *offsetMm : 0.0;
  if (std::fabs(offset) > kNoOffsetMm) {
    std::vector<PlanePoint> shifted;
    const double pixels = offset * p;
    // One point has no side to shift to and stays where it is.
    if (OffsetPointList(line, shifted, &pixels)) {
      RemoveKinks(shifted);
      line.swap(shifted);
    }
  }
  DrawPoints(dc, p, pattern, line);
  return 1;
}

void DrawDashedSegment(HDC dc, double p, Gis_ObjPtr<ITF_LineSimpleTemplate> dashes,
                       DashState& state, const double* from, const double* to,
                       const DashCallback& callback) {
  if (!from || !to || (!dc && !callback)) return;
  PiecePainter painter(dc);
  WalkSegment(ReadPattern(dashes.get()), p, state, PlanePoint{from[0], from[1]},
              PlanePoint{to[0], to[1]}, painter, callback);
}

}  // namespace korvath_map

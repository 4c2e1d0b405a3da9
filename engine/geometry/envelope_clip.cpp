#include "envelope_clip.h"

#include <algorithm>
#include <cmath>

#include "byte_access.h"
#include "plane_geometry.h"
#include "stream_io.h"

namespace korvath_map {

namespace {

constexpr double kFullTurn = 6.283185307179586;

// Each Cohen-Sutherland step puts one point exactly on an edge line; a
// segment needs at most four. Rounding in the crossing formula could in
// principle bring a point back outside an edge it was put on, so the loop
// is bounded instead of trusting it to end.
constexpr int kMaxClipSteps = 16;

Gis_PointXYZ NewCrossing(const Gis_PointXYZ& p1, const Gis_PointXYZ& p2,
                         const Gis_EnvelopeRect* envelope, int edge) {
  Gis_PointXYZ x{0, 0, 0};
  ClipEdgeCrossing(p1, p2, envelope, edge, &x.x, &x.y);
  return x;
}

}  // namespace

int ClipOutcode(const Gis_PointXYZ& p, const Gis_EnvelopeRect* e) {
  int code = 0;
  if (p.x < e->left)
    code |= kClipLeft;
  else if (p.x > e->right)
    code |= kClipRight;
  if (p.y < e->bottom)
    code |= kClipBottom;
  else if (p.y > e->top)
    code |= kClipTop;
  return code;
}

void ClipEdgeCrossing(const Gis_PointXYZ& p1, const Gis_PointXYZ& p2, const Gis_EnvelopeRect* e,
                      int edge, double* x, double* y) {
  if (edge == kClipLeft || edge == kClipRight) {
    double at = edge == kClipLeft ? e->left : e->right;
    *x = at;
    *y = p1.y + ((p2.y - p1.y) * (at - p1.x)) / (p2.x - p1.x);
  } else {
    double at = edge == kClipBottom ? e->bottom : e->top;
    *y = at;
    *x = p1.x + ((p2.x - p1.x) * (at - p1.y)) / (p2.y - p1.y);
  }
}

int ClipSegmentToEnvelope(const Gis_EnvelopeRect* e, Gis_PointXYZ* start, Gis_PointXYZ* end,
                          uint8_t* endMoved) {
  *endMoved = 0;
  int c1 = ClipOutcode(*start, e);
  int c2 = ClipOutcode(*end, e);
  for (int step = 0; step < kMaxClipSteps; ++step) {
    if ((c1 | c2) == 0) return 1;
    if (c1 & c2) return 0;
    const int c = c1 ? c1 : c2;
    const int edge = c & kClipLeft     ? kClipLeft
                     : c & kClipRight  ? kClipRight
                     : c & kClipBottom ? kClipBottom
                                       : kClipTop;
    double x, y;
    ClipEdgeCrossing(*start, *end, e, edge, &x, &y);
    if (c == c1) {
      start->x = x, start->y = y;
      c1 = ClipOutcode(*start, e);
    } else {
      end->x = x, end->y = y;
      c2 = ClipOutcode(*end, e);
      *endMoved = 1;
    }
  }
  return 0;
}

int ClipPointsToEdge(const ClipPointList& in, ClipPointList& out, const Gis_EnvelopeRect* e,
                     int edge) {
  if (in.empty()) return 1;
  for (size_t i = 1; i < in.size(); ++i) {
    const Gis_PointXYZ& prev = in[i - 1];
    const Gis_PointXYZ& cur = in[i];
    const bool prevInside = !(ClipOutcode(prev, e) & edge);
    const bool curInside = !(ClipOutcode(cur, e) & edge);
    if (prevInside) out.push_back(prev);
    if (prevInside != curInside) out.push_back(NewCrossing(prev, cur, e, edge));
  }
  if (!(ClipOutcode(in.back(), e) & edge)) {
    out.push_back(in.back());
  } else if (out.size() > 2) {
    Gis_PointXYZ first = out.front();
    out.push_back(first);
  } else {
    out.clear();
  }
  return 1;
}

int ClipPolygonToEnvelope(const ClipPointList& in, ClipPointList& out, const Gis_EnvelopeRect* e) {
  if (in.size() < 3) return 0;
  ClipPointList afterLeft, afterTop, afterRight;
  // Room for what a stage usually adds, so that no stage grows its list
  // twice: each edge crossed adds a point or two.
  const size_t room = in.size() + 8;
  afterLeft.reserve(room), afterTop.reserve(room), afterRight.reserve(room);
  ClipPointsToEdge(in, afterLeft, e, kClipLeft);
  if (!afterLeft.empty()) ClipPointsToEdge(afterLeft, afterTop, e, kClipTop);
  if (!afterTop.empty()) ClipPointsToEdge(afterTop, afterRight, e, kClipRight);
  if (!afterRight.empty()) ClipPointsToEdge(afterRight, out, e, kClipBottom);
  if (afterRight.empty() || out.empty()) {
    out.clear();
    return 0;
  }
  return 1;
}

int ClipPolylineToEnvelope(const ClipPointList& in, ClipRunList& runs, const Gis_EnvelopeRect* e) {
  if (in.size() < 2) return 0;
  ClipPointList run;
  for (size_t i = 1; i < in.size(); ++i) {
    Gis_PointXYZ start = in[i - 1], end = in[i];
    uint8_t endMoved = 0;
    if (!ClipSegmentToEnvelope(e, &start, &end, &endMoved)) continue;
    run.push_back(start);
    if (endMoved) {
      run.push_back(end);
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (!run.empty()) {
    run.push_back(in.back());
    runs.push_back(std::move(run));
  }
  return 1;
}

uint32_t ReadPathPointsFiltered(Gis_ObjPtr<ITF_StreamX> stream, uint32_t n, double tolerance,
                                ClipPointList& out) {
  if (!stream || n == 0) return 0;
  const uint32_t before = stream->GetPosition();
  // One buffer for every vertex: a read cut short keeps the bytes of the
  // vertex before it.
  unsigned char bytes[24] = {};
  unsigned char flag = 0;
  auto next = [&]() {
    stream->ReadRaw(bytes, sizeof bytes);
    stream->ReadRaw(&flag, 1);
    ByteReader reader(bytes, sizeof bytes);
    Gis_PointXYZ p;
    reader.F64(p.x), reader.F64(p.y), reader.F64(p.z);
    return p;
  };
  Gis_PointXYZ p = next();
  out.push_back(p);
  Gis_PointXYZ anchor = p, last = p;
  double lo = 0, hi = kFullTurn;
  bool again = false;
  for (uint32_t i = 1; i < n;) {
    if (!again) p = next();
    again = false;
    const double d = Distance2D(AsPlane(anchor), AsPlane(p));
    if (d > tolerance && std::isfinite(d)) {
      // Clamped: rounding can put the ratio a hair past 1, and acos of
      // that would never fit any window.
      const double c = std::clamp((p.x - anchor.x) / d, -1.0, 1.0);
      const double a = (p.y - anchor.y) / d >= 0 ? std::acos(c) : kFullTurn - std::acos(c);
      if (lo <= a && a <= hi) {
        const double h = std::atan(tolerance / d);
        lo = std::max(lo, a - h);
        hi = std::min(hi, a + h);
      } else {
        out.push_back(last);
        anchor = last;
        lo = 0, hi = kFullTurn;
        again = true;
      }
    }
    last = p;
    if (!again) ++i;
  }
  out.push_back(p);
  return stream->GetPosition() - before;
}

}  // namespace korvath_map

#include "geometry/envelope_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/byte_access.h"
#include "geometry/direction_window.h"
#include "itf_streamx.h"

namespace korvath_map {

namespace {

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

// The vertices of a path body (a 24-byte point and a flag byte each, the
// flag unused), read from the stream a block at a time. A read cut short
// keeps, for the bytes it could not fill, those of the vertex before.
class VertexBlocks {
 public:
  VertexBlocks(ITF_StreamX* stream, uint32_t n) : m_stream(stream), m_left(n) {}

  Gis_PointXYZ Next() {
    if (m_at == m_inBlock) Fill();
    const uint32_t offset = m_at++ * kVertexBytes;
    // A whole point is copied with a size the compiler knows, so the copy
    // stays a few moves instead of a library call per vertex.
    if (offset + kPointBytes <= m_got)
      std::memcpy(m_point, m_block + offset, kPointBytes);
    else if (offset < m_got)
      std::memcpy(m_point, m_block + offset, m_got - offset);
    return Gis_PointXYZ{LoadLE<double>(m_point), LoadLE<double>(m_point + 8),
                        LoadLE<double>(m_point + 16)};
  }

 private:
  static constexpr uint32_t kPointBytes = 24;
  static constexpr uint32_t kVertexBytes = 25;
  static constexpr uint32_t kBlockVertices = 64;

  void Fill() {
    m_inBlock = std::min(m_left, kBlockVertices);
    m_left -= m_inBlock;
    m_got = m_stream->ReadRaw(m_block, m_inBlock * kVertexBytes);
    m_at = 0;
  }

  ITF_StreamX* m_stream;
  uint32_t m_left;         // vertices not yet read from the stream
  uint32_t m_inBlock = 0;  // vertices the block stands for
  uint32_t m_got = 0;      // bytes of the block the stream gave
  uint32_t m_at = 0;       // the next vertex of the block
  unsigned char m_block[kBlockVertices * kVertexBytes];
  unsigned char m_point[kPointBytes] = {};  // the vertex last given
};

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
  VertexBlocks vertices(stream.get(), n);
  Gis_PointXYZ p = vertices.Next();
  out.push_back(p);
  Gis_PointXYZ anchor = p, last = p;
  DirectionWindow window;
  double farthest = 0;  // from the anchor, of the vertices read since
  bool again = false;
  for (uint32_t i = 1; i < n;) {
    if (!again) p = vertices.Next();
    again = false;
    const double dx = p.x - anchor.x, dy = p.y - anchor.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (std::isfinite(d)) {
      // A run that turns back on itself by more than the tolerance would
      // lose its far end: the anchor's segment stops short of it.
      bool leaves = d + tolerance < farthest;
      if (!leaves && d > tolerance) {
        const Direction direction{dx / d, dy / d};
        leaves = !window.Holds(direction);
        if (!leaves) window.Narrow(direction, tolerance / d);
      }
      if (leaves) {
        out.push_back(last);
        anchor = last;
        window.Open();
        farthest = 0;
        again = true;
      } else {
        farthest = std::max(farthest, d);
      }
    }
    last = p;
    if (!again) ++i;
  }
  out.push_back(p);
  return stream->GetPosition() - before;
}

}  // namespace korvath_map

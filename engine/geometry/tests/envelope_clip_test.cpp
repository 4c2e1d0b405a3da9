// Clipping to an envelope: the cases of each operation, then thousands of
// random concave and spiky polygons and lines against GEOS.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "core/stream_io.h"
#include "core_test_util.h"
#include "geometry/envelope_clip.h"
#include "geometry/geometry_clip.h"
#include "geometry_test_util.h"
#include "geos_reference.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// The sides come in the order left, top, right, bottom and y grows upwards, so this is the square
// from 0 to 10 on both axes. The hand-written cases all cut against it.
const Gis_EnvelopeRect kBox{0, 10, 10, 0};  // left, top, right, bottom

Gis_PointXYZ P(double x, double y, double z = 0) { return {x, y, z}; }

// Exact comparison, z included. It suits points that are copied or cut at round numbers; a NaN
// coordinate makes a point differ even from itself.
bool Same(const Gis_PointXYZ& a, const Gis_PointXYZ& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Doubles as a comparison key: std::to_string rounds to six decimals and z is left out, so two
// lists with equal text may still differ in z or in the last digits.
std::string Text(const ClipPointList& list) {
  std::string s;
  for (const auto& p : list) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

// Adds no edge from the last point back to the first, so the ring must arrive closed. The sign is
// dropped, so either direction gives the same area, and a list of fewer than two points gives 0.
double ShoelaceArea(const ClipPointList& ring) {
  double s = 0;
  for (size_t i = 1; i < ring.size(); ++i)
    s += ring[i - 1].x * ring[i].y - ring[i].x * ring[i - 1].y;
  return std::fabs(s) / 2;
}

// Each run is summed on its own, so the gap between the end of one run and the start of the next,
// which lies outside the box, adds nothing. z plays no part.
double RunsLength(const ClipRunList& runs) {
  double length = 0;
  for (const auto& run : runs)
    for (size_t i = 1; i < run.size(); ++i)
      length += std::hypot(run[i].x - run[i - 1].x, run[i].y - run[i - 1].y);
  return length;
}

}  // namespace

// Points on a border count as inside and get 0. Each side has a bit of its own: below alone gives
// 4, right and below give 6 = 2 + 4, and left and above give 9, which shares no bit with 6.
TEST(EnvelopeClip, Outcodes) {
  struct Case {
    Gis_PointXYZ p;
    int code;
  } cases[] = {{P(0, 5), 0},   {P(5, 10), 0},  {P(10, 0), 0},
               {P(-1, 11), 9}, {P(11, -1), 6}, {P(5, -0.1), 4}};
  for (const auto& c : cases) EXPECT_EQ(ClipOutcode(c.p, &kBox), c.code) << c.p.x << "," << c.p.y;
}

// Clipping works in place on both ends. A moved end keeps its own z, as (-5, 5, 1) becomes (0, 5,
// 1), and the flag reports a moved end only: cutting just the start leaves it 0.
TEST(EnvelopeClip, Segments) {
  struct Case {
    Gis_PointXYZ start, end;
    int visible;
    // What the two ends hold after the call. They are checked for invisible segments too, because
    // an end may already have been moved before the segment is found to miss the box.
    Gis_PointXYZ clippedStart, clippedEnd;
    uint8_t endMoved;
  } cases[] = {
      {P(1, 1, 7), P(9, 9, 8), 1, P(1, 1, 7), P(9, 9, 8), 0},
      {P(-5, 5, 1), P(15, 5, 2), 1, P(0, 5, 1), P(10, 5, 2), 1},
      {P(-5, 1), P(-1, 9), 0, P(-5, 1), P(-1, 9), 0},
      {P(5, 5), P(5, 20), 1, P(5, 5), P(5, 10), 1},
      {P(5, 20), P(5, 5), 1, P(5, 10), P(5, 5), 0},
      // Left of the box to above it, passing outside the corner: the start
      // is first moved to x = left, then the segment is found invisible.
      {P(-2, 9), P(2, 14), 0, P(0, 11.5), P(2, 14), 0},
  };
  for (const auto& c : cases) {
    Gis_PointXYZ s = c.start, e = c.end;
    // Preset to a value the function does not give, so an expected 0 proves that the flag was
    // written.
    uint8_t moved = 9;
    EXPECT_EQ(ClipSegmentToEnvelope(&kBox, &s, &e, &moved), c.visible);
    EXPECT_TRUE(Same(s, c.clippedStart) && Same(e, c.clippedEnd)) << Text({s, e});
    EXPECT_EQ(moved, c.endMoved);
  }
}

// The output ring is closed like the input but need not start at the same corner: the ring round
// the whole box comes out starting at (10, 0). A ring folded onto a line still gives 1 and keeps
// its repeated points, here (0, 5) twice at the end.
TEST(EnvelopeClip, PolygonsOnPointLists) {
  struct Case {
    ClipPointList in;
    int result;
    ClipPointList out;
  } cases[] = {
      {{P(1, 1), P(5, 1), P(3, 4), P(1, 1)}, 1, {P(1, 1), P(5, 1), P(3, 4), P(1, 1)}},
      {{P(-5, -5), P(15, -5), P(15, 15), P(-5, 15), P(-5, -5)},
       1,
       {P(10, 0), P(10, 10), P(0, 10), P(0, 0), P(10, 0)}},
      {{P(11, 1), P(15, 1), P(13, 4), P(11, 1)}, 0, {}},
      {{P(-5, 5), P(5, 5), P(-5, 5)}, 1, {P(0, 5), P(5, 5), P(0, 5), P(0, 5)}},
  };
  for (const auto& c : cases) {
    ClipPointList out;
    EXPECT_EQ(ClipPolygonToEnvelope(c.in, out, &kBox), c.result) << Text(c.in);
    EXPECT_EQ(Text(out), Text(c.out));
  }
  // Two points are too few for a ring: the answer is 0 and the output list keeps what it held
  // before the call.
  ClipPointList untouched{P(1, 1)};
  EXPECT_EQ(ClipPolygonToEnvelope({P(1, 1), P(2, 2)}, untouched, &kBox), 0);
  EXPECT_EQ(untouched.size(), 1u);
}

// A line that leaves the box and comes back yields one run per visit. From (1, 1) to (5, 15) it
// climbs 14 while x grows by 4, so it reaches y = 10 after 9 of those 14, at x = 1 + 4 * 9 / 14,
// about 3.57; the way down mirrors this.
TEST(EnvelopeClip, LinesBecomeRuns) {
  struct Case {
    ClipPointList in;
    std::vector<ClipPointList> runs;
  } cases[] = {
      {{P(1, 1), P(5, 15), P(9, 1)},
       {{P(1, 1), P(1 + 4 * 9 / 14.0, 10)}, {P(9 - 4 * 9 / 14.0, 10), P(9, 1)}}},
      {{P(-5, 5), P(5, 5)}, {{P(0, 5), P(5, 5)}}},
      {{P(-5, 5), P(15, 5)}, {{P(0, 5), P(10, 5)}}},
      {{P(-5, 5), P(-1, 5), P(-1, 20)}, {}},
      {{P(2, 2), P(3, 3), P(4, 2)}, {{P(2, 2), P(3, 3), P(4, 2)}}},
  };
  for (const auto& c : cases) {
    ClipRunList runs;
    EXPECT_EQ(ClipPolylineToEnvelope(c.in, runs, &kBox), 1);
    // Must stop the test on a mismatch, since the loop below indexes the expected runs by the
    // count of the actual ones.
    ASSERT_EQ(runs.size(), c.runs.size()) << Text(c.in);
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(Text(runs[i]), Text(c.runs[i]));
  }
  // A single point is refused with 0, whereas a proper line that misses the box gives 1 and an
  // empty list of runs.
  ClipRunList runs;
  EXPECT_EQ(ClipPolylineToEnvelope({P(1, 1)}, runs, &kBox), 0);
}

namespace {

// Path vertices as a stream holds them (flag 3 each), then `extraBytes`
// zero bytes; positioned at the start.
Gis_ObjPtr<ITF_StreamX> VertexStream(const ClipPointList& points, int extraBytes = 0) {
  // Each vertex takes 25 bytes: three doubles of 8 bytes and one flag byte. The byte counts
  // expected from the reader are multiples of this.
  auto s = NewStream();
  for (const auto& p : points)
    WriteF64(s.get(), p.x), WriteF64(s.get(), p.y), WriteF64(s.get(), p.z), WriteU8(s.get(), 3);
  for (int i = 0; i < extraBytes; ++i) WriteU8(s.get(), 0);
  s->Seek(0, kSeekBegin);
  return s;
}

// Also checks that the reader consumed every vertex, 25 bytes each, including those it dropped
// from the result.
ClipPointList Thinned(const ClipPointList& in, double tolerance) {
  ClipPointList out;
  auto s = VertexStream(in);
  EXPECT_EQ(ReadPathPointsFiltered(s, uint32_t(in.size()), tolerance, out), 25u * in.size());
  return out;
}

// Exact comparison is fair here because thinning only picks vertices and never computes new ones.
bool SameList(const ClipPointList& a, const ClipPointList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}

}  // namespace

// The first and last vertex read are kept whatever lies between them, which is why a path of one
// vertex comes out as two equal points.
TEST(EnvelopeClip, ThinnedPathReading) {
  auto stream = [](const ClipPointList& points, int extraBytes = 0) {
    return VertexStream(points, extraBytes);
  };
  ClipPointList line;
  for (int i = 0; i < 10; ++i) line.push_back(P(i, 0, i));
  struct Case {
    ClipPointList in;
    // How many vertices to read, which may be fewer than the stream holds: asking for 4 of the 10
    // on the line ends the result at the fourth, (3, 0).
    uint32_t n;
    double tolerance;
    ClipPointList out;
  } cases[] = {
      {{P(1, 2, 3)}, 1, 0.5, {P(1, 2, 3), P(1, 2, 3)}},
      {line, 10, 0.5, {P(0, 0, 0), P(9, 0, 9)}},
      {{P(0, 0), P(1, 0), P(2, 0), P(2, 1), P(2, 2)}, 5, 0.1, {P(0, 0), P(2, 0), P(2, 2)}},
      {{P(0, 0), P(0.01, 0.02), P(0, 0.03), P(5, 5)}, 4, 0.1, {P(0, 0), P(5, 5)}},
      {line, 4, 0.5, {P(0, 0, 0), P(3, 0, 3)}},
  };
  for (const auto& c : cases) {
    // Seven spare bytes follow the vertices; the count of 25 * n shows that the reader does not
    // take them in.
    auto s = stream(c.in, 7);
    ClipPointList out;
    EXPECT_EQ(ReadPathPointsFiltered(s, c.n, c.tolerance, out), 25u * c.n);
    EXPECT_EQ(Text(out), Text(c.out));
  }
  // A stream that ends early: the byte count says how far it got.
  auto shortStream = stream({P(1, 1), P(2, 2)});
  ClipPointList out;
  // Five vertices are asked for but two are there, so the count is 2 * 25 = 50 rather than 125.
  EXPECT_EQ(ReadPathPointsFiltered(shortStream, 5, 0.1, out), 50u);
}

namespace {

// The cone rule measured in angles: the direction of a vertex from the
// anchor as acos of its cosine (2 pi minus that below the east), its
// cone's half-angle as atan(tolerance / distance), the window [lo, hi]
// cut at 0 and 2 pi; with the same turning back as the reader.
ClipPointList ThinnedByAngles(const ClipPointList& in, double tolerance) {
  // The input must hold at least one vertex, as the first one is read without a check.
  const double fullTurn = 6.283185307179586;
  ClipPointList out{in[0]};
  // The anchor is the vertex kept last, from which directions and distances are measured; `last`
  // is the latest vertex accepted since then, the one to keep when the next one leaves the window.
  Gis_PointXYZ anchor = in[0], last = in[0];
  double lo = 0, hi = fullTurn, farthest = 0;
  // The index moves on only when a vertex is accepted. One that leaves is measured again from the
  // new anchor, where the window is full and the farthest distance 0, so the second look accepts
  // it and the loop cannot stall.
  for (size_t i = 1; i < in.size();) {
    const Gis_PointXYZ& p = in[i];
    const double d = std::hypot(p.x - anchor.x, p.y - anchor.y);
    // Turning back: the vertex lies nearer to the anchor than the farthest one by more than the
    // tolerance. With 0.1 and a farthest distance of 5, a vertex at 2 leaves (2.1 < 5) but one at
    // 4.95 stays (5.05 is not below 5).
    bool leaves = d + tolerance < farthest;
    // A vertex within the tolerance of the anchor has no usable direction, so it neither leaves
    // nor narrows the window. The test also keeps a distance of 0 out of the division below.
    if (!leaves && d > tolerance) {
      // Rounding can push the quotient just past 1 or -1, where acos would give NaN; the clamp
      // prevents that.
      const double c = std::clamp((p.x - anchor.x) / d, -1.0, 1.0);
      const double a = p.y - anchor.y >= 0 ? std::acos(c) : fullTurn - std::acos(c);
      // The window is a plain interval, not wrapped at the east. After (10, 0.001) from the origin
      // with tolerance 0.1 it is about [0, 0.0101], so (20, -0.001), whose angle is just under 2
      // pi, leaves although it lies almost straight ahead.
      leaves = a < lo || a > hi;
      if (!leaves) {
        // The window shrinks to its overlap with the vertex's cone, so a later vertex must suit
        // all the vertices accepted since the anchor. Starting from 0 and 2 pi, max and min also
        // cut a cone that reaches beyond those ends.
        lo = std::max(lo, a - std::atan(tolerance / d));
        hi = std::min(hi, a + std::atan(tolerance / d));
      }
    }
    if (leaves) {
      // The vertex kept is the one before the vertex that left; the latter is still undecided and
      // is tried again from here.
      out.push_back(last);
      anchor = last;
      lo = 0, hi = fullTurn, farthest = 0;
    } else {
      farthest = std::max(farthest, d);
      last = p;
      ++i;
    }
  }
  // The end of the path is kept regardless of the window, so the thinned line reaches as far as
  // the original.
  out.push_back(in.back());
  return out;
}

}  // namespace

// Thousands of wandering lines, each step a random turn and length round
// the tolerance, far from the origin as the layers' plane metres lie: the
// reader keeps exactly what the angles keep.
TEST(EnvelopeClip, ThinningAgreesWithAngles) {
  // The fixed seed repeats the same draws on each run, so a difference can be reproduced.
  std::mt19937_64 random(107);
  auto uniform = [&](double low, double high) {
    // The upper 53 bits of a draw times 2^-53 give a value from 0 up to but not including 1, as
    // fine as a double's mantissa allows; it is then stretched to the wanted range.
    return low + (high - low) * double(random() >> 11) * 0x1.0p-53;
  };
  int differing = 0;
  for (int path = 0; path < 3000; ++path) {
    const double tolerance = uniform(0.01, 20);
    const double bend = uniform(0.01, 1.5);  // largest turn per step, radians
    ClipPointList in{P(500000 + uniform(0, 1e4), 3000000 + uniform(0, 1e4))};
    double heading = uniform(0, 6.283185307179586);
    for (int k = 0; k < 40; ++k) {
      heading += uniform(-bend, bend);
      // Steps run from a twentieth of the tolerance to four times it, so the paths mix vertices
      // too near the anchor to have a direction with ones that narrow the window.
      const double step = tolerance * uniform(0.05, 4);
      in.push_back(
          P(in.back().x + step * std::cos(heading), in.back().y + step * std::sin(heading)));
    }
    // Counted rather than reported one by one: a single expectation after the loop demands that no
    // path differs.
    if (!SameList(Thinned(in, tolerance), ThinnedByAngles(in, tolerance))) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

// Which vertices the direction cones keep, by index of the input, on the
// shapes that test the rule's corners. The expectations are those of the
// rule measured in angles (acos of the direction, atan of the tolerance
// over the distance), whose window is not wrapped round the east.
TEST(EnvelopeClip, ThinningEdgeCases) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Near 3000000 neighbouring doubles lie about 4.7e-10 apart, so the offset of 1e-6 used in one
  // case survives, with few digits to spare.
  const double x0 = 500000, y0 = 3000000;  // plane metres, as the layers hold them
  struct Case {
    const char* what;
    ClipPointList in;
    // The square of side 24 shows its effect. At 18.75 the first side allows angles up to
    // atan(18.75 / 24), about 0.66, and the diagonal at 0.79 leaves, so the corners stay. At 40 no
    // corner is farther from the start than the tolerance, the diagonal being about 33.9, and only
    // the two ends remain.
    double tolerance;
    // Indexes into `in`, ascending; each list begins with the first vertex and ends with the last.
    // Indexes tell apart vertices that share a position, such as the start and end of a ring.
    std::vector<int> kept;
  } cases[] = {
      {"collinear, uneven steps", {P(0, 0), P(1, 1), P(1.5, 1.5), P(4, 4), P(9, 9)}, 0.1, {0, 4}},
      {"collinear westwards", {P(0, 0), P(-1, 0), P(-2, 0), P(-3, 0)}, 0.1, {0, 3}},
      {"collinear southwards", {P(0, 0), P(0, -1), P(0, -2), P(0, -3)}, 0.1, {0, 3}},
      {"back-tracking", {P(0, 0), P(5, 0), P(2, 0)}, 0.1, {0, 1, 2}},
      {"back-tracking within the tolerance", {P(0, 0), P(5, 0), P(4.95, 0)}, 0.1, {0, 2}},
      {"back-tracking to the anchor", {P(0, 0), P(5, 0), P(0.05, 0), P(0, 5)}, 0.1, {0, 1, 2, 3}},
      {"there and back again", {P(0, 0), P(3, 3), P(0, 0), P(3, 3)}, 0.1, {0, 1, 2, 3}},
      {"wiggle inside the cone", {P(0, 0), P(10, 10.05), P(20, 19.95), P(30, 30)}, 0.2, {0, 3}},
      {"wiggle leaving the cone",
       {P(0, 0), P(10, 10.5), P(20, 19.5), P(30, 30)},
       0.2,
       {0, 1, 2, 3}},
      {"wiggle across the west", {P(0, 0), P(-10, 0.001), P(-20, -0.001), P(-30, 0)}, 0.1, {0, 3}},
      {"wiggle across the east, not wrapped",
       {P(0, 0), P(10, 0.001), P(20, -0.001), P(30, 0)},
       0.1,
       {0, 1, 3}},
      {"tiny steps", {P(0, 0), P(0.01, 0.02), P(0, 0.03), P(0.02, 0.01), P(5, 5)}, 0.1, {0, 4}},
      {"a step exactly the tolerance long", {P(0, 0), P(0, 1), P(1, 1)}, 1, {0, 2}},
      {"right angle after a tiny step", {P(0, 0), P(0.05, 0), P(0.05, 5)}, 0.1, {0, 2}},
      {"spike", {P(0, 0), P(10, 0), P(10.5, 3), P(11, 0), P(20, 0)}, 0.1, {0, 1, 2, 3, 4}},
      {"square ring",
       {P(x0, y0), P(x0 + 24, y0), P(x0 + 24, y0 + 24), P(x0, y0 + 24), P(x0, y0)},
       0.9,
       {0, 1, 2, 3, 4}},
      {"square ring at a small scale",
       {P(x0, y0), P(x0 + 24, y0), P(x0 + 24, y0 + 24), P(x0, y0 + 24), P(x0, y0)},
       18.75,
       {0, 1, 2, 3, 4}},
      {"ring within the tolerance",
       {P(x0, y0), P(x0 + 24, y0), P(x0 + 24, y0 + 24), P(x0, y0 + 24), P(x0, y0)},
       40,
       {0, 4}},
      {"large coordinates, a hair off straight",
       {P(x0, y0), P(x0 + 100, y0 + 1e-6), P(x0 + 200, y0), P(x0 + 300, y0 + 50)},
       0.01,
       {0, 2, 3}},
      {"coordinates too far apart to measure", {P(0, 0), P(1e200, 0), P(1e200, 1e200)}, 1, {0, 2}},
      {"a coordinate that is no number", {P(0, 0), P(nan, 1), P(5, 5)}, 1, {0, 2}},
      {"no tolerance left", {P(0, 0), P(3, 0), P(3, 4), P(9, 9)}, inf, {0, 3}},
      {"no tolerance, collinear", {P(0, 0), P(1, 0), P(2, 0), P(2, 1)}, 0, {0, 2, 3}},
  };
  for (const auto& c : cases) {
    ClipPointList expected;
    for (int i : c.kept) expected.push_back(c.in[size_t(i)]);
    EXPECT_TRUE(SameList(Thinned(c.in, c.tolerance), expected))
        << c.what << ": " << Text(Thinned(c.in, c.tolerance));
  }
}

namespace {

Gis_ObjPtr<ITF_Geometry> AsGeometry(ITF_Obj* object) {
  Gis_ObjPtr<ITF_Geometry> g;
  g.QueryFrom(object, L"ITF_Geometry");
  return g;
}

}  // namespace

TEST(GeometryClip, PolygonsAndPolylines) {
  // Every vertex given flag 1: what clipping makes carries flag 0.
  auto outside = PolygonOf(Flagged({{P(11, 1), P(15, 1), P(13, 4), P(11, 1)}}, 1));
  // Shared by all the calls below, each of which replaces what the one before left in it.
  Gis_ObjPtr<ITF_Geometry> out;
  ASSERT_EQ(ClipGeometryToEnvelope(AsGeometry(outside.get()), out, &kBox), 1);
  Gis_ObjPtr<ITF_Polygon> clipped;
  ASSERT_TRUE(clipped.QueryFrom(out.get(), L"ITF_Polygon"));
  // Wholly outside: nothing to draw, not the whole view.
  EXPECT_EQ(clipped->GetRingCount(), 0u);

  // The outer ring is cut down to the box's 100. The hole runs clockwise and lies wholly inside,
  // so it counts as -4 in the signed sum, giving 96.
  auto enclosing = PolygonOf(Flagged({{P(-5, -5), P(15, -5), P(15, 15), P(-5, 15), P(-5, -5)},
                                      {P(2, 2), P(2, 4), P(4, 4), P(4, 2), P(2, 2)}},
                                     1));
  ASSERT_EQ(ClipGeometryToEnvelope(AsGeometry(enclosing.get()), out, &kBox), 1);
  clipped.QueryFrom(out.get(), L"ITF_Polygon");
  ASSERT_EQ(clipped->GetRingCount(), 2u);
  double area = 0;
  clipped->GetArea(&area);
  EXPECT_DOUBLE_EQ(area, 100 - 4);
  // A raw pointer whose reference belongs to the caller, hence the Release once the points have
  // been read.
  ITF_Ring* ring = nullptr;
  clipped->GetRing(&ring, 0);
  Gis_PointXYZ first{}, last{};
  uint8_t flag = 9;
  ring->GetPoint(0, &first, &flag);
  ring->GetPointCoords(ring->GetPointCount() - 1, &last);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(Same(first, last));
  ring->Release();

  // The first part enters twice: 5 along y = 5 plus 5 up to the top border, then 5 coming down at
  // x = 8. Both resulting parts stem from it, and the second input part, wholly outside, leaves
  // none.
  auto line = PolylineOf(
      Flagged({{P(-5, 5), P(5, 5), P(5, 20), P(8, 20), P(8, 5)}, {P(20, 20), P(30, 30)}}, 1));
  ASSERT_EQ(ClipGeometryToEnvelope(AsGeometry(line.get()), out, &kBox), 1);
  Gis_ObjPtr<ITF_Polyline> pieces;
  ASSERT_TRUE(pieces.QueryFrom(out.get(), L"ITF_Polyline"));
  EXPECT_EQ(pieces->GetPartCount(), 2u);
  double length = 0;
  pieces->GetLength(&length);
  EXPECT_DOUBLE_EQ(length, 10 + 5);
  // The input is left as it was.
  EXPECT_EQ(line->GetPartCount(), 2u);

  auto point = Make<ITF_Geometry>(L"Gis_Point", L"ITF_Geometry");
  // A second reference to the previous result. A point is not a shape that gets cut, so the call
  // must answer 0 and leave `out` on that same object.
  Gis_ObjPtr<ITF_Geometry> kept = out;
  EXPECT_EQ(ClipGeometryToEnvelope(point, out, &kBox), 0);
  EXPECT_EQ(out.get(), kept.get());
}

namespace {

// A star-shaped ring (concave) around a random centre, with a spike now
// and then: closed, counter-clockwise, simple.
ClipPointList RandomRing(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double cx = -2 + 4 * unit(rng), cy = -2 + 4 * unit(rng);
  // Gives 3 to 42 vertices before the closing one, so even the smallest ring is a triangle.
  const int n = 3 + static_cast<int>(unit(rng) * 40);
  std::vector<double> angles(n);
  for (double& a : angles) a = unit(rng) * 2 * M_PI;
  // Ascending angles lead the ring once round its centre; in the order drawn, its edges would
  // cross one another.
  std::sort(angles.begin(), angles.end());
  ClipPointList ring;
  for (double a : angles) {
    double r = 0.2 + 1.5 * unit(rng);
    if (unit(rng) < 0.1) r *= 6;  // spike
    ring.push_back(P(cx + r * std::cos(a), cy + r * std::sin(a), unit(rng)));
  }
  // Copies the first point, z included, so the ring closes exactly and not merely within rounding.
  ring.push_back(ring.front());
  return ring;
}

ClipPointList RandomLine(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  // Gives 2 to 31 vertices, so there is at least one segment. Unlike the rings, these lines may
  // cross themselves.
  const int n = 2 + static_cast<int>(unit(rng) * 30);
  ClipPointList line{P(-3 + 6 * unit(rng), -3 + 6 * unit(rng))};
  for (int i = 1; i < n; ++i) {
    double step = unit(rng) < 0.1 ? 5 : 1;  // spike
    line.push_back(
        P(line.back().x + step * (unit(rng) * 2 - 1), line.back().y + step * (unit(rng) * 2 - 1)));
  }
  return line;
}

Gis_EnvelopeRect RandomBox(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double left = -2 + 2 * unit(rng), bottom = -2 + 2 * unit(rng);
  // Width and height lie between 0.1 and 2.6, so the box is not empty or inverted. Top comes
  // before right in the initializer.
  return {left, bottom + 0.1 + 2.5 * unit(rng), left + 0.1 + 2.5 * unit(rng), bottom};
}

// The allowance is relative to the reference, but `scale` sets a floor: when the reference is 0 or
// tiny, as for shapes that barely touch the box, a purely relative test would demand an exact
// match.
bool Close(double ours, double reference, double scale) {
  return std::fabs(ours - reference) <= 1e-9 * std::max(std::fabs(reference), scale);
}

}  // namespace

TEST(EnvelopeClip, PolygonAreasMatchGeos) {
  Geos geos;
  std::mt19937_64 rng(20261214);
  int compared = 0;
  for (int i = 0; i < 3000; ++i) {
    const ClipPointList ring = RandomRing(rng);
    const Gis_EnvelopeRect box = RandomBox(rng);
    auto reference = geos.Polygon(ring);
    // A ring that GEOS finds invalid has no dependable reference area, so it is left out; the
    // count checked at the end keeps such skips below 100 of the 3000.
    if (!geos.IsValid(reference.get())) continue;
    const double expected =
        geos.Area(geos.Intersection(reference.get(), geos.Rectangle(box).get()).get());
    const double scale = 1e-6 * (box.right - box.left) * (box.top - box.bottom);

    ClipPointList out;
    int visible = ClipPolygonToEnvelope(ring, out, &box);
    // The list function may answer 0 for a ring that misses the box, which counts as area 0 here.
    EXPECT_TRUE(Close(visible ? ShoelaceArea(out) : 0, expected, scale)) << i << ": " << expected;

    Gis_ObjPtr<ITF_Geometry> clipped;
    // The same ring goes through the geometry objects as well, so both ways into the clipping are
    // held to one reference.
    auto polygon = PolygonOf(Flagged({ring}, 1));
    ASSERT_EQ(ClipGeometryToEnvelope(AsGeometry(polygon.get()), clipped, &box), 1);
    Gis_ObjPtr<ITF_Polygon> area;
    area.QueryFrom(clipped.get(), L"ITF_Polygon");
    double ours = 0;
    area->GetArea(&ours);
    // GetArea is signed by the ring's direction while the reference is not, hence fabs.
    EXPECT_TRUE(Close(std::fabs(ours), expected, scale)) << i << ": " << ours << " vs " << expected;
    ++compared;
  }
  EXPECT_GT(compared, 2900);
}

TEST(EnvelopeClip, LineLengthsMatchGeos) {
  Geos geos;
  std::mt19937_64 rng(7);
  for (int i = 0; i < 3000; ++i) {
    const ClipPointList line = RandomLine(rng);
    const Gis_EnvelopeRect box = RandomBox(rng);
    const double expected =
        geos.Length(geos.Intersection(geos.Line(line).get(), geos.Rectangle(box).get()).get());
    const double scale = 1e-6 * (box.right - box.left);

    ClipRunList runs;
    // The answer is not looked at: a line that misses the box leaves no runs, and their length of
    // 0 is what the reference must match.
    ClipPolylineToEnvelope(line, runs, &box);
    EXPECT_TRUE(Close(RunsLength(runs), expected, scale))
        << i << ": " << RunsLength(runs) << " vs " << expected;

    Gis_ObjPtr<ITF_Geometry> clipped;
    auto polyline = PolylineOf(Flagged({line}, 1));
    ASSERT_EQ(ClipGeometryToEnvelope(AsGeometry(polyline.get()), clipped, &box), 1);
    Gis_ObjPtr<ITF_Polyline> pieces;
    pieces.QueryFrom(clipped.get(), L"ITF_Polyline");
    double ours = 0;
    pieces->GetLength(&ours);
    // Compares the total length only, so it does not show how the line was split into parts.
    EXPECT_TRUE(Close(ours, expected, scale)) << i;
  }
}

// The geometry maths and the WKB coding against GEOS, the reference
// implementation, over thousands of random valid geometries: star-shaped
// rings (simple by construction), lines of at least 2 points, polylines
// and polygons with holes. The ring-against-envelope test is compared on
// short or axis-parallel edges only: its segment test confirms crossings
// with an absolute tolerance that long segments exceed by rounding alone.

#include <gtest/gtest.h>

#include <geos_c.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core_test_util.h"
#include "geometry/geometry_wkb.h"
#include "geometry_test_util.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Random shapes are built from one list of coordinates both as engine objects and as GEOS
// geometries, and the two are compared; the WKB tests also pass bytes from one side to the other.
// GEOS calls go through m_ctx, and a raw geometry from Line, Area or Collection must end up either
// inside a larger GEOS geometry or in Own, once. Coordinates and envelopes are compared exactly,
// while lengths and areas, which come from rounded sums, go through ExpectClose. Shapes are drawn
// from m_random, whose fixed seed makes a failing index repeatable.
constexpr double kRelative = 1e-9;

// The tolerance is relative above 1 and absolute below: a reference of 20000 allows 2e-5, one of
// 0.5 allows 1e-9. A NaN from our side fails, since no comparison with it holds.
void ExpectClose(double ours, double reference, const char* what) {
  EXPECT_LE(std::fabs(ours - reference), kRelative * std::max(1.0, std::fabs(reference)))
      << what << ": " << ours << " against " << reference;
}

// One GEOS context for a test; geometries are freed through it.
class Geos : public ::testing::Test {
 protected:
  // No message handlers are installed, so a GEOS failure shows only in what the call returns:
  // null, or 2 from a predicate.
  void SetUp() override { m_ctx = GEOS_init_r(); }
  // Geometry locals of a test body are gone by now, so their deleters have run while the context
  // still existed.
  void TearDown() override { GEOS_finish_r(m_ctx); }

  // Carries the context because the reentrant destroy call needs it. unique_ptr skips the deleter
  // for null, so the result of a failed GEOS call can be wrapped and then tested.
  struct Deleter {
    GEOSContextHandle_t ctx;
    void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(ctx, g); }
  };
  using Geometry = std::unique_ptr<GEOSGeometry, Deleter>;
  // For top-level geometries only: one already handed to Area or Collection belongs to its parent
  // and would be freed twice.
  Geometry Own(GEOSGeometry* g) { return Geometry(g, Deleter{m_ctx}); }

  // Coordinates of two dimensions, or of three with z = kZ while m_withZ
  // is set.
  GEOSCoordSequence* Sequence(const std::vector<XY>& points) {
    GEOSCoordSequence* seq =
        GEOSCoordSeq_create_r(m_ctx, static_cast<unsigned>(points.size()), m_withZ ? 3 : 2);
    for (unsigned i = 0; i < points.size(); ++i) {
      if (m_withZ)
        GEOSCoordSeq_setXYZ_r(m_ctx, seq, i, points[i].x, points[i].y, kZ);
      else
        GEOSCoordSeq_setXY_r(m_ctx, seq, i, points[i].x, points[i].y);
    }
    // The caller owns the sequence until a GEOS line or ring constructor takes it over.
    return seq;
  }
  GEOSGeometry* Line(const std::vector<XY>& points) {
    return GEOSGeom_createLineString_r(m_ctx, Sequence(points));
  }
  // The polygon takes over the shell and the hole rings but not the array of pointers, so inner
  // may go out of scope here. Shell and holes must be closed, as GEOS makes no linear ring from
  // open points.
  GEOSGeometry* Area(const std::vector<XY>& shell, const std::vector<std::vector<XY>>& holes = {}) {
    std::vector<GEOSGeometry*> inner;
    for (const auto& h : holes) inner.push_back(GEOSGeom_createLinearRing_r(m_ctx, Sequence(h)));
    return GEOSGeom_createPolygon_r(m_ctx, GEOSGeom_createLinearRing_r(m_ctx, Sequence(shell)),
                                    inner.data(), static_cast<unsigned>(inner.size()));
  }
  // Takes over the members, so a line needed elsewhere as well has to be built a second time.
  GEOSGeometry* Collection(int type, std::vector<GEOSGeometry*> members) {
    return GEOSGeom_createCollection_r(m_ctx, type, members.data(),
                                       static_cast<unsigned>(members.size()));
  }

  // Exact equality is right here, because minimum and maximum pick input coordinates without
  // arithmetic. A failed ASSERT leaves only this helper, and the calling test goes on.
  void ExpectEnvelope(ITF_Geometry* ours, const GEOSGeometry* reference) {
    Gis_EnvelopeRect e{};
    ASSERT_EQ(ours->GetEnvelope(&e), 1);
    double v = 0;
    GEOSGeom_getXMin_r(m_ctx, reference, &v);
    EXPECT_EQ(e.left, v);
    GEOSGeom_getXMax_r(m_ctx, reference, &v);
    EXPECT_EQ(e.right, v);
    GEOSGeom_getYMin_r(m_ctx, reference, &v);
    EXPECT_EQ(e.bottom, v);
    GEOSGeom_getYMax_r(m_ctx, reference, &v);
    EXPECT_EQ(e.top, v);
  }

  // A simple closed ring, star-shaped about its centre: one vertex in each
  // of n equal sectors (n >= 4, so neighbouring vertices are less than half
  // a turn apart), each at a random radius. With n >= 8 every edge keeps
  // more than 0.7 minRadius from the centre.
  std::vector<XY> Star(double cx, double cy, double minRadius, double maxRadius, bool clockwise,
                       int minCount = 4) {
    int n = std::uniform_int_distribution<int>(minCount, 40)(m_random);
    double sector = 2 * M_PI / n;
    std::vector<XY> ring;
    for (int i = 0; i < n; ++i) {
      // The margins of 0.05 keep the angles strictly rising and neighbours at most 1.9 sectors
      // apart: 171 degrees for n = 4, and 85.5 for n = 8, where cos(42.75 degrees) = 0.73 gives
      // the distance promised above.
      double a = sector * (i + Uniform(0.05, 0.95));
      double r = Uniform(minRadius, maxRadius);
      ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // Rising angles make the ring counterclockwise, so reversing it gives the clockwise one.
    if (clockwise) std::reverse(ring.begin(), ring.end());
    ring.push_back(ring.front());
    return ring;
  }
  // Such a line may cross itself, which matters neither to length and envelope nor to the WKB
  // coding.
  std::vector<XY> RandomLine() {
    std::uniform_int_distribution<int> count(2, 30);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    std::vector<XY> line(static_cast<size_t>(count(m_random)));
    for (XY& p : line) p = {coordinate(m_random), coordinate(m_random)};
    return line;
  }
  // Every draw advances m_random, so an added or moved call changes all later shapes of the same
  // test.
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(m_random);
  }
  bool Coin() { return std::bernoulli_distribution(0.5)(m_random); }

  // Not 0, so that a z lost on the way, read back as 0, is noticed.
  static constexpr double kZ = 7;
  GEOSContextHandle_t m_ctx = nullptr;
  // Read by Sequence at the moment a geometry is built; changing it later does not affect existing
  // geometries.
  bool m_withZ = false;
  std::mt19937_64 m_random{20240611};
};

TEST_F(Geos, RingsAgreeOnAreaPerimeterOrientationAndEnvelope) {
  for (int i = 0; i < 2000; ++i) {
    bool clockwise = Coin();
    std::vector<XY> points = Star(Uniform(-1000, 1000), Uniform(-1000, 1000), 1, 100, clockwise);
    auto ring = RingOf(points);
    Geometry reference = Own(Area(points));
    double area = 0, perimeter = 0, geosArea = 0, geosLength = 0;
    ASSERT_EQ(ring->GetSignedArea(&area), 1);
    ASSERT_EQ(ring->GetPerimeter(&perimeter), 1);
    GEOSArea_r(m_ctx, reference.get(), &geosArea);
    GEOSLength_r(m_ctx, reference.get(), &geosLength);
    // Only the size of the signed area is compared; direction is checked through
    // IsCounterClockwise below.
    ExpectClose(std::fabs(area), geosArea, "area");
    ExpectClose(perimeter, geosLength, "perimeter");
    char ccw = 0;
    // The exterior ring and its sequence are borrowed from the polygon and must not be destroyed.
    GEOSCoordSeq_isCCW_r(
        m_ctx, GEOSGeom_getCoordSeq_r(m_ctx, GEOSGetExteriorRing_r(m_ctx, reference.get())), &ccw);
    EXPECT_EQ(ring->IsCounterClockwise(), ccw);
    // Checks the generator itself, so that a wrong turn from Star is not taken for a fault of the
    // ring.
    EXPECT_EQ(ccw, !clockwise);
    ExpectEnvelope(ring.get(), reference.get());
  }
}

TEST_F(Geos, PolygonsWithHolesAgreeOnArea) {
  for (int i = 0; i < 1000; ++i) {
    double cx = Uniform(-1000, 1000), cy = Uniform(-1000, 1000);
    // At least 8 vertices keep the shell's edges more than 35 from the centre, while the hole
    // reaches at most 30, so the hole lies strictly inside.
    std::vector<XY> shell = Star(cx, cy, 50, 100, false, 8);
    std::vector<XY> hole = Star(cx, cy, 5, 30, true);
    auto area = PolygonOf({shell, hole});
    Geometry reference = Own(Area(shell, {hole}));
    // The getters' results are not asserted, but a call that wrote nothing would leave 0, far from
    // any area or perimeter drawn here.
    double ours = 0, geos = 0, perimeter = 0, geosLength = 0;
    area->GetArea(&ours);
    area->GetPerimeter(&perimeter);
    GEOSArea_r(m_ctx, reference.get(), &geos);
    GEOSLength_r(m_ctx, reference.get(), &geosLength);
    ExpectClose(ours, geos, "area with hole");
    // The length of a GEOS polygon counts the shell and its holes, so our perimeter has to include
    // the hole too.
    ExpectClose(perimeter, geosLength, "perimeter with hole");
    ExpectEnvelope(area.get(), reference.get());
  }
}

TEST_F(Geos, LinesAgreeOnLengthAndEnvelope) {
  for (int i = 0; i < 2000; ++i) {
    std::vector<XY> a = RandomLine(), b = RandomLine();
    auto path = PathOf(a);
    auto line = PolylineOf({a, b});
    Geometry single = Own(Line(a));
    Geometry multi = Own(Collection(GEOS_MULTILINESTRING, {Line(a), Line(b)}));
    double length = 0, geos = 0;
    path->GetLength(&length);
    GEOSLength_r(m_ctx, single.get(), &geos);
    ExpectClose(length, geos, "path length");
    line->GetLength(&length);
    GEOSLength_r(m_ctx, multi.get(), &geos);
    // The sum over both parts; the gap between the end of a and the start of b adds nothing.
    ExpectClose(length, geos, "polyline length");
    ExpectEnvelope(path.get(), single.get());
    ExpectEnvelope(line.get(), multi.get());
  }
}

TEST_F(Geos, GeosParsesWhatWeWriteToAnEqualGeometry) {
  GEOSWKBReader* reader = GEOSWKBReader_create_r(m_ctx);
  for (int i = 0; i < 1000; ++i) {
    std::vector<XY> line = RandomLine(), other = RandomLine();
    std::vector<XY> shell = Star(Uniform(-1000, 1000), Uniform(-1000, 1000), 1, 100, Coin());
    std::vector<XY> second = Star(Uniform(-1000, 1000), Uniform(-1000, 1000), 1, 100, Coin());
    struct Case {
      // Has to keep the object alive by itself: the holders returned by PathOf and the other
      // builders are temporaries, gone before the loop below runs.
      Gis_ObjPtr<ITF_Geometry> ours;
      GEOSGeometry* expected;
    } cases[] = {
        {new Gis_Point({line[0].x, line[0].y, 5}),
         GEOSGeom_createPointFromXY_r(m_ctx, line[0].x, line[0].y)},
        {PathOf(line).get(), Line(line)},
        {RingOf(shell).get(), Area(shell)},
        {PolylineOf({line, other}).get(),
         Collection(GEOS_MULTILINESTRING, {Line(line), Line(other)})},
        // Every ring a Polygon of its own.
        {PolygonOf({shell, second}).get(),
         Collection(GEOS_MULTIPOLYGON, {Area(shell), Area(second)})},
    };
    for (Case& c : cases) {
      Geometry expected = Own(c.expected);
      auto s = NewStream();
      uint32_t written = GeometryToWkb(c.ours, s);
      // The returned count must cover the whole stream, since it is also the length GEOS is told
      // to parse.
      ASSERT_EQ(written, s->GetSize());
      Geometry parsed = Own(GEOSWKBReader_read_r(
          m_ctx, reader, static_cast<unsigned char*>(s->GetBuffer()), written));
      ASSERT_TRUE(parsed);
      EXPECT_EQ(GEOSGeomTypeId_r(m_ctx, parsed.get()), GEOSGeomTypeId_r(m_ctx, expected.get()));
      // Tolerance 0 demands the same vertices in the same order, so start vertex and direction
      // count too. Only x and y are compared, which lets the point with z = 5 match a flat one.
      // Asking for 1 also rejects 2, the answer for an error.
      EXPECT_EQ(GEOSEqualsExact_r(m_ctx, parsed.get(), expected.get(), 0), 1);
    }
  }
  GEOSWKBReader_destroy_r(m_ctx, reader);
}

// The points of the parts or rings we read, in order.
std::vector<XY> FlatPoints(ITF_Geometry* g, std::vector<double>* zs) {
  std::vector<XY> points;
  auto take = [&](auto* member) {
    Gis_PointXYZ p;
    // The index past the last point makes GetPointCoords return 0, which ends the loop without
    // asking for a count.
    for (uint32_t i = 0; member->GetPointCoords(i, &p); ++i) {
      points.push_back({p.x, p.y});
      zs->push_back(p.z);
    }
  };
  test::ForEachMember(g, take);
  return points;
}

TEST_F(Geos, WeReadGeosWkbInBothByteOrdersAndWithZ) {
  GEOSWKBWriter* writer = GEOSWKBWriter_create_r(m_ctx);
  // Extended WKB: the z flag is bit 31 of the type word.
  GEOSWKBWriter_setFlavor_r(m_ctx, writer, GEOS_WKB_EXTENDED);
  for (int i = 0; i < 300; ++i) {
    std::vector<XY> line = RandomLine(), other = RandomLine();
    std::vector<XY> shell = Star(0, 0, 50, 100, false, 8), hole = Star(0, 0, 5, 30, true);
    // Centred about 707 from the shell, with radii of at most 100 each, so the two areas of the
    // multipolygon cannot touch.
    std::vector<XY> second = Star(500, 500, 1, 100, false);
    auto joined = [](std::vector<XY> a, const std::vector<XY>& b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };
    for (bool z : {false, true}) {
      // Must be set before the array below, whose initialisers already build the coordinate
      // sequences.
      m_withZ = z;
      struct Case {
        GEOSGeometry* geometry;
        int32_t type;
        std::vector<XY> points;  // what we keep: holes are dropped
      } cases[] = {
          {Line(line), kGeometryPolyline, line},
          {Collection(GEOS_MULTILINESTRING, {Line(line), Line(other)}), kGeometryPolyline,
           joined(line, other)},
          {Area(shell, {hole}), kGeometryPolygon, shell},
          {Collection(GEOS_MULTIPOLYGON, {Area(shell, {hole}), Area(second)}), kGeometryPolygon,
           joined(shell, second)},
      };
      m_withZ = false;
      for (Case& c : cases) {
        Geometry source = Own(c.geometry);
        for (int order : {GEOS_WKB_NDR, GEOS_WKB_XDR}) {
          GEOSWKBWriter_setByteOrder_r(m_ctx, writer, order);
          // The writer is reused, so order and dimension are set for every write; with dimension 2
          // no z is written.
          GEOSWKBWriter_setOutputDimension_r(m_ctx, writer, z ? 3 : 2);
          size_t size = 0;
          unsigned char* wkb = GEOSWKBWriter_write_r(m_ctx, writer, source.get(), &size);
          auto s = NewStream();
          s->WriteRaw(wkb, static_cast<uint32_t>(size));
          GEOSFree_r(m_ctx, wkb);
          Gis_ObjPtr<ITF_Geometry> read;
          // The stream is not rewound after WriteRaw, so reading has to begin at its start. The
          // count must equal the full size even where holes are dropped: their bytes are still
          // consumed.
          ASSERT_EQ(GeometryFromWkb(s, read), size) << "order " << order << " z " << z;
          ASSERT_TRUE(read);
          EXPECT_EQ(read->GetGeometryType(), c.type);
          std::vector<double> zs;
          std::vector<XY> points = FlatPoints(read.get(), &zs);
          // Stops before the loop, which indexes both lists by the same k.
          ASSERT_EQ(points.size(), c.points.size());
          for (size_t k = 0; k < points.size(); ++k) {
            EXPECT_EQ(points[k].x, c.points[k].x);
            EXPECT_EQ(points[k].y, c.points[k].y);
            EXPECT_EQ(zs[k], z ? kZ : 0);
          }
        }
      }
    }
  }
  GEOSWKBWriter_destroy_r(m_ctx, writer);
}

TEST_F(Geos, RingAgainstEnvelopeOnShortAndAxisParallelEdges) {
  int meets = 0;
  for (int i = 0; i < 4000; ++i) {
    std::vector<XY> points;
    if (Coin()) {
      points = Star(Uniform(-5, 5), Uniform(-5, 5), 0.5, 4, Coin());
    } else {
      // Axis-parallel rectangles on a whole-number grid; envelopes may
      // share their lines and corners exactly.
      double x = std::floor(Uniform(-6, 4)), y = std::floor(Uniform(-6, 4));
      double w = std::floor(Uniform(1, 6)), h = std::floor(Uniform(1, 6));
      points = Square(x, y, 1, Coin());
      // Stretches the square from its corner (x, y): with x = 2 and w = 3, a vertex at 3 moves to
      // 2 + (3 - 2) * 3 = 5. Whole numbers stay exact.
      for (XY& p : points) p = {x + (p.x - x) * w, y + (p.y - y) * h};
    }
    double left = Uniform(-8, 8), bottom = Uniform(-8, 8);
    // Half of the envelopes start on the whole-number grid, which makes shared edges and corners
    // likely.
    if (Coin()) left = std::round(left), bottom = std::round(bottom);
    // Envelopes of some width and height: GEOS makes no area of a flat one.
    double right = left + (Coin() ? std::round(Uniform(1, 6)) : Uniform(0.25, 6));
    double top = bottom + (Coin() ? std::round(Uniform(1, 6)) : Uniform(0.25, 6));
    const Gis_EnvelopeRect e = Rect(left, top, right, bottom);
    auto ring = RingOf(points);
    Geometry reference = Own(Area(points));
    // GEOS takes the low corner first, then the high one, unlike Rect above, which takes left,
    // top, right, bottom.
    Geometry box = Own(GEOSGeom_createRectangle_r(m_ctx, left, bottom, right, top));
    char expected = GEOSIntersects_r(m_ctx, reference.get(), box.get());
    // 2 means that GEOS failed; without this check it would be compared as an answer and added to
    // meets.
    ASSERT_NE(expected, 2);
    // Touching counts as meeting, as in GEOS, so an envelope that shares just an edge or a corner
    // expects 1.
    EXPECT_EQ(ring->IntersectsEnvelope(&e, 1), expected)
        << "envelope " << left << " " << bottom << " " << right << " " << top << " first vertex "
        << points[0].x << " " << points[0].y;
    meets += expected;
  }
  // Both answers occur often enough to mean something.
  EXPECT_GT(meets, 400);
  // With the line above, each answer must make up more than a tenth of the 4000 rounds.
  EXPECT_LT(meets, 3600);
}

}  // namespace

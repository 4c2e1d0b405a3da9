// Regions and points: predicates, measures, byte forms and refusals.

#include "index/geo_point.h"
#include "index/geo_region.h"
#include "index/geo_rtree_exception.h"
#include "index_test_util.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// The corners are passed on as given, unsorted, so a test can build a region whose low exceeds its
// high, as box(1e6, 0, 1, 1) does.
Geo_Region box(double x0, double y0, double x1, double y1) {
  const double low[] = {x0, y0};
  const double high[] = {x1, y1};
  return Geo_Region(low, high, 2);
}

Geo_Point point(double x, double y) {
  const double c[] = {x, y};
  return Geo_Point(c, 2);
}

Bytes doubles(std::initializer_list<double> values) {
  Bytes b;
  for (double v : values) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(bits >> (8 * i)));
  }
  return b;
}

// A shape of neither class, to reach the refusals of the shape operations.
class Triangle : public ITC_Shape {
 public:
  uint32_t getByteSize() const override { return 0; }
  void loadFromBytes(const uint8_t*, uint32_t) override {}
  void storeToBytes(uint8_t**, uint32_t&) const override {}
  bool intersectsShape(const ITC_Shape&) const override { return false; }
  bool containsShape(const ITC_Shape&) const override { return false; }
  bool touchesShape(const ITC_Shape&) const override { return false; }
  void getCenter(Geo_Point&) const override {}
  // Two dimensions, like the shapes it is tried against, so a refusal comes from its class and not
  // from a dimension mismatch.
  uint32_t getDimension() const override { return 2; }
  void getMBR(Geo_Region&) const override {}
  double getArea() const override { return 0; }
  double getMinimumDistance(const ITC_Shape&) const override { return 0; }
};

}  // namespace

TEST(Region, GoldenByteForms) {
  Geo_Region r = box(1, 2, 3, 4);
  // The dimension count comes first, then both lows, then both highs, not low and high paired by
  // axis: 4 + 4 * 8 = 36 bytes.
  Bytes golden = cat({words({2}), doubles({1, 2, 3, 4})});
  EXPECT_EQ(golden.size(), 36u);
  EXPECT_EQ(bytesOf(r), golden);
  EXPECT_EQ(bytesOf(Geo_Region()), words({0}));

  // The target holds three dimensions before the load, so the load must replace the dimension
  // count as well as the coordinates.
  Geo_Region loaded = box(0, 0, 0, 0);
  loaded.makeInverted(3);
  loaded.loadFromBytes(golden.data(), uint32_t(golden.size()));
  EXPECT_EQ(loaded.getDimension(), 2u);
  EXPECT_EQ(bytesOf(loaded), golden);

  // A point has one set of coordinates after the count: 4 + 2 * 8 = 20 bytes.
  Bytes p = cat({words({2}), doubles({5, 6})});
  EXPECT_EQ(p.size(), 20u);
  EXPECT_EQ(bytesOf(point(5, 6)), p);
  Geo_Point back;
  back.loadFromBytes(p.data(), uint32_t(p.size()));
  EXPECT_TRUE(back == point(5, 6));
}

TEST(Region, ShortFormsThrowAndLeaveTheShapeAlone) {
  // The count claims 4294967295 dimensions but one double follows, so the length has to be checked
  // against the count before coordinates are read.
  Bytes huge = cat({words({0xFFFFFFFF}), doubles({1})});
  // The forms fail in turn inside the count itself, one coordinate short (28 bytes where 36 are
  // needed), and by an enormous count.
  for (const Bytes& form : {Bytes{2, 0}, cat({words({2}), doubles({1, 2, 3})}), huge}) {
    Geo_Region r = box(1, 1, 2, 2);
    ThrownIndexError e = thrownBy([&] { r.loadFromBytes(form.data(), uint32_t(form.size())); });
    EXPECT_EQ(e.message, "GEOERR_STATE--Geo_Region::loadFromBytes: Deserialization problem.");
    // A load that resized or wrote before checking the length would fail here.
    EXPECT_TRUE(r == box(1, 1, 2, 2));
  }
  for (const Bytes& form : {Bytes{2, 0}, cat({words({2}), doubles({1})}), huge}) {
    Geo_Point p = point(1, 1);
    ThrownIndexError e = thrownBy([&] { p.loadFromBytes(form.data(), uint32_t(form.size())); });
    EXPECT_EQ(e.message, "GEOERR_STATE--Geo_Point::loadFromBytes: Deserialization problem.");
    EXPECT_TRUE(p == point(1, 1));
  }
}

TEST(Region, PredicatesAndMeasures) {
  Geo_Region a = box(0, 0, 2, 2);
  struct Case {
    const char* name;
    Geo_Region b;
    bool intersects, contains, touches;
    double area, distance;
  };
  // Touching needs just one equal edge coordinate on some axis, even when the boxes lie apart: the
  // last row shares low x = 0 with a, yet is 5 - 2 = 3 away in y. The disjoint row has gaps of 3
  // and 4, hence distance 5.
  const Case cases[] = {
      {"shared edge", box(2, 0, 4, 2), true, false, true, 0.0, 0.0},
      {"inside", box(0.5, 0.5, 1, 1), true, true, false, 0.25, 0.0},
      {"itself", box(0, 0, 2, 2), true, true, true, 4.0, 0.0},
      {"overlap", box(1, 1, 3, 3), true, false, false, 1.0, 0.0},
      {"disjoint", box(5, 6, 7, 8), false, false, false, 0.0, 5.0},
      {"touches low x only", box(0, 5, 1, 6), false, false, true, 0.0, 3.0},
  };
  for (const Case& c : cases) {
    // All rows run through the same expectations, so the row's name is what tells a failure apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.intersectsRegion(c.b), c.intersects);
    EXPECT_EQ(a.intersectsShape(c.b), c.intersects);
    EXPECT_EQ(a.containsRegion(c.b), c.contains);
    EXPECT_EQ(a.containsShape(c.b), c.contains);
    EXPECT_EQ(a.touchesRegion(c.b), c.touches);
    EXPECT_EQ(a.getIntersectingArea(c.b), c.area);
    EXPECT_DOUBLE_EQ(a.getMinimumDistance(c.b), c.distance);
    // The cast hides the static type, so the call must discover at run time that the shape is a
    // region.
    EXPECT_DOUBLE_EQ(a.getMinimumDistance(static_cast<const ITC_Shape&>(c.b)), c.distance);
  }

  // Boxes that share only an edge still intersect, in a region of zero width.
  Geo_Region edge = a.getIntersectingRegion(box(2, 0, 4, 2));
  EXPECT_TRUE(edge == box(2, 0, 2, 2));
  Geo_Region none = a.getIntersectingRegion(box(5, 6, 7, 8));
  // With nothing in common the result is the inverted region, low at DBL_MAX and high at -DBL_MAX,
  // rather than an exception.
  EXPECT_EQ(none.getLow(0), DBL_MAX);
  EXPECT_EQ(none.getHigh(1), -DBL_MAX);

  EXPECT_EQ(a.getArea(), 4.0);
  // The margin is the full perimeter in two dimensions: 2 * (3 + 1) = 8.
  EXPECT_EQ(box(0, 0, 3, 1).getMargin(), 8.0);
  Geo_Point center;
  box(0, 0, 3, 1).getCenter(center);
  EXPECT_TRUE(center == point(1.5, 0.5));
}

TEST(Region, InvertedStartAndCombining) {
  Geo_Region acc;
  // Inverted bounds lose every minimum and maximum, so the first region combined is taken over
  // exactly. The bytes are compared because operator== would let a tiny difference pass.
  acc.makeInverted(2);
  acc.combineRegion(box(1, 2, 3, 4));
  EXPECT_EQ(bytesOf(acc), bytesOf(box(1, 2, 3, 4)));
  // Only the bounds the point lies beyond move: low x from 1 to -1 and high y from 4 to 10.
  acc.combinePoint(point(-1, 10));
  EXPECT_TRUE(acc == box(-1, 2, 3, 10));
  Geo_Region out;
  box(0, 0, 1, 1).getCombinedRegion(out, box(5, 5, 6, 6));
  EXPECT_TRUE(out == box(0, 0, 6, 6));
}

// A difference of exactly DBL_EPSILON still counts as equal, while 1e-15 does not. The doubles
// next to 1e6 are about 1.2e-10 apart, so at that size even neighbours differ; a tolerance scaled
// by the value would accept them.
TEST(Region, EqualityToleranceIsAbsolute) {
  EXPECT_TRUE(box(1e6, 0, 1, 1) == box(1e6, 2.220446049250313e-16, 1, 1));
  EXPECT_FALSE(box(0, 0, 1, 1) == box(0, 1e-15, 1, 1));
  EXPECT_FALSE(box(1e6, 0, 1, 1) == box(std::nextafter(1e6, 2e6), 0, 1, 1));
  EXPECT_TRUE(point(0, 0) == point(1e-17, 0));
  EXPECT_FALSE(point(0, 0) == point(1e-15, 0));
}

// With no axes the area is an empty product, 1, and the margin an empty sum, 0. Intersecting and
// containing hold because no axis denies them; touching fails because it needs an axis that
// matches.
TEST(Region, ZeroDimensions) {
  Geo_Region z;
  EXPECT_EQ(z.getArea(), 1.0);
  EXPECT_EQ(z.getMargin(), 0.0);
  EXPECT_TRUE(z.intersectsRegion(Geo_Region()));
  EXPECT_TRUE(z.containsRegion(Geo_Region()));
  EXPECT_FALSE(z.touchesRegion(Geo_Region()));
  EXPECT_TRUE(z == Geo_Region());
}

TEST(Region, PointsAgainstRegions) {
  Geo_Region a = box(0, 0, 2, 2);
  EXPECT_TRUE(a.intersectsShape(point(1, 1)));
  // The border belongs to the region: (2, 1) both intersects and touches it, while the interior
  // point (1, 1) only intersects.
  EXPECT_TRUE(a.intersectsShape(point(2, 1)));
  EXPECT_TRUE(point(2, 1).intersectsShape(a));
  EXPECT_TRUE(point(2, 1).touchesShape(a));
  EXPECT_FALSE(point(1, 1).touchesShape(a));
  EXPECT_FALSE(point(1, 1).containsShape(a));
  // The nearest corner is (2, 2), so the gaps are 3 and 4 and the distance 5, the same from either
  // side.
  EXPECT_DOUBLE_EQ(a.getMinimumDistance(point(5, 6)), 5.0);
  EXPECT_DOUBLE_EQ(point(0, 0).pointDistance(point(3, 4)), 5.0);
  EXPECT_DOUBLE_EQ(point(5, 6).getMinimumDistance(a), 5.0);
  // The region starts without dimensions, so getMBR has to set them too; otherwise the comparison
  // would throw. A point's box has equal low and high.
  Geo_Region mbr;
  point(3, 4).getMBR(mbr);
  EXPECT_TRUE(mbr == box(3, 4, 3, 4));
}

TEST(Region, RefusalsAndTheirTexts) {
  Geo_Region a = box(0, 0, 1, 1);
  Geo_Region three;
  three.makeInverted(3);
  Geo_Point p3;
  p3.makeInverted(3);
  Triangle t;
  // The calls capture the shapes above by reference and run only in the loop below, so those
  // shapes must outlive the table.
  struct Case {
    std::function<void()> call;
    Geo_IndexError code;
    const char* message;
  };
  // Mismatched dimensions give a bad argument, an unsupported shape class a bad state, and an
  // index past the last axis out of bounds: two dimensions allow 0 and 1, so 2 is the first
  // refused.
  const Case cases[] = {
      {[&] { (void)(a == three); }, GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT--Geo_Region::operator==: Regions have different number of dimensions."},
      {[&] { a.intersectsRegion(three); }, GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT--Geo_Region::intersectsRegion: Regions have different number of "
       "dimensions."},
      {[&] { a.containsPoint(p3); }, GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT--Geo_Region::containsPoint: Geo_Point has different number of dimensions."},
      {[&] { a.combineRegion(three); }, GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT--Geo_Region::combineRegion: Geo_Region has different number of "
       "dimensions."},
      {[&] { a.getMinimumDistance(p3); }, GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT--Geo_Region::getMinimumDistance: Geo_Point has different number of "
       "dimensions."},
      {[&] { a.getLow(2); }, GEO_INDEX_OUT_OF_BOUNDS, "GEOERR_INDEXOUtOfBOUNDS--Invalid index 2"},
      {[&] { a.intersectsShape(t); }, GEO_INDEX_BAD_STATE,
       "GEOERR_STATE--Geo_Region::intersectsShape: Not implemented yet!"},
      {[&] { a.touchesShape(t); }, GEO_INDEX_BAD_STATE,
       "GEOERR_STATE--Geo_Region::touchesShape: Not implemented yet!"},
      {[&] { (void)(point(0, 0) == p3); }, GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT--Geo_Point::operator==: Points have different number of dimensions."},
      {[&] { point(0, 0).getCoordinate(2); }, GEO_INDEX_OUT_OF_BOUNDS,
       "GEOERR_INDEXOUtOfBOUNDS--Invalid index 2"},
      {[&] { point(0, 0).touchesShape(t); }, GEO_INDEX_BAD_STATE,
       "GEOERR_STATE--Geo_Point::touchesShape: Not implemented yet!"},
      {[&] { point(0, 0).getMinimumDistance(t); }, GEO_INDEX_BAD_STATE,
       "GEOERR_STATE--Geo_Point::get_minimum_distance: Not implemented yet!"},
  };
  for (const Case& c : cases) {
    ThrownIndexError e = thrownBy(c.call);
    EXPECT_EQ(e.code, c.code);
    // Texts are matched whole, so their exact spelling and capitals are part of what callers see.
    EXPECT_EQ(e.message, c.message);
  }
  // Among the calls on a, combineRegion is the one that would change it; being refused, it must
  // leave no trace.
  EXPECT_TRUE(a == box(0, 0, 1, 1));
}

// The plane helpers on the cases that pin their rules: vertical marks,
// shared endpoints, parallels, winding counts and the sides of a segment.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/plane_geometry.h"

using namespace korvath_map;

namespace {

// Small inputs that can be worked out by hand fix what the plane helpers return and what they
// leave in their out-parameters. Several out-parameters start with a value no answer would give,
// such as 9, which shows whether a call wrote to them. For a vertical line the intercept holds its
// x instead, 2 in the first test. The tests share no state and may run in any order.
TEST(PlaneGeometry, VerticalPairsGiveTheVerticalMark) {
  EXPECT_EQ(Slope({2, 0}, {2, 5}), VerticalSlope);
  double k = 0, b = 0;
  EXPECT_EQ(LineThroughPoints({2, 0}, {2, 5}, &k, &b), 0);
  EXPECT_EQ(k, VerticalSlope);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(LineThroughPoints({0, 1}, {2, 5}, &k, &b), 1);
  EXPECT_EQ(k, 2);
  EXPECT_EQ(b, 1);
}

TEST(PlaneGeometry, LineIntersection) {
  PlanePoint x{9, 9};
  // Two verticals have no crossing: the result is 0 and x keeps its 9.
  EXPECT_EQ(LineIntersection({0, 0}, {0, 1}, {3, 0}, {3, 1}, &x), 0);
  EXPECT_EQ(x.x, 9);
  EXPECT_EQ(LineIntersection({2, -1}, {2, 7}, {0, 0}, {1, 1}, &x), 1);
  EXPECT_EQ(x.x, 2);
  EXPECT_EQ(x.y, 2);
  // The same crossing with the vertical line second, since either line may lack a usable slope.
  EXPECT_EQ(LineIntersection({0, 0}, {1, 1}, {2, -1}, {2, 7}, &x), 1);
  EXPECT_EQ(x.x, 2);
  EXPECT_EQ(x.y, 2);
}

// An expected x of (7, 7), the starting value in the test, means that the call must leave the
// point alone.
struct SegmentCase {
  PlanePoint a0, a1, b0, b1;
  int meets;
  PlanePoint x;
  unsigned char parallel;
};

TEST(PlaneGeometry, SegmentIntersection) {
  const SegmentCase cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}, 0},
      // The lines cross outside both segments: X still holds the crossing.
      {{0, 0}, {1, 1}, {3, 0}, {4, -1}, 0, {1.5, 1.5}, 0},
      {{0, 0}, {1, 1}, {0, 1}, {1, 2}, 0, {7, 7}, 1},
      // A shared endpoint answers at once.
      {{0, 0}, {1, 0}, {1, 0}, {1, 5}, 1, {1, 0}, 0},
      // A segment whose ends coincide meets nothing.
      {{3, 3}, {3, 3}, {0, 0}, {5, 5}, 0, {3, 3}, 0},
  };
  for (const SegmentCase& c : cases) {
    PlanePoint x{7, 7};
    // No case expects 9, so the flag has to be written on every path, also for a shared endpoint.
    unsigned char parallel = 9;
    EXPECT_EQ(SegmentIntersection(c.a0, c.a1, c.b0, c.b1, &x, &parallel), c.meets);
    EXPECT_DOUBLE_EQ(x.x, c.x.x);
    EXPECT_DOUBLE_EQ(x.y, c.x.y);
    EXPECT_EQ(parallel, c.parallel);
  }
}

// The count is 4 per full turn, negative for a counterclockwise ring around the point and positive
// for a clockwise one. 0 means outside, and 1 marks a point on an edge or vertex.
struct WindingCase {
  PlanePoint p;
  std::vector<PlanePoint> ring;
  int32_t count;
};

TEST(PlaneGeometry, PointInRingCount) {
  const std::vector<PlanePoint> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  const std::vector<PlanePoint> clockwise(square.rbegin(), square.rend());
  const std::vector<PlanePoint> triangle = {{0, 0}, {4, 0}, {0, 4}, {0, 0}};
  const WindingCase cases[] = {
      {{0.5, 0.5}, square, -4}, {{0.5, 0.5}, clockwise, 4}, {{2, 0.5}, square, 0},
      {{0.5, 2}, square, 0},    {{0.5, 0}, square, 1},      {{1, 0.5}, square, 1},
      {{0, 0}, square, 1},      {{2, 2}, triangle, 1},      {{0.5, 0.5}, {{0, 0}}, 0},
  };
  for (const WindingCase& c : cases)
    EXPECT_EQ(PointInRingCount(c.p, c.ring.data(), c.ring.size()), c.count)
        << c.p.x << "," << c.p.y;
}

struct SideCase {
  PlanePoint p1;
  PlanePoint left, right;
};

TEST(PlaneGeometry, PerpendicularPointsLieLeftAndRight) {
  // The direction (-1, -1) has the left normal (1, -1), which at length 1 is (h, -h).
  const double h = std::sqrt(0.5);
  const SideCase cases[] = {
      {{1, 0}, {0, 1}, {0, -1}},  {{-1, 0}, {0, -1}, {0, 1}},   {{0, 1}, {-1, 0}, {1, 0}},
      {{0, -1}, {1, 0}, {-1, 0}}, {{-1, -1}, {h, -h}, {-h, h}},
  };
  const double d = 1;
  for (const SideCase& c : cases) {
    PlanePoint left{}, right{};
    EXPECT_EQ(PerpendicularPoints({0, 0}, c.p1, &d, &left, &right), 1);
    EXPECT_NEAR(left.x, c.left.x, 1e-7);
    EXPECT_NEAR(left.y, c.left.y, 1e-7);
    EXPECT_NEAR(right.x, c.right.x, 1e-7);
    EXPECT_NEAR(right.y, c.right.y, 1e-7);
  }
}

// The limit lies between 1e-10 and 1e-9 for values near 1; 2 to the power -32 is about 2.3e-10.
// Opposite signs differ, except for values as tiny as 1e-310.
TEST(PlaneGeometry, NearlyEqualKeepsAboutThirtyTwoBits) {
  EXPECT_EQ(NearlyEqual(1.0, 1.0000000001), 1);
  EXPECT_EQ(NearlyEqual(1.0, 1.000000001), 0);
  EXPECT_EQ(NearlyEqual(0.0, -0.0), 1);
  EXPECT_EQ(NearlyEqual(2.0, -2.0), 0);
  EXPECT_EQ(NearlyEqual(1e-310, -1e-310), 1);
}

TEST(PlaneGeometry, Rotation) {
  PlanePoint p{1, 0};
  RotatePointDegrees(&p, {0, 0}, 90);
  EXPECT_NEAR(p.x, 0, 1e-15);
  EXPECT_NEAR(p.y, 1, 1e-15);
  PlanePoint q{1.25, -3.5};
  // A true turn by 1e-15 would move x by about 3.5e-15, which a double near 1.25 can show, so
  // exact equality proves that so small an angle is ignored.
  RotatePoint(&q, {0, 0}, 1e-15);
  EXPECT_EQ(q.x, 1.25);
  EXPECT_EQ(q.y, -3.5);
  EXPECT_DOUBLE_EQ(Distance2D({0, 0}, {3, 4}), 5);
}

}  // namespace

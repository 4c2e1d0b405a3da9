// Clipping track segments to the screen, with points far off it.
#include "view/segment_clip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ClipSegment takes both ends by reference, moves those outside to the edge and returns whether
// anything is visible. One test compares exact results, the other checks distance from the true
// line for many pairs of ends. The right and bottom edges count as inside here: x = 480 and y =
// 640 are valid results.
constexpr RECT kScreen{0, 0, 480, 640};

// For a segment that is not visible, the expected ends equal the original ones: ClipSegment must
// leave them alone.
struct ClipCase {
  const char* name;
  POINT from, to;
  bool visible;
  POINT clippedFrom, clippedTo;
};

TEST(ClipSegment, KeepsTheVisiblePartOfTheTrueLine) {
  // "past a corner" has no edge with both ends beyond it: one end is left of the screen, the other
  // above it. Its line, x + y = -5, still misses the corner at 0,0.
  const ClipCase cases[] = {
      {"inside", {100, 100}, {200, 300}, true, {100, 100}, {200, 300}},
      {"across the screen", {-900000, 320}, {900000, 320}, true, {0, 320}, {480, 320}},
      // The true line meets x = 0 at y = 79.98; 32-bit products would
      // put it at y = 319.
      {"from 900,000 pixels up and left",
       {-900000, -900000},
       {240, 320},
       true,
       {0, 80},
       {240, 320}},
      {"to 900,000 pixels up and right",
       {240, 320},
       {900000, -900000},
       true,
       {240, 320},
       {480, 80}},
      {"both ends far out", {-900000, 10}, {900000, 600}, true, {0, 305}, {480, 306}},
      {"ends at the limits of 32 bits",
       {-2000000000, -2000000000},
       {2000000000, 2000000000},
       true,
       {0, 0},
       {480, 480}},
      {"on the edges", {0, 640}, {480, 0}, true, {0, 640}, {480, 0}},
      {"past a corner", {-10, 5}, {5, -10}, false, {-10, 5}, {5, -10}},
      {"wholly left", {-900000, 10}, {-1, 600}, false, {-900000, 10}, {-1, 600}},
  };
  for (const ClipCase& c : cases) {
    // Copies, because the call overwrites its arguments.
    POINT from = c.from, to = c.to;
    EXPECT_EQ(ClipSegment(from, to, kScreen), c.visible) << c.name;
    EXPECT_EQ(from.x, c.clippedFrom.x) << c.name;
    EXPECT_EQ(from.y, c.clippedFrom.y) << c.name;
    EXPECT_EQ(to.x, c.clippedTo.x) << c.name;
    EXPECT_EQ(to.y, c.clippedTo.y) << c.name;
  }
}

// Whatever the ends, a visible part lies inside the screen and within a
// pixel of the line through the original ends.
TEST(ClipSegment, ClippedEndsStayOnTheLine) {
  const POINT ends[] = {{-900000, -700000}, {900000, 650000}, {240, 320},      {-5, 900000},
                        {700000, -3},       {481, 641},       {-2000000000, 7}};
  for (const POINT& a : ends)
    for (const POINT& b : ends) {
      // Equal ends have no direction, and their length of 0 would be the divisor below.
      if (a.x == b.x && a.y == b.y) continue;
      POINT from = a, to = b;
      if (!ClipSegment(from, to, kScreen)) continue;
      for (const POINT& p : {from, to}) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 480 && p.y >= 0 && p.y <= 640);
        // The cross product divided by the length is the distance of p from the line. The
        // coordinate differences are taken before the cast, so they must fit the coordinate type:
        // the largest here, 2,000,900,000, is within 32 bits.
        const long double cross =
            (long double)(b.x - a.x) * (p.y - a.y) - (long double)(b.y - a.y) * (p.x - a.x);
        const long double length = std::hypot((long double)(b.x - a.x), (long double)(b.y - a.y));
        // One pixel of tolerance leaves room for rounding to whole coordinates.
        EXPECT_LE(std::fabs(cross) / length, 1.0L)
            << a.x << "," << a.y << " to " << b.x << "," << b.y << ": " << p.x << "," << p.y;
      }
    }
}

}  // namespace

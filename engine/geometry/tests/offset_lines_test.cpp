// Offset lines and kink removal: the cases of each, then random lines
// against GEOS offset curves with mitred joints.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/offset_lines.h"
#include "geos_reference.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

using Points = std::vector<PlanePoint>;

std::string Text(const Points& list) {
  std::string s;
  for (const auto& p : list) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

}  // namespace

TEST(OffsetLines, Cases) {
  struct Case {
    Points in;
    double d;
    Points out;
  } cases[] = {
      {{{0, 0}, {10, 0}}, 1, {{0, 1}, {10, 1}}},
      {{{0, 0}, {10, 0}}, -1, {{0, -1}, {10, -1}}},
      {{{0, 0}, {10, 0}, {10, 10}}, 1, {{0, 1}, {9, 1}, {9, 10}}},
      {{{0, 0}, {5, 0}, {10, 0}}, 1, {{0, 1}, {5, 1}, {10, 1}}},
      {{{0, 0}, {0, 10}}, 2, {{-2, 0}, {-2, 10}}},
      {{{0, 10}, {0, 0}, {10, 0}}, 1, {{1, 10}, {1, 1}, {10, 1}}},
  };
  for (const auto& c : cases) {
    Points out;
    EXPECT_EQ(OffsetPointList(c.in, out, &c.d), 1);
    EXPECT_EQ(Text(out), Text(c.out)) << Text(c.in);
  }
  Points out{{7, 7}};
  const double d = 1;
  EXPECT_EQ(OffsetPointList({}, out, &d), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(OffsetPointList({{1, 1}}, out, &d), 0);
  EXPECT_EQ(out.size(), 1u);
  PlanePoint in[2] = {{0, 0}, {1, 0}}, result[2] = {{5, 5}, {5, 5}};
  EXPECT_EQ(OffsetPolyline(in, 2, nullptr, result), 0);
  EXPECT_EQ(OffsetPolyline(in, 1, &d, result), 0);
  EXPECT_EQ(result[0].x, 5);
}

TEST(OffsetLines, ThreadAndHeapScratchAgree) {
  // 5000 points fit the thread's scratch area, 5001 do not.
  Points zigzag;
  for (int i = 0; i < 5001; ++i) zigzag.push_back({i * 1.0, (i % 2) * 0.5});
  const double d = 0.1;
  Points big, small;
  ASSERT_EQ(OffsetPointList(zigzag, big, &d), 1);
  zigzag.pop_back();
  ASSERT_EQ(OffsetPointList(zigzag, small, &d), 1);
  for (size_t i = 0; i + 1 < small.size(); ++i) {
    ASSERT_EQ(small[i].x, big[i].x);
    ASSERT_EQ(small[i].y, big[i].y);
  }
}

TEST(OffsetLines, RemoveKinks) {
  struct Case {
    Points in;
    int result;
    Points out;
  } cases[] = {
      {{{0, 0}, {1, 0}, {2, 0}, {3, 1}}, 1, {{0, 0}, {2, 0}, {3, 1}}},
      {{{0, 0}, {1, 0}, {2, 0}}, 1, {{0, 0}, {1, 0}, {2, 0}}},
      {{{0, 0}, {1, 0}}, 0, {{0, 0}, {1, 0}}},
      // The loop an offset line forms inside a bend: cut at the crossing.
      {{{0, 0}, {4, 0}, {4, -1}, {3, 1}, {3, 5}}, 1, {{0, 0}, {3.5, 0}, {3, 1}, {3, 5}}},
  };
  for (const auto& c : cases) {
    Points list = c.in;
    EXPECT_EQ(RemoveKinks(list), c.result);
    EXPECT_EQ(Text(list), Text(c.out)) << Text(c.in);
  }
}

TEST(OffsetLines, MatchGeosOffsetCurves) {
  Geos geos;
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> unit(0, 1);
  int compared = 0;
  for (int i = 0; i < 2000; ++i) {
    // Segments long against the distance and turns of at most 90 degrees,
    // so that the inside of every bend has room for its mitre.
    const double d = (unit(rng) < 0.5 ? -1 : 1) * (0.01 + unit(rng));
    const double magnitude = unit(rng) < 0.3 ? 1e5 : 10;
    Points line{{magnitude * (unit(rng) * 2 - 1), magnitude * (unit(rng) * 2 - 1)}};
    double heading = unit(rng) * 2 * M_PI;
    const int n = 2 + static_cast<int>(unit(rng) * 8);
    for (int k = 1; k < n; ++k) {
      const double length = std::fabs(d) * (5 + 15 * unit(rng));
      line.push_back(
          {line.back().x + length * std::cos(heading), line.back().y + length * std::sin(heading)});
      heading += (unit(rng) * 2 - 1) * M_PI / 2;
    }
    // GEOS trims an offset where it comes within |d| of another part of
    // the line; compare only lines whose parts stay well apart.
    bool apart = true;
    for (size_t a = 0; apart && a + 2 < line.size(); ++a)
      for (size_t b = a + 2; apart && b + 1 < line.size(); ++b)
        apart = geos.Distance(geos.Line(Points{line[a], line[a + 1]}).get(),
                              geos.Line(Points{line[b], line[b + 1]}).get()) > 2.5 * std::fabs(d);
    if (!apart) continue;
    auto input = geos.Line(line);
    auto reference = geos.OffsetCurve(input.get(), d);
    if (!reference || geos.TypeId(reference.get()) != GEOS_LINESTRING) continue;
    Points ours;
    ASSERT_EQ(OffsetPointList(line, ours, &d), 1);
    const double h = geos.Hausdorff(geos.Line(ours).get(), reference.get());
    double biggest = 0;
    for (const auto& p : line) biggest = std::max({biggest, std::fabs(p.x), std::fabs(p.y)});
    EXPECT_LE(h, 1e-6 * std::fabs(d) * (1 + biggest)) << i << ": " << Text(line) << " d=" << d;
    ++compared;
  }
  EXPECT_GT(compared, 1500);
}

// A sketch's device points reduced to what shows apart and cut into the
// runs visible in the frame.

#include <gtest/gtest.h>

#include "view/sketch_runs.h"

namespace {

// KeepDistinctVertices thins the device points first, and ClipSketchRuns then cuts the kept ones
// into runs, starting a new run where the line comes back into the frame. Points on the right and
// bottom edges belong to the frame.
const RECT kFrame{0, 0, 480, 640};

TEST(SketchRuns, VerticesWithinFivePixelsOfTheLastKeptAreOne) {
  // Distance counts from the last kept point, not from the previous one: 112,108 is within 5 of
  // the dropped 110,103 but is still kept. Its repetition is dropped.
  const std::vector<POINT> kept =
      KeepDistinctVertices({{100, 100}, {105, 95}, {106, 100}, {110, 103}, {112, 108}, {112, 108}});
  // 105,95 lies within 5 of 100,100 on both axes; 106,100 is 6 away in x;
  // 110,103 lies within 5 of 106,100; 112,108 is 8 away in y.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[1].x, 106);
  EXPECT_EQ(kept[2].y, 108);
}

TEST(SketchRuns, RunsStopAtTheFrameAndMarkOnlyTrueVertices) {
  // The flag is true for a vertex of the sketch inside the frame, except the sketch's first, and
  // false where the line was cut. In "comes back", the way from 600,100 to 400,200 meets x = 480
  // after 120 of 200 pixels, so at y = 160.
  const struct {
    const char* name;
    std::vector<POINT> kept;
    std::vector<std::vector<std::pair<POINT, bool>>> runs;
  } cases[] = {
      {"inside",
       {{10, 10}, {50, 10}, {50, 60}},
       {{{{10, 10}, false}, {{50, 10}, true}, {{50, 60}, true}}}},
      {"leaves the frame",
       {{400, 100}, {600, 100}, {600, 200}},
       {{{{400, 100}, false}, {{480, 100}, false}}}},
      {"comes back",
       {{400, 100}, {600, 100}, {400, 200}, {300, 200}},
       {{{{400, 100}, false}, {{480, 100}, false}},
        {{{480, 160}, false}, {{400, 200}, true}, {{300, 200}, true}}}},
      {"crosses without a vertex inside",
       {{-100, 320}, {600, 320}},
       {{{{0, 320}, false}, {{480, 320}, false}}}},
      {"all outside", {{-100, -100}, {-50, -200}}, {}},
      {"one vertex", {{10, 10}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SketchRun> runs = ClipSketchRuns(c.kept, kFrame);
    // The sizes are asserted so that the loops never index past either list.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
      ASSERT_EQ(runs[r].size(), c.runs[r].size()) << r;
      for (size_t i = 0; i < runs[r].size(); ++i) {
        EXPECT_EQ(runs[r][i].at.x, c.runs[r][i].first.x) << r << "," << i;
        EXPECT_EQ(runs[r][i].at.y, c.runs[r][i].first.y) << r << "," << i;
        EXPECT_EQ(runs[r][i].marked, c.runs[r][i].second) << r << "," << i;
      }
    }
  }
}

}  // namespace

// Offset lines drawn by several tile workers at once: each worker's lines
// come out as they do when one thread draws them alone.

#include <gtest/gtest.h>

#include <latch>
#include <random>
#include <thread>
#include <vector>

#include "geometry/offset_lines.h"

using namespace korvath_map;

namespace {

using Points = std::vector<PlanePoint>;

struct Work {
  Points line;
  double d;
  Points alone;  // the offset drawn by one thread
};

// Random lines of a few hundred to a few thousand points, with the
// lengths the display draws every frame.
std::vector<Work> MakeWork(unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> step(-1, 1);
  std::uniform_int_distribution<int> length(200, 5000);
  std::vector<Work> work(8);
  for (Work& w : work) {
    w.line.push_back({step(rng) * 100, step(rng) * 100});
    for (int k = length(rng); k > 1; --k)
      w.line.push_back({w.line.back().x + step(rng), w.line.back().y + step(rng)});
    w.d = 0.05 + step(rng) * 0.04;
    OffsetPointList(w.line, w.alone, &w.d);
  }
  return work;
}

TEST(OffsetLinesThreads, TwoWorkersAtOnceDrawWhatOneDrawsAlone) {
  constexpr int kRounds = 20;
  const std::vector<Work> workOf[2] = {MakeWork(1), MakeWork(2)};
  int mismatches[2] = {0, 0};
  std::latch start(2);
  std::vector<std::thread> workers;
  for (int t = 0; t < 2; ++t)
    workers.emplace_back([&, t] {
      start.arrive_and_wait();
      Points out;
      for (int round = 0; round < kRounds; ++round)
        for (const Work& w : workOf[t]) {
          OffsetPointList(w.line, out, &w.d);
          for (size_t i = 0; i < out.size(); ++i)
            mismatches[t] += out[i].x != w.alone[i].x || out[i].y != w.alone[i].y;
        }
    });
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(mismatches[0], 0);
  EXPECT_EQ(mismatches[1], 0);
}

}  // namespace

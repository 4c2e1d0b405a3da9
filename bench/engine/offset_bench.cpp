// Offset lines as the display draws them beside their geometry: many short
// random lines, and single long ones of 5000 and 20000 points.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geometry/offset_lines.h"

using namespace korvath_map;

namespace {

constexpr double kDistance = 0.01;

// A random walk from the origin, each step at most 0.3 along either axis. The generator comes by
// reference, so successive calls give different lines.
std::vector<PlanePoint> RandomLine(std::mt19937_64& rng, int points) {
  std::uniform_real_distribution<double> step(-0.3, 0.3);
  std::vector<PlanePoint> line{{0, 0}};
  for (int k = 1; k < points; ++k)
    line.push_back({line.back().x + step(rng), line.back().y + step(rng)});
  return line;
}

void OffsetShortLines(benchmark::State& state) {
  std::mt19937_64 rng(1);
  std::vector<std::vector<PlanePoint>> lines;
  for (int i = 0; i < 100000; ++i) lines.push_back(RandomLine(rng, 20));
  // One output buffer serves every line and is overwritten each time, which keeps allocation out
  // of the timing. Its size must stay equal to the point count given to RandomLine.
  std::vector<PlanePoint> out(20);
  for (auto _ : state) {
    for (const auto& line : lines)
      OffsetPolyline(line.data(), uint32_t(line.size()), &kDistance, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}

// The argument is the number of points. Line and buffer are built before the loop, so only the
// offsetting is timed.
void OffsetLongLine(benchmark::State& state) {
  std::mt19937_64 rng(2);
  const std::vector<PlanePoint> line = RandomLine(rng, int(state.range(0)));
  std::vector<PlanePoint> out(line.size());
  for (auto _ : state) {
    OffsetPolyline(line.data(), uint32_t(line.size()), &kDistance, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(OffsetShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(OffsetLongLine)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

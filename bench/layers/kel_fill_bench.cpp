// Filling a vector layer beside plain SQLite doing the same in the same
// run: 100,000 and 1,000,000 features of one kind (points, lines or
// polygons) added in one transaction, against a plain table of the same
// geometry bytes and an R*Tree table of their boxes (plain_rtree_store.h).
// Each run reports the time per feature, the files' bytes, how full the
// index's data pages are (entry bytes over the pages they hold) and the
// peak resident memory of the fill. The ratios are printed at the end
// (target: at most 2, at 1,000,000 features too).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "bench_shapes.h"
#include "plain_rtree_store.h"
#include "temp_folder.h"

using namespace korvath_map;

namespace {

using ombrix_bench::Kind;

uint64_t FileBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : uint64_t(size);
}

uint64_t FolderBytes(const std::string& folder) {
  uint64_t total = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder))
    total += FileBytes(file.path().string());
  return total;
}

// Share of the data file's page bytes that entries fill, read from the
// index file: page size, next page, free pages, then each entry's id,
// length, page count and pages.
double PageFill(const std::string& indexFile) {
  std::ifstream in(indexFile, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  size_t at = 0;
  auto next = [&]() {
    uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    at += 4;
    return v;
  };
  const uint32_t pageSize = next();
  next();
  at += 4 * size_t(next());
  uint64_t used = 0, pages = 0;
  for (uint32_t entries = next(); entries > 0 && at < bytes.size(); --entries) {
    next();
    used += next();
    const uint32_t count = next();
    pages += count;
    at += 4 * size_t(count);
  }
  return pages ? double(used) / (double(pages) * pageSize) : 0;
}

// The process's peak resident memory is reset before each fill, so that
// each run reports its own.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMemoryMB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

void Report(benchmark::State& state, const std::string& folder, double pageFill) {
  state.counters["MB"] = double(FolderBytes(folder)) / 1e6;
  if (pageFill > 0) state.counters["page_fill"] = pageFill;
  state.counters["peak_MB"] = PeakMemoryMB();
}

void LayerFill(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  const int count = int(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    ombrix_test::TempFolder folder;
    ResetPeakMemory();
    state.ResumeTiming();
    ombrix_bench::NewShapeLayer(folder.join("fill.db"), kind, count);
    state.PauseTiming();
    Report(state, folder.path(), PageFill(folder.join("fill.gdx")));
    state.ResumeTiming();
  }
}

void PlainFill(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  const int count = int(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeakMemory();
    state.ResumeTiming();
    ombrix_bench::PlainRtreeStore plain(
        count, [kind](int i, std::vector<uint8_t>& bytes, std::array<double, 4>& box) {
          Gis_ObjPtr<ITF_Geometry> shape =
              ombrix_bench::ShapeAt(kind, ombrix_bench::GridX(i), ombrix_bench::GridY(i));
          bytes = ombrix_bench::GeometryBytes(shape.get());
          Gis_EnvelopeRect e{};
          shape->GetEnvelope(&e);
          box = {e.left, e.right, e.bottom, e.top};
        });
    state.PauseTiming();
    Report(state, plain.Folder(), 0);
    state.ResumeTiming();
  }
}

const char* const kNames[] = {"", "points", "", "lines", "polygons"};
constexpr int kCounts[] = {100000, 1000000};

void Cases(benchmark::internal::Benchmark* b) {
  for (int count : kCounts)
    for (int kind : {ombrix_bench::kPoints, ombrix_bench::kLines, ombrix_bench::kPolygons})
      b->Args({kind, count});
}

BENCHMARK(LayerFill)->Apply(Cases)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PlainFill)->Apply(Cases)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  for (int count : kCounts)
    for (int kind : {ombrix_bench::kPoints, ombrix_bench::kLines, ombrix_bench::kPolygons}) {
      char args[40];
      std::snprintf(args, sizeof args, "/%d/%d/iterations:1", kind, count);
      // Times are kept in the runs' unit, milliseconds.
      const std::string layer = std::string("LayerFill") + args,
                        plain = std::string("PlainFill") + args;
      if (const auto r = ombrix_bench::Ratio(seconds, layer, plain))
        std::printf(
            "Filling %d %s: %.1f us / %.1f us a feature, layer / plain SQLite + R*Tree = %.2f "
            "(target <= 2.00)\n",
            count, kNames[kind], seconds.at(layer) * 1e3 / count, seconds.at(plain) * 1e3 / count,
            *r);
    }
  benchmark::Shutdown();
  return 0;
}

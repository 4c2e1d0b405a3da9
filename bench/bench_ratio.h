#pragma once
// What the benchmarks that time our code beside a reference peer in the same
// run share: the times of every run, kept by name while the usual table is
// printed, and the ratio of two of them for the line printed at the end.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ombrix_bench {

// Name (benchmark name or the run's own label) -> seconds per iteration.
using Seconds = std::map<std::string, double>;

// Prints the usual table and keeps each run's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  Seconds seconds;
};

// Runs the registered benchmarks and returns their times by benchmark name.
inline Seconds RunAndKeepTimes() {
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.seconds;
}

// numerator / denominator, when both ran and the denominator took time.
inline std::optional<double> Ratio(const Seconds& seconds, const std::string& numerator,
                                   const std::string& denominator) {
  const auto n = seconds.find(numerator), d = seconds.find(denominator);
  if (n == seconds.end() || d == seconds.end() || d->second <= 0) return std::nullopt;
  return n->second / d->second;
}

}  // namespace ombrix_bench

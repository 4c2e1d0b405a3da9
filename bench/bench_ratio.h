#pragma once
// What the benchmarks that time our code beside a reference peer in the same
// run share: the times of every run, kept by name while the usual table is
// printed, and the ratio of two of them for the line printed at the end.
// With --benchmark_repetitions a name stands for the median of its runs, so
// the ratio lines read the same with and without repetitions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ombrix_bench {

// Name (benchmark name or the run's own label) -> seconds per iteration.
using Seconds = std::map<std::string, double>;

// Prints the usual table and keeps each run's time per iteration. The
// median comes after the repetitions it sums up and takes their plain name;
// the other aggregates are only printed.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate)
        seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
      else if (r.aggregate_name == "median")
        seconds[r.run_name.str()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  Seconds seconds;
};

// Times a benchmark measures itself, by label, one for each run of it: a
// label's time is the median of its runs.
class KeptTimes {
 public:
  void Add(const std::string& label, double seconds) { m_runs[label].push_back(seconds); }
  Seconds Medians() const {
    Seconds medians;
    for (auto [label, runs] : m_runs) {
      const auto middle = runs.begin() + std::ptrdiff_t(runs.size() / 2);
      std::nth_element(runs.begin(), middle, runs.end());
      double median = *middle;
      if (runs.size() % 2 == 0) median = (median + *std::max_element(runs.begin(), middle)) / 2;
      medians[label] = median;
    }
    return medians;
  }

 private:
  std::map<std::string, std::vector<double>> m_runs;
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

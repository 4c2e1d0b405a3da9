// A memory-bound load to run on other cores beside a benchmark, so that a
// ratio is also taken where the benchmark's data meet a busy memory and a
// last-level cache that other work keeps emptying, as on a machine with
// small caches (bench/README.md). It streams over two arrays larger than
// any last-level cache, reading one and writing the other, and stops by
// itself when its time is up.
//
//   memory_load [MiB per array, default 256] [seconds, default 300]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  const unsigned long mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  const unsigned long seconds = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 300;
  if (mib == 0 || seconds == 0) {
    std::fprintf(stderr, "usage: memory_load [MiB per array] [seconds]\n");
    return 2;
  }
  constexpr size_t kWordsPerMiB = (size_t{1} << 20) / sizeof(uint64_t);
  std::vector<uint64_t> from(mib * kWordsPerMiB), to(from.size());
  std::iota(from.begin(), from.end(), uint64_t{0});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  uint64_t passes = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (size_t i = 0; i < from.size(); ++i) to[i] = from[i] + 1;
    std::swap(from, to);
    ++passes;
  }
  // What the passes left, printed so that no pass is optimised away.
  std::printf("%llu passes, %llu\n", static_cast<unsigned long long>(passes),
              static_cast<unsigned long long>(from[from.size() / 2]));
  return 0;
}

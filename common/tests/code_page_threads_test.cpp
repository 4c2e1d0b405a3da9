// Each thread converts with descriptors of its own: threads converting at
// once, some ending while others go on, all get their own texts back.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "geo_string.h"

namespace {

// "巡检" in GBK, then the thread's number, so every thread's text differs.
std::string GbkTextOf(int thread) {
  return std::string("\xD1\xB2\xBC\xEC") + std::to_string(thread);
}

}  // namespace

TEST(CodePageThreads, ConcurrentConversionsKeepTheirOwnTexts) {
  constexpr int THREADS = 8;
  std::vector<int> failures(THREADS, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([t, &failures] {
      const std::string gbk = GbkTextOf(t);
      const std::wstring wide = L"巡检" + std::to_wstring(t);
      // Threads with few rounds end, and close their descriptors, while
      // the others still convert.
      const int rounds = 200 * (t + 1);
      for (int i = 0; i < rounds; ++i) {
        const Geo_string text(gbk);
        if (std::wstring(text.c_str()) != wide || text.toMultiByte() != gbk) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < THREADS; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

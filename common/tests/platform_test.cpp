// Platform names, the byte buffer and the stopwatch.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "geo_buffer.h"
#include "geo_platform.h"
#include "geo_stopwatch.h"

TEST(GeoPlatform, Names) {
  struct Case {
    std::uint32_t code;
    const wchar_t* name;
  } cases[] = {{0, L"unknown"},     {1, L"WIN32"},    {3, L"WINCE"},           {5, L"LINUX64"},
               {9, L"DIGITALUNIX"}, {10, L"unknown"}, {0xFFFFFFFF, L"unknown"}};
  for (const auto& c : cases) EXPECT_STREQ(Geo_PlatformName(c.code), c.name);
  EXPECT_STREQ(Geo_CurrentPlatformName(), L"LINUX64");
}

TEST(GeoBuffer, GrowsAndShrinksBack) {
  Geo_Buffer<2048> buffer;
  EXPECT_EQ(buffer.used, 0);
  EXPECT_EQ(buffer.bytes, std::vector<unsigned char>(2048, 0));
  EXPECT_NE(buffer.data(), nullptr);

  std::vector<unsigned char> big(3000, 0xAB);
  EXPECT_TRUE(buffer.append(big.data(), 3000));
  EXPECT_EQ(buffer.bytes.size(), 3000u);
  EXPECT_EQ(buffer.used, 3000);
  buffer.reset();
  EXPECT_EQ(buffer.bytes, std::vector<unsigned char>(2048, 0));
  EXPECT_EQ(buffer.used, 0);

  std::vector<unsigned char> first(1500, 1), second(1500, 2);
  EXPECT_TRUE(buffer.append(first.data(), 1500));
  EXPECT_TRUE(buffer.append(second.data(), 1500));
  EXPECT_EQ(buffer.bytes.size(), 3000u);
  EXPECT_EQ(buffer.bytes[1499], 1);
  EXPECT_EQ(buffer.bytes[1500], 2);

  EXPECT_FALSE(buffer.append(first.data(), 0));
  EXPECT_EQ(buffer.used, 3000);
  EXPECT_TRUE(buffer.assign(big.data(), 10));
  EXPECT_EQ(buffer.used, 10);
  EXPECT_EQ(buffer.bytes.size(), 3000u);  // assign keeps the size
  EXPECT_EQ(buffer.bytes[10], 1);
  buffer.clear();
  EXPECT_EQ(buffer.used, 10);  // clear leaves `used`
  EXPECT_EQ(buffer.bytes.size(), 2048u);
  EXPECT_FALSE(buffer.assign(big.data(), 0));
  EXPECT_EQ(buffer.used, 0);
  EXPECT_EQ(buffer.bytes, std::vector<unsigned char>(2048, 0));
  // Grown first: the arguments of one comparison may be read in any order.
  const unsigned char* grown = buffer.ensureSize(4096);
  EXPECT_EQ(grown, buffer.bytes.data());
  EXPECT_EQ(buffer.bytes.size(), 4096u);

  Geo_Buffer<16> copy;
  copy.append("abc", 3);
  const Geo_Buffer<16> other(copy);
  EXPECT_EQ(other.used, 3);
  EXPECT_EQ(other.bytes, copy.bytes);
}

// A count that would pass the 32-bit `used` is refused, not wrapped.
TEST(GeoBuffer, OverlongAppendThrows) {
  Geo_Buffer<8> buffer;
  buffer.used = INT32_MAX - 2;  // as if that much were held
  const unsigned char four[4] = {};
  EXPECT_THROW(buffer.append(four, 4), Geo_Runtime_Exception);
  EXPECT_EQ(buffer.used, INT32_MAX - 2);
}

// Each interval lies between what the test measured on the same clock
// inside and around its marks, however long the machine kept it waiting.
TEST(GeoStopwatch, MeasuresBetweenMarks) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  auto before = Clock::now();
  Geo_Stopwatch watch;
  auto started = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto marking = Clock::now();
  watch.mark(1);
  auto marked = Clock::now();
  EXPECT_GE(watch.elapsed(0, 1), seconds(marking - started));
  EXPECT_LE(watch.elapsed(0, 1), seconds(marked - before));
  EXPECT_EQ(watch.elapsed(0, 2), 0.0);

  before = Clock::now();
  watch.reset();
  EXPECT_EQ(watch.elapsed(0, 1), 0.0);
  watch.mark(1);
  marked = Clock::now();
  EXPECT_GE(watch.elapsed(0, 1), 0.0);
  EXPECT_LE(watch.elapsed(0, 1), seconds(marked - before));
}

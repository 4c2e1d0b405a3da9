// Tick count, FILETIME conversion, the debug-output sink and the
// input-pending probe.
#include "gdi/input_probe.h"
#include "gdi/system_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Within the milliseconds the test measured around it on the same clock
// (one more for the cut to whole milliseconds), however long it waited.
TEST(TickCount, AdvancesInMilliseconds) {
  const auto before = std::chrono::steady_clock::now();
  DWORD start = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  DWORD elapsed = GetTickCount() - start;  // unsigned difference survives the wrap
  const auto around = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - before);
  EXPECT_GE(elapsed, 30u);
  EXPECT_LE(elapsed, DWORD(around.count()) + 1);
}

struct FileTimeCase {
  int64_t unix100ns;
  uint64_t fileTime;
};

TEST(FileTime, ConvertsBothWays) {
  const FileTimeCase cases[] = {
      {0, 116444736000000000ULL},
      {-116444736000000000LL, 0},  // 1601-01-01
      {12345678901234567LL, 128790414901234567ULL},
      {16094592000000000LL, 132539328000000000ULL},  // 2021-01-01
  };
  for (const FileTimeCase& c : cases) {
    FILETIME ft{};
    ASSERT_TRUE(UnixTimeToFileTime(c.unix100ns, &ft));
    EXPECT_EQ((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, c.fileTime);
    EXPECT_EQ(FileTimeToUnixTime(&ft), c.unix100ns);
  }
  FILETIME ft{};
  EXPECT_FALSE(UnixTimeToFileTime(-116444736000000001LL, &ft));
  GetSystemTimeAsFileTime(&ft);
  EXPECT_GT(FileTimeToUnixTime(&ft), 16094592000000000LL);
}

TEST(DebugOutput, TheSinkReceivesTheText) {
  std::vector<std::wstring> got;
  SetDebugOutputSink([](const wchar_t* t,
                        void* ctx) { static_cast<std::vector<std::wstring>*>(ctx)->push_back(t); },
                     &got);
  OutputDebugString(L"draw pass cancelled\n");
  OutputDebugStringW(L"图层 2");
  OutputDebugStringW(nullptr);
  SetDebugOutputSink(nullptr, nullptr);
  EXPECT_EQ(got, (std::vector<std::wstring>{L"draw pass cancelled\n", L"图层 2"}));
}

class FakeProbe : public ITF_InputProbe {
 public:
  BOOL pending = FALSE;
  BOOL InputPending() override { return pending; }
};

TEST(InputProbe, AnswersPerThread) {
  EXPECT_FALSE(IsInputPending());
  FakeProbe probe;
  EXPECT_EQ(SetThreadInputProbe(&probe), nullptr);
  EXPECT_FALSE(IsInputPending());
  probe.pending = TRUE;
  EXPECT_TRUE(IsInputPending());
  BOOL other = TRUE;
  std::thread([&] { other = IsInputPending(); }).join();
  EXPECT_FALSE(other);  // another thread has no probe of its own
  EXPECT_EQ(SetThreadInputProbe(nullptr), &probe);
  EXPECT_FALSE(IsInputPending());
}

}  // namespace

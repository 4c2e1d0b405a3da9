// The process's one debug sink: texts reach it whole, the listening flag
// follows it, and without it texts go to standard error as UTF-8.
#include "platform_debug.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

void Collect(const wchar_t* text, void* context) {
  static_cast<std::vector<std::wstring>*>(context)->push_back(text);
}

TEST(DebugOutput, TheSinkReceivesEachTextAndListeningFollowsIt) {
  std::vector<std::wstring> got;
  EXPECT_FALSE(DebugOutputListening());
  SetDebugOutputSink(Collect, &got);
  EXPECT_TRUE(DebugOutputListening());
  OutputDebugString(L"draw pass cancelled\n");
  OutputDebugStringW(L"图层 2");
  OutputDebugStringW(nullptr);
  OutputDebugStringW(L"");
  SetDebugOutputSink(nullptr, &got);
  EXPECT_FALSE(DebugOutputListening());
  EXPECT_EQ(got, (std::vector<std::wstring>{L"draw pass cancelled\n", L"图层 2", L""}));
}

TEST(DebugOutput, WithoutASinkTextGoesToStandardErrorAsUtf8) {
  struct Case {
    const wchar_t* text;
    std::string bytes;
  } cases[] = {
      {L"QUERY_TIME = 0.000100\n", "QUERY_TIME = 0.000100\n"},
      {L"找到_______id = 5\n", "\xe6\x89\xbe\xe5\x88\xb0_______id = 5\n"},
      {L"\U0001F5FA map", "\xf0\x9f\x97\xba map"},
      // A lone surrogate has no UTF-8 form: what precedes it is written.
      {L"ab\xD800"
       L"cd",
       "ab"},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    OutputDebugStringW(c.text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.bytes);
  }
}

TEST(DebugOutput, TextsFromManyThreadsArriveWhole) {
  constexpr int kThreads = 4, kTexts = 500;
  std::vector<std::wstring> got;  // the sink runs under the layer's lock
  SetDebugOutputSink(Collect, &got);
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      const std::wstring text = L"writer " + std::to_wstring(t) + L" line\n";
      for (int i = 0; i < kTexts; ++i) OutputDebugStringW(text.c_str());
    });
  for (std::thread& w : writers) w.join();
  SetDebugOutputSink(nullptr, nullptr);
  ASSERT_EQ(got.size(), size_t(kThreads) * kTexts);
  std::vector<int> perWriter(kThreads);
  for (const std::wstring& text : got) {
    ASSERT_EQ(text.size(), 14u);
    ++perWriter[text[7] - L'0'];
  }
  EXPECT_EQ(perWriter, std::vector<int>(kThreads, kTexts));
}

}  // namespace

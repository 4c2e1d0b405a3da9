// The message-box hook of code without a user interface: recording while
// no hook is installed (from many threads at once), and handing boxes to
// an installed hook.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "geo_message_box.h"

namespace {

// The hook and the list of recorded boxes outlive a single test, so each test starts with an empty
// list, and TearDown takes out a hook that a failed test may have left installed.
class MessageBoxHookTest : public ::testing::Test {
 protected:
  void SetUp() override { Geo_ClearRecordedMessages(); }
  void TearDown() override {
    Geo_SetMessageBoxHook(nullptr);
    Geo_ClearRecordedMessages();
  }
};

// The fixture does not empty this list, so a test that installs AnswerNo clears it first. It has
// no lock: the test with many threads runs without the hook.
std::vector<Geo_MessageBoxRecord> g_hooked;

int AnswerNo(const wchar_t* text, const wchar_t* caption, unsigned int type) {
  // A null caption is stored as "(null)", which keeps it apart from an empty one; a wide string
  // cannot be built from a null pointer.
  g_hooked.push_back({text, caption ? caption : L"(null)", type});
  // Boxes without a hook are answered IDOK, so IDNO proves that the answer came from here.
  return IDNO;
}

TEST_F(MessageBoxHookTest, WithoutHookRecordsTheBoxAndAnswersOk) {
  EXPECT_EQ(Geo_MessageBox(L"初始化数据存储失败！", L"Ombrix", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(
      Geo_MessageBox(L"您真的要退出程序？", nullptr, MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST),
      IDOK);
  EXPECT_EQ(Geo_MessageBox(nullptr, nullptr, MB_OK), IDOK);

  const auto records = Geo_RecordedMessages();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].text, L"初始化数据存储失败！");
  EXPECT_EQ(records[0].caption, L"Ombrix");
  EXPECT_EQ(records[0].type, 0x10u);
  EXPECT_EQ(records[1].text, L"您真的要退出程序？");
  EXPECT_EQ(records[1].caption, L"");
  // MB_YESNO is 0x4, MB_ICONINFORMATION 0x40 and MB_TOPMOST 0x40000, together 0x40044.
  EXPECT_EQ(records[1].type, 0x40044u);
  EXPECT_EQ(records[2].text, L"");

  Geo_ClearRecordedMessages();
  EXPECT_TRUE(Geo_RecordedMessages().empty());
}

TEST_F(MessageBoxHookTest, InstalledHookShowsAndAnswersAndIsReplacedInTurn) {
  g_hooked.clear();
  EXPECT_EQ(Geo_SetMessageBoxHook(AnswerNo), nullptr);
  EXPECT_EQ(Geo_MessageBox(L"删除失败！", nullptr, MB_YESNO), IDNO);
  ASSERT_EQ(g_hooked.size(), 1u);
  EXPECT_EQ(g_hooked[0].text, L"删除失败！");
  EXPECT_EQ(g_hooked[0].caption, L"(null)");
  EXPECT_EQ(g_hooked[0].type, MB_YESNO);
  // A box handed to the hook is not recorded as well.
  EXPECT_TRUE(Geo_RecordedMessages().empty());

  EXPECT_EQ(Geo_SetMessageBoxHook(nullptr), AnswerNo);
  EXPECT_EQ(Geo_MessageBox(L"back to the record", nullptr, MB_OK), IDOK);
  EXPECT_EQ(g_hooked.size(), 1u);
  EXPECT_EQ(Geo_RecordedMessages().size(), 1u);
}

TEST_F(MessageBoxHookTest, BoxesFromManyThreadsAreAllRecordedInEachThreadsOrder) {
  constexpr int kThreads = 8;
  constexpr int kBoxes = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kBoxes; ++i) {
        const std::wstring text = std::to_wstring(t) + L":" + std::to_wstring(i);
        Geo_MessageBox(text.c_str(), nullptr, MB_OK);
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }

  const auto records = Geo_RecordedMessages();
  ASSERT_EQ(records.size(), std::size_t(kThreads * kBoxes));
  // next[t] is the box number due from thread t. Threads may interleave freely, but "3:17" must
  // come after "3:16" and before "3:18".
  std::vector<int> next(kThreads, 0);
  for (const auto& record : records) {
    const auto colon = record.text.find(L':');
    const int thread = std::stoi(record.text.substr(0, colon));
    EXPECT_EQ(std::stoi(record.text.substr(colon + 1)), next[thread]++);
  }
}

}  // namespace

// Timers by the program's ids: fired at once through the test call, and by
// real Qt timers where the mapping from Qt's timers to the ids is the point.
#include "win/timers.h"
#include "recording_window.h"
#include "win/testing/fire_timer.h"
#include "win/window_messages.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

long Firings(const MessageLog& log, UINT_PTR id) {
  return std::count(log.begin(), log.end(), Received{WM_TIMER, id, 0, true});
}

// Runs the event loop until `done`. The deadline only keeps a broken build
// from hanging the run; nothing here is measured.
template <class Done>
void RunUntil(Done done) {
  const QDeadlineTimer guard(60000);
  while (!done() && !guard.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  ASSERT_TRUE(done());
}

class Timers : public ::testing::Test {
 protected:
  MessageLog m_log;
  RecordingWindow m_window{m_log};
  const HWND m_handle = m_window.GetSafeHwnd();
};

TEST_F(Timers, FireWithTheirIdsUntilKilled) {
  EXPECT_EQ(SetTimer(m_handle, 1, 60000, nullptr), 1u);
  EXPECT_EQ(SetTimer(m_handle, 6, 60000, NULL), 6u);
  EXPECT_EQ(FireTimerForTest(m_handle, 6), 1);
  EXPECT_EQ(FireTimerForTest(m_handle, 1), 1);
  EXPECT_EQ(KillTimer(m_handle, 1), 1);
  EXPECT_EQ(KillTimer(m_handle, 1), 0);
  EXPECT_EQ(FireTimerForTest(m_handle, 1), 0);
  EXPECT_EQ(FireTimerForTest(m_handle, 6), 1);
  EXPECT_EQ(m_log,
            (MessageLog{{WM_TIMER, 6, 0, true}, {WM_TIMER, 1, 0, true}, {WM_TIMER, 6, 0, true}}));
}

TEST_F(Timers, QtTimersDeliverTheProgramIds) {
  ASSERT_EQ(SetTimer(m_handle, 1, 1, nullptr), 1u);
  ASSERT_EQ(SetTimer(m_handle, 6, 1, nullptr), 6u);
  // Setting a running timer again restarts it: one kill still stops it.
  ASSERT_EQ(SetTimer(m_handle, 1, 1, nullptr), 1u);
  RunUntil([&] { return Firings(m_log, 1) > 0 && Firings(m_log, 6) > 0; });

  ASSERT_EQ(KillTimer(m_handle, 1), 1);
  m_log.clear();
  RunUntil([&] { return Firings(m_log, 6) >= 3; });
  EXPECT_EQ(Firings(m_log, 1), 0);
  EXPECT_EQ(m_log.size(), size_t(Firings(m_log, 6)));
}

TEST_F(Timers, EndWithTheirWindow) {
  MessageLog goneLog;
  auto gone = std::make_unique<RecordingWindow>(goneLog);
  const WindowHandleRef goneHandle = gone->GetSafeHwnd();
  ASSERT_EQ(SetTimer(goneHandle, 6, 1, nullptr), 6u);
  gone.reset();

  for (HWND window : {HWND(nullptr), goneHandle.Get()}) {
    EXPECT_EQ(SetTimer(window, 1, 1, nullptr), 0u);
    EXPECT_EQ(KillTimer(window, 6), 0);
    EXPECT_EQ(FireTimerForTest(window, 6), 0);
  }

  ASSERT_EQ(SetTimer(m_handle, 1, 1, nullptr), 1u);
  RunUntil([&] { return Firings(m_log, 1) >= 3; });
  EXPECT_TRUE(goneLog.empty());
}

TEST_F(Timers, OnlyTheWindowsThreadSetsThem) {
  ASSERT_EQ(SetTimer(m_handle, 6, 60000, nullptr), 6u);
  UINT_PTR set = 1;
  BOOL killed = 1;
  std::thread other([&] {
    set = SetTimer(m_handle, 1, 1, nullptr);
    killed = KillTimer(m_handle, 6);
  });
  other.join();
  EXPECT_EQ(set, 0u);
  EXPECT_EQ(killed, 0);
  EXPECT_EQ(FireTimerForTest(m_handle, 1), 0);
  EXPECT_EQ(FireTimerForTest(m_handle, 6), 1);
}

}  // namespace

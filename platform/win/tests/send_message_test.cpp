// A sent message is handled at once, ahead of what is posted, and only from
// the window's own thread.
#include "recording_window.h"
#include "win/window_messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

TEST(SendMessage, CallsTheProcedureAtOnceAndReturnsItsResult) {
  MessageLog log;
  RecordingWindow window(log);
  ASSERT_EQ(PostMessage(window.GetSafeHwnd(), WM_USER, 1, 10), 1);
  EXPECT_EQ(SendMessage(window.GetSafeHwnd(), WM_COMMAND, 2, 20), 21);
  EXPECT_EQ(log, (MessageLog{{WM_COMMAND, 2, 20, true}}));
  DeliverPosted(log);
  EXPECT_EQ(log, (MessageLog{{WM_COMMAND, 2, 20, true}, {WM_USER, 1, 10, true}}));
}

TEST(SendMessage, FromAnotherThreadReachesNothing) {
  MessageLog log;
  RecordingWindow window(log);
  std::optional<LRESULT> result;
  std::thread other([&] { result = SendMessage(window.GetSafeHwnd(), WM_COMMAND, 2, 20); });
  other.join();
  DeliverPosted(log);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace

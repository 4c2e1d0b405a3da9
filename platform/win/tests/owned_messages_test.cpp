// A message that carries an object frees it exactly once: after the
// procedure has read it, when its window ends first, or when it cannot be
// posted.
#include "recording_window.h"
#include "win/window_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

struct Carried {
  int value;
  int* released;  // counts the releases
};

void ReleaseCarried(LPARAM lParam) {
  auto* carried = reinterpret_cast<Carried*>(lParam);
  ++*carried->released;
  delete carried;
}

LPARAM NewCarried(int value, int& released) {
  return reinterpret_cast<LPARAM>(new Carried{value, &released});
}

// Writes down the carried value while it handles the message, and whether
// the object was still there.
class ReadingWindow : public RecordingWindow {
 public:
  ReadingWindow(MessageLog& log, const int& released)
      : RecordingWindow(log), m_released(released) {}
  std::vector<int> values;
  int releasedWhileHandled = -1;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    values.push_back(reinterpret_cast<const Carried*>(lParam)->value);
    releasedWhileHandled = m_released;
    return RecordingWindow::WindowProc(message, wParam, lParam);
  }

 private:
  const int& m_released;
};

TEST(OwnedMessages, TheProcedureReadsTheObjectAndItIsReleasedAfter) {
  MessageLog log;
  int released = 0;
  ReadingWindow window(log, released);
  std::thread poster([&] {
    EXPECT_EQ(PostMessageOwned(window.GetSafeHwnd(), WM_USER, 3, NewCarried(41, released),
                               ReleaseCarried),
              1);
  });
  poster.join();
  EXPECT_EQ(released, 0);
  DeliverPosted(log);
  EXPECT_EQ(window.values, std::vector<int>{41});
  EXPECT_EQ(window.releasedWhileHandled, 0);
  EXPECT_EQ(released, 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].wParam, WPARAM{3});
}

TEST(OwnedMessages, AreReleasedWhenTheyCannotBeHandled) {
  MessageLog log;
  int released = 0;
  auto window = std::make_unique<ReadingWindow>(log, released);
  const WindowHandleRef kept = window->GetSafeHwnd();
  ASSERT_EQ(PostMessageOwned(kept, WM_USER, 0, NewCarried(1, released), ReleaseCarried), 1);
  ASSERT_EQ(PostMessageOwned(kept, WM_USER, 0, NewCarried(2, released), ReleaseCarried), 1);
  window.reset();  // both still queued
  EXPECT_EQ(released, 2);
  EXPECT_EQ(PostMessageOwned(kept, WM_USER, 0, NewCarried(3, released), ReleaseCarried), 0);
  EXPECT_EQ(PostMessageOwned(nullptr, WM_USER, 0, NewCarried(4, released), ReleaseCarried), 0);
  EXPECT_EQ(released, 4);
  DeliverPosted(log);
  EXPECT_TRUE(log.empty());
}

}  // namespace

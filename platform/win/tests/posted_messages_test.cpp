// Posts from many threads reach the window on its own thread, in order per
// thread; posts to a window that is gone are dropped.
#include "recording_window.h"
#include "win/window_messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Full-width values: the high bit of wParam, a negative lParam.
WPARAM WParamOf(int thread, uint64_t n) { return (WPARAM(1) << 63) | (WPARAM(thread) << 32) | n; }
LPARAM LParamOf(int thread, uint64_t n) { return -LPARAM(n) * 64 - thread - 1; }

TEST(PostedMessages, EightThreadsArriveInOrderAndIntact) {
  constexpr int kThreads = 8;
  constexpr uint64_t kEach = 10000;
  MessageLog log;
  RecordingWindow window(log);
  const HWND handle = window.GetSafeHwnd();

  std::atomic<int> finished{0};
  std::atomic<uint64_t> refused{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (uint64_t n = 0; n < kEach; ++n)
        if (!PostMessage(handle, WM_USER + t, WParamOf(t, n), LParamOf(t, n))) ++refused;
      ++finished;
    });
  }
  // Delivery runs while the threads post.
  while (finished < kThreads) QCoreApplication::processEvents();
  for (std::thread& poster : posters) poster.join();
  DeliverPosted(log);

  EXPECT_EQ(refused, 0u);
  ASSERT_EQ(log.size(), kThreads * kEach);
  std::vector<uint64_t> next(kThreads, 0);
  for (const Received& r : log) {
    ASSERT_TRUE(r.onUiThread);
    const int t = int(r.message - WM_USER);
    ASSERT_TRUE(t >= 0 && t < kThreads) << r.message;
    const uint64_t n = next[t]++;
    ASSERT_EQ(r.wParam, WParamOf(t, n));
    ASSERT_EQ(r.lParam, LParamOf(t, n));
  }
}

TEST(PostedMessages, PostsToAWindowDestroyedMeanwhileAreDropped) {
  constexpr int kThreads = 4;
  constexpr int kAfterwards = 100;
  MessageLog log;
  auto window = std::make_unique<RecordingWindow>(log);
  const WindowHandleRef handle = window->GetSafeHwnd();

  std::vector<uint64_t> accepted(kThreads, 0);
  std::vector<int> acceptedAfterwards(kThreads, 0);
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      while (PostMessage(handle, WM_USER + t, accepted[t], 0)) ++accepted[t];
      for (int k = 0; k < kAfterwards; ++k)
        acceptedAfterwards[t] += PostMessage(handle, WM_USER, 0, 0);
    });
  }
  while (log.size() < 100) QCoreApplication::processEvents();
  window.reset();
  const size_t atDestruction = log.size();
  for (std::thread& poster : posters) poster.join();
  DeliverPosted(log);

  EXPECT_EQ(log.size(), atDestruction);
  EXPECT_EQ(IsWindow(handle), 0);
  EXPECT_EQ(acceptedAfterwards, std::vector<int>(kThreads, 0));
  // What arrived is, per thread, a beginning of what was accepted.
  std::vector<uint64_t> next(kThreads, 0);
  for (const Received& r : log) {
    const int t = int(r.message - WM_USER);
    ASSERT_EQ(r.wParam, next[t]++);
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_LE(next[t], accepted[t]);
}

// Ends itself when asked to close, as a dialog deleting itself would.
class SelfClosingWindow final : public RecordingWindow {
 public:
  using RecordingWindow::RecordingWindow;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = RecordingWindow::WindowProc(message, wParam, lParam);
    if (message == WM_CLOSE) delete this;
    return result;
  }
};

TEST(PostedMessages, AWindowMayEndItselfFromItsProcedure) {
  MessageLog log;
  const WindowHandleRef posted = (new SelfClosingWindow(log))->GetSafeHwnd();
  ASSERT_EQ(PostMessage(posted, WM_CLOSE, 0, 0), 1);
  ASSERT_EQ(PostMessage(posted, WM_USER, 1, 0), 1);
  DeliverPosted(log);
  EXPECT_EQ(IsWindow(posted), 0);

  // With no holder, the window's end frees the handle during the call.
  EXPECT_EQ(SendMessage((new SelfClosingWindow(log))->GetSafeHwnd(), WM_CLOSE, 0, 9), 10);

  EXPECT_EQ(log, (MessageLog{{WM_CLOSE, 0, 0, true}, {WM_CLOSE, 0, 9, true}}));
}

// Runs a modal loop of its own while it handles WM_USER, as a message box
// shown from the procedure would.
class ModalWindow final : public RecordingWindow {
 public:
  using RecordingWindow::RecordingWindow;
  size_t DeliveredInside() const { return m_deliveredInside; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = RecordingWindow::WindowProc(message, wParam, lParam);
    if (message == WM_USER) {
      const size_t before = Log().size();
      DeliverPosted(Log());
      m_deliveredInside = Log().size() - before;
    }
    return result;
  }

 private:
  size_t m_deliveredInside = 0;
};

TEST(PostedMessages, AModalLoopInTheProcedureKeepsThemComing) {
  MessageLog log;
  ModalWindow window(log);
  for (UINT message : {WM_USER, WM_USER + 1, WM_USER + 2})
    ASSERT_EQ(PostMessage(window.GetSafeHwnd(), message, 0, 0), 1);
  DeliverPosted(log);
  EXPECT_EQ(window.DeliveredInside(), 2u);
  EXPECT_EQ(log, (MessageLog{
                     {WM_USER, 0, 0, true}, {WM_USER + 1, 0, 0, true}, {WM_USER + 2, 0, 0, true}}));
}

}  // namespace

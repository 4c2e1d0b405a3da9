// The handle without Qt, as the libraries that only post see it: a window of
// plain C++ whose posts queue under its own lock.
#include "win/window_handle.h"
#include "win/window_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

struct Message {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Message&) const = default;
};

class QueueWindow final : public WindowTarget {
 public:
  HWND Handle() const { return m_handle.Get(); }

  std::vector<Message> Posted() {
    std::lock_guard lock(m_lock);
    return m_posted;
  }
  const std::vector<Message>& Sent() const { return m_sent; }

  void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard lock(m_lock);
    m_posted.push_back({message, wParam, lParam});
  }
  // The reply tells the call apart from a refused one, which gives 0.
  LRESULT SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) override {
    m_sent.push_back({message, wParam, lParam});
    return lParam + 1;
  }

 private:
  std::mutex m_lock;
  std::vector<Message> m_posted;  // under m_lock
  std::vector<Message> m_sent;    // the window's thread only
  WindowHandleOwner m_handle{*this};
};

TEST(WindowHandle, PostFromAPlainThreadReachesTheWindow) {
  const std::vector<Message> messages = {
      {NTRIP_MSG_CONNECTED, 0, 0},
      {WM_COLLECT_POSITION, UINTPTR_MAX, INTPTR_MIN},
      {WM_DBCOMBO_SELECT, 7, -1},
  };
  QueueWindow window;
  std::vector<BOOL> results;
  std::thread poster([&, handle = WindowHandleRef(window.Handle())] {
    for (const Message& m : messages)
      results.push_back(PostMessage(handle, m.message, m.wParam, m.lParam));
  });
  poster.join();
  EXPECT_EQ(results, std::vector<BOOL>(messages.size(), 1));
  EXPECT_EQ(window.Posted(), messages);
}

TEST(WindowHandle, NullOrDestroyedWindowTakesNothing) {
  WindowHandleRef destroyed;
  {
    QueueWindow window;
    destroyed = window.Handle();
    ASSERT_EQ(IsWindow(destroyed), 1);
  }
  // The handle outlives its window for as long as a holder keeps it, through
  // copies and moves of the holder.
  WindowHandleRef copy = destroyed;
  destroyed = nullptr;
  WindowHandleRef holder = std::move(copy);
  EXPECT_EQ(copy.Get(), nullptr);

  for (HWND window : {HWND(nullptr), holder.Get()}) {
    EXPECT_EQ(PostMessage(window, WM_USER, 1, 2), 0);
    EXPECT_EQ(SendMessage(window, WM_USER, 1, 2), 0);
    EXPECT_EQ(IsWindow(window), 0);
  }
}

TEST(WindowHandle, SendCallsTheWindowOnlyOnItsOwnThread) {
  QueueWindow window;
  EXPECT_EQ(SendMessage(window.Handle(), WM_COMMAND, 3, 41), 42);
  EXPECT_EQ(window.Sent(), (std::vector<Message>{{WM_COMMAND, 3, 41}}));

  std::optional<LRESULT> fromElsewhere;
  std::thread other([&] { fromElsewhere = SendMessage(window.Handle(), WM_COMMAND, 4, 41); });
  other.join();
  EXPECT_EQ(fromElsewhere, 0);
  EXPECT_EQ(window.Sent().size(), 1u);
  EXPECT_TRUE(window.Posted().empty());
}

}  // namespace

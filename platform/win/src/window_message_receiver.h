#pragma once
// The QObject behind a CWindowMessages on the window's thread: it queues the
// posts from any thread, wakes that thread with one Qt event per message, and
// holds the window's Qt timers under the program's ids.
//
// The messages wait in a queue of our own rather than inside the Qt events:
// one FIFO keeps the posting order, and its lock is the one that hands each
// message from the posting thread to the window's thread.

#include "win/window_handle.h"

#include <QObject>

#include <deque>
#include <map>
#include <mutex>

class CWindowMessages;

class WindowMessageReceiver final : public QObject, public WindowTarget {
 public:
  explicit WindowMessageReceiver(CWindowMessages& window);
  // Releases what the messages still queued carry.
  ~WindowMessageReceiver() override;

  // The receiver of a live window, asked on the window's thread; else null.
  static WindowMessageReceiver* Of(HWND window);

  void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool PostOwnedToWindow(UINT message, WPARAM wParam, LPARAM lParam,
                         MessageRelease release) override;
  LRESULT SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The window's "windowTitle" property, and the nearest object above it
  // that is a window of this kind.
  void SetTextOfWindow(const wchar_t* text) override;
  HWND ParentOfWindow() const override;

  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);

 protected:
  bool event(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // The tests fire a running timer at once (testing/fire_timer.cpp, built
  // for the tests alone).
  friend BOOL FireTimerForTest(HWND window, UINT_PTR id);

  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    MessageRelease release;  // null for a plain message
  };

  void Queue(const Message& message);
  void PostWake();

  CWindowMessages& m_window;
  std::mutex m_queueLock;
  std::deque<Message> m_queue;       // under m_queueLock
  bool m_wakePosted = false;         // one wake event is pending; under m_queueLock
  std::map<UINT_PTR, int> m_timers;  // program id -> Qt timer id
};

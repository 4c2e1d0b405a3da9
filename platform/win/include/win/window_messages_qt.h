#pragma once
// The Qt side of a window: mixed into a QWidget (or any QObject), it gives
// the window its handle and delivers the messages posted to that handle on
// the thread that made the window, one Qt event each, in the order posted,
// through the window's procedure. Its timers (win/timers.h) end with it.
//
// A window that destroys itself from its own procedure does so last: nothing
// of it may be touched after.

#include "win/window_handle.h"

#include <memory>

class WindowMessageReceiver;

class CWindowMessages {
 public:
  CWindowMessages();
  virtual ~CWindowMessages();
  CWindowMessages(const CWindowMessages&) = delete;
  CWindowMessages& operator=(const CWindowMessages&) = delete;

  HWND GetSafeHwnd() const { return m_handle.Get(); }

 protected:
  // Posted and sent messages and timer firings arrive here.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend class WindowMessageReceiver;

  std::unique_ptr<WindowMessageReceiver> m_receiver;
  // Declared after the receiver, so it ends first: once the handle is dead no
  // post reaches the receiver, whose end drops what is still queued.
  WindowHandleOwner m_handle;
};

/*
 * Looks the id up among the receiver's timers, then sends WM_TIMER directly, leaving the Qt timer
 * running.
 */
#include "win/testing/fire_timer.h"

#include "win/window_messages.h"
#include "window_message_receiver.h"

BOOL FireTimerForTest(HWND window, UINT_PTR id) {
  const WindowMessageReceiver* receiver = WindowMessageReceiver::Of(window);
  if (!receiver || !receiver->m_timers.contains(id)) return 0;
  SendMessage(window, WM_TIMER, id, 0);
  return 1;
}

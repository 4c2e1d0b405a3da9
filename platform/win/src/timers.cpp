/*
 * Both calls go through the window's receiver, which is found only on the window's own thread
 * while it lives; otherwise they return 0.
 */
#include "win/timers.h"

#include "window_message_receiver.h"

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, std::nullptr_t) {
  WindowMessageReceiver* receiver = WindowMessageReceiver::Of(window);
  return receiver ? receiver->SetTimer(id, elapseMs) : 0;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  WindowMessageReceiver* receiver = WindowMessageReceiver::Of(window);
  return receiver ? receiver->KillTimer(id) : 0;
}

#include "window_message_receiver.h"

#include "win/window_messages.h"
#include "win/window_messages_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>
#include <QVariant>

#include <algorithm>
#include <chrono>

namespace {

QEvent::Type WakeEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace

WindowMessageReceiver::WindowMessageReceiver(CWindowMessages& window) : m_window(window) {}

WindowMessageReceiver* WindowMessageReceiver::Of(HWND window) {
  return window ? dynamic_cast<WindowMessageReceiver*>(window->TargetOnOwnThread()) : nullptr;
}

WindowMessageReceiver::~WindowMessageReceiver() {
  for (const Message& left : m_queue) {
    if (left.release) left.release(left.lParam);
  }
}

void WindowMessageReceiver::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  Queue({message, wParam, lParam, nullptr});
}

bool WindowMessageReceiver::PostOwnedToWindow(UINT message, WPARAM wParam, LPARAM lParam,
                                              MessageRelease release) {
  Queue({message, wParam, lParam, release});
  return true;
}

void WindowMessageReceiver::Queue(const Message& message) {
  std::lock_guard lock(m_queueLock);
  m_queue.push_back(message);
  if (!m_wakePosted) PostWake();
}

void WindowMessageReceiver::PostWake() {
  m_wakePosted = true;
  QCoreApplication::postEvent(this, new QEvent(WakeEventType()));
}

bool WindowMessageReceiver::event(QEvent* event) {
  bool wake = false;
  {
    // A wake event was made by the posting thread under this lock; Qt's
    // queue hands it over through locks the thread checker cannot see.
    std::lock_guard lock(m_queueLock);
    wake = event->type() == WakeEventType();
  }
  if (!wake) return QObject::event(event);
  Message next;
  {
    std::lock_guard lock(m_queueLock);
    next = m_queue.front();
    m_queue.pop_front();
    // The wake for the next message goes out before this one is delivered,
    // so a modal loop run by the procedure keeps the messages coming.
    if (m_queue.empty())
      m_wakePosted = false;
    else
      PostWake();
  }
  m_window.WindowProc(next.message, next.wParam, next.lParam);
  // Only the copy is touched: the procedure may have ended the window.
  if (next.release) next.release(next.lParam);
  return true;
}

LRESULT WindowMessageReceiver::SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_window.WindowProc(message, wParam, lParam);
}

void WindowMessageReceiver::SetTextOfWindow(const wchar_t* text) {
  // Through the property, as this part knows no widgets; a widget's
  // property is its title.
  if (auto* object = dynamic_cast<QObject*>(&m_window))
    object->setProperty("windowTitle", QString::fromWCharArray(text));
}

HWND WindowMessageReceiver::ParentOfWindow() const {
  const auto* object = dynamic_cast<const QObject*>(&m_window);
  for (QObject* up = object ? object->parent() : nullptr; up; up = up->parent()) {
    if (auto* window = dynamic_cast<CWindowMessages*>(up)) return window->GetSafeHwnd();
  }
  return nullptr;
}

UINT_PTR WindowMessageReceiver::SetTimer(UINT_PTR id, UINT elapseMs) {
  if (id == 0) return 0;
  KillTimer(id);
  const int timer = startTimer(std::chrono::milliseconds(elapseMs));
  if (timer == 0) return 0;
  m_timers[id] = timer;
  return id;
}

BOOL WindowMessageReceiver::KillTimer(UINT_PTR id) {
  auto found = m_timers.find(id);
  if (found == m_timers.end()) return 0;
  killTimer(found->second);
  m_timers.erase(found);
  return 1;
}

void WindowMessageReceiver::timerEvent(QTimerEvent* event) {
  auto found = std::find_if(m_timers.begin(), m_timers.end(),
                            [&](const auto& timer) { return timer.second == event->timerId(); });
  if (found != m_timers.end()) m_window.WindowProc(WM_TIMER, found->first, 0);
}

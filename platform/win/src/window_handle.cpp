/*
 * Keeps a counted handle that can outlive its window: the owner holds the first reference and each
 * WindowHandleRef adds one. Posts from any thread call the target under the handle's lock.
 * Sending, text and parent requests reach it only on the thread that made the handle, and give 0
 * or null elsewhere.
 */
#include "win/window_handle.h"

#include <utility>

WindowHandle::WindowHandle(WindowTarget& target)
    : m_target(&target), m_ownThread(std::this_thread::get_id()) {}

void WindowHandle::AddRef() { m_references.fetch_add(1, std::memory_order_relaxed); }

void WindowHandle::Release() {
  if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void WindowHandle::MarkDead() {
  std::lock_guard lock(m_lock);
  m_target = nullptr;
}

WindowTarget* WindowHandle::TargetOnOwnThread() const {
  // The pointer is used after the lock is dropped, so it stays good only if the window ends on
  // this same thread.
  if (std::this_thread::get_id() != m_ownThread) return nullptr;
  std::lock_guard lock(m_lock);
  return m_target;
}

WindowHandleRef::WindowHandleRef(HWND handle) : m_handle(handle) {
  if (m_handle) m_handle->AddRef();
}

WindowHandleRef::WindowHandleRef(const WindowHandleRef& other) : WindowHandleRef(other.m_handle) {}

WindowHandleRef::WindowHandleRef(WindowHandleRef&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)) {}

WindowHandleRef& WindowHandleRef::operator=(WindowHandleRef other) noexcept {
  // The by-value parameter takes the old handle and releases it on return, which also makes
  // self-assignment harmless.
  std::swap(m_handle, other.m_handle);
  return *this;
}

WindowHandleRef::~WindowHandleRef() {
  if (m_handle) m_handle->Release();
}

WindowHandleOwner::WindowHandleOwner(WindowTarget& target) : m_handle(new WindowHandle(target)) {}

WindowHandleOwner::~WindowHandleOwner() {
  // Marked dead before the release, as other holders may keep the handle and must find no target
  // in it.
  m_handle->MarkDead();
  m_handle->Release();
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return 0;
  // Held through the call, so MarkDead waits for a post under way and the target cannot end in the
  // middle of it.
  std::lock_guard lock(window->m_lock);
  if (!window->m_target) return 0;
  window->m_target->PostToWindow(message, wParam, lParam);
  return 1;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowTarget* target = window ? window->TargetOnOwnThread() : nullptr;
  // Nothing of the handle is touched after the call: the procedure may end
  // its window, and with it the last reference.
  return target ? target->SendToWindow(message, wParam, lParam) : 0;
}

BOOL IsWindow(HWND window) {
  if (!window) return 0;
  std::lock_guard lock(window->m_lock);
  return window->m_target ? 1 : 0;
}

BOOL SetWindowText(HWND window, const wchar_t* text) {
  WindowTarget* target = window ? window->TargetOnOwnThread() : nullptr;
  if (!target) return 0;
  target->SetTextOfWindow(text ? text : L"");
  return 1;
}

HWND GetParent(HWND window) {
  WindowTarget* target = window ? window->TargetOnOwnThread() : nullptr;
  return target ? target->ParentOfWindow() : nullptr;
}

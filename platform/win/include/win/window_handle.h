#pragma once
// Window handles and the messages posted and sent to them, without Qt: the
// libraries that only post (the GNSS settings, the NTRIP client) link this
// part alone, and the main program's windows give it their Qt side.
//
// A handle is a small reference-counted object that outlives its window. It
// carries its own lock and liveness, because a library that links its own
// copy of this code may still hold the handle after the window is gone: a
// post then finds the handle dead and is dropped. The window holds one
// reference (WindowHandleOwner); anyone who keeps an HWND past a call holds
// another (WindowHandleRef). A plain HWND copy owns nothing.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// The same types as the drawing layer's gdi/gdi_types.h: a unit may include
// both, and a mismatch would not compile there.
typedef int32_t BOOL;
typedef uint32_t DWORD;
typedef uint32_t UINT;

typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;

class WindowHandle;

// What a window does with the messages that reach its handle.
class WindowTarget {
 public:
  // Called from any thread under the handle's lock: queue the message for the
  // window's thread and return, without waiting on that thread or calling
  // back into the handle.
  virtual void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Called on the window's own thread, with no lock held.
  virtual LRESULT SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Called on the window's own thread: its text, and the nearest window it
  // sits in (null for none). A target without a text or a parent keeps the
  // defaults.
  virtual void SetTextOfWindow(const wchar_t* text) { (void)text; }
  virtual WindowHandle* ParentOfWindow() const { return nullptr; }

 protected:
  ~WindowTarget() = default;
};

// The handle object, used through the calls below (PostMessage, SendMessage,
// IsWindow) and kept by holders through WindowHandleRef.
class WindowHandle {
 public:
  WindowHandle(const WindowHandle&) = delete;
  WindowHandle& operator=(const WindowHandle&) = delete;

  // The target of a live window, asked on the window's own thread; null
  // otherwise. The Qt side finds its window's timers through it.
  WindowTarget* TargetOnOwnThread() const;

 private:
  friend class WindowHandleOwner;
  friend class WindowHandleRef;
  friend BOOL PostMessage(WindowHandle*, UINT, WPARAM, LPARAM);
  friend BOOL IsWindow(WindowHandle*);

  explicit WindowHandle(WindowTarget& target);
  ~WindowHandle() = default;  // only the last reference ends it
  void AddRef();
  void Release();
  void MarkDead();

  mutable std::mutex m_lock;          // orders posts against the window's end
  WindowTarget* m_target;             // null once the window is destroyed
  std::atomic<int> m_references{1};   // the window's own, then the holders'
  const std::thread::id m_ownThread;  // the thread that made the window
};

typedef WindowHandle* HWND;

// A holder's reference: the handle stays valid memory while one exists, and
// reads as the HWND it holds, so a member HWND can become one unchanged.
class WindowHandleRef {
 public:
  WindowHandleRef() = default;
  WindowHandleRef(HWND handle);  // takes a reference; null is fine
  WindowHandleRef(const WindowHandleRef& other);
  WindowHandleRef(WindowHandleRef&& other) noexcept;
  WindowHandleRef& operator=(WindowHandleRef other) noexcept;
  ~WindowHandleRef();

  HWND Get() const { return m_handle; }
  operator HWND() const { return m_handle; }

 private:
  HWND m_handle = nullptr;
};

// The window's own reference, made with the window. Its end marks the handle
// dead under the handle's lock, so a post racing with it is either queued
// before the end or dropped.
class WindowHandleOwner {
 public:
  explicit WindowHandleOwner(WindowTarget& target);
  ~WindowHandleOwner();
  WindowHandleOwner(const WindowHandleOwner&) = delete;
  WindowHandleOwner& operator=(const WindowHandleOwner&) = delete;

  HWND Get() const { return m_handle; }

 private:
  HWND m_handle;
};

// Thread-safe from any thread. 0 for a null or destroyed window (the post is
// dropped), else 1.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Synchronous: calls the window's procedure and returns its result. Only on
// the window's own thread; from any other thread it is a programming error
// and returns 0 without reaching the window. 0 as well for a null or
// destroyed window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND window);
// On the window's own thread only, like SendMessage: the window's text
// (FALSE elsewhere, or for a null or destroyed window), and the window it
// sits in (null then, or when it has none).
BOOL SetWindowText(HWND window, const wchar_t* text);
HWND GetParent(HWND window);

#pragma once
// The hourglass while a command works: shown from construction to
// destruction. Guards nest; the arrow returns when the last one goes.
// UI thread.

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

  static bool IsShown();
};

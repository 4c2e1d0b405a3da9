#pragma once
// A button's command-state request: the bar asks a handler about one
// command, the handler enables or disables it, and the bar shows what was
// decided. A request nobody answers leaves the button disabled.

#include "gdi/gdi_types.h"

class CCmdUI {
 public:
  explicit CCmdUI(UINT id) : m_nID(id) {}
  void Enable(BOOL on = TRUE) { m_enabled = on != FALSE; }
  bool IsEnabled() const { return m_enabled; }

  const UINT m_nID;

 private:
  bool m_enabled = false;
};

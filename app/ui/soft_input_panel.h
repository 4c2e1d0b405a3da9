#pragma once
// The soft input panel, the handheld's on-screen keyboard. Dialogs that
// take typed text raise it while they are open; on the desktop the
// platform's input method is asked to follow, where it has a panel.
// UI thread.

#include "gdi/gdi_types.h"

constexpr DWORD SIPF_OFF = 0x0;
constexpr DWORD SIPF_ON = 0x1;

// Raises the panel when SIPF_ON is set in `flags`, else lowers it. TRUE.
BOOL SipShowIM(DWORD flags);
bool SipIsShown();

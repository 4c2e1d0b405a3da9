/*
 * Turns a window timer into page refreshes: each tick of this page's timer is consumed with a
 * Refresh, other messages go to CPageDlg.
 */
#include "satellite/sat_page.h"

#include "win/timers.h"
#include "win/window_messages.h"

void CSatPage::StartRefresh() { SetTimer(GetSafeHwnd(), kRefreshTimer, kRefreshMs, nullptr); }

void CSatPage::StopRefresh() { KillTimer(GetSafeHwnd(), kRefreshTimer); }

LRESULT CSatPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kRefreshTimer) {
    Refresh();
    return 0;
  }
  return CPageDlg::WindowProc(message, wParam, lParam);
}

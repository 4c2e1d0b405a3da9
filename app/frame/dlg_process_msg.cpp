/*
 * Puts a line of text on a coloured pane and counts timer ticks in WindowProc until the time given
 * to ShowMessage has run out, then hides the window for reuse.
 */
#include "frame/dlg_process_msg.h"

#include "ui/rgba_color_ctrl.h"
#include "win/timers.h"
#include "win/window_messages.h"

CDlgProcessMsg::CDlgProcessMsg(QWidget* parent)
    : CNonFSDialog(kTemplateId, parent), m_pane(new CRgbaColorCtrl) {
  SetTemplateSize(150, 30);
  PlaceControl(m_pane, kPaneId, QRect(2, 2, 146, 26));
}

void CDlgProcessMsg::ShowMessage(const std::wstring& text, DWORD durationMs) {
  m_text = text;
  m_pane->SetText(text);
  m_pane->update();
  show();
  m_elapsedMs = 0;
  m_durationMs = durationMs;
  // Reusing the timer id restarts a running timer, so the new message gets a whole first tick.
  SetTimer(GetSafeHwnd(), kTickTimer, kTickMs, nullptr);
}

BOOL CDlgProcessMsg::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  m_pane->SetColor(200, 109, 100, 200);
  m_pane->SetText(m_text);
  return TRUE;
}

void CDlgProcessMsg::OnOK() {
  hide();
  CNonFSDialog::OnOK();
}

LRESULT CDlgProcessMsg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTickTimer) {
    m_elapsedMs += kTickMs;
    // Ticks add 1000, so 2500 ends at the third tick and 0 at the first.
    if (m_elapsedMs >= m_durationMs) {
      KillTimer(GetSafeHwnd(), kTickTimer);
      m_elapsedMs = 0;
      hide();
    }
  }
  return CNonFSDialog::WindowProc(message, wParam, lParam);
}

void CDlgProcessMsg::closeEvent(QCloseEvent* event) {
  hide();
  CNonFSDialog::closeEvent(event);
}

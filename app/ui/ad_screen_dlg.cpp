/*
 * Hands construction and start-up to CDialog and adds no step.
 */
#include "ui/ad_screen_dlg.h"

CAdScreenDlg::CAdScreenDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

BOOL CAdScreenDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

#pragma once
// The base of the full-screen dialogs (feature, ledger, layer, coordinate-
// system, task and settings pages): shown the way the device shows a
// dialog by default, covering the screen.

#include "ui/dialog.h"

class CAdScreenDlg : public CDialog {
 public:
  CAdScreenDlg(UINT templateId, QWidget* parent);

  BOOL OnInitDialog() override;
};

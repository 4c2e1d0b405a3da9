#pragma once
// The two dialogs of the network working mode's first screen, the login
// (473) and the task and project chooser (550), in their least form: a
// titled page that the user closes. While one exists its process-wide
// pointer designates it, so that the main frame can hand it the server's
// answers. The program runs them by template id (dialog_registry.h).

#include "ad_screen_dlg.h"

class CDlgLogin : public CAdScreenDlg {
 public:
  static constexpr UINT kTemplateId = 473;
  explicit CDlgLogin(QWidget* parent);
  ~CDlgLogin() override;
};

class CDlgChoseProj : public CAdScreenDlg {
 public:
  static constexpr UINT kTemplateId = 550;
  explicit CDlgChoseProj(QWidget* parent);
  ~CDlgChoseProj() override;
};

extern CDlgLogin* g_pLoginDlg;
extern CDlgChoseProj* g_pChoseProjDlg;

// Registers both factories.
void RegisterTaskDialogs();

#pragma once
// The two dialogs of the network working mode's first screen, the login
// (473, dlg_login.h) and the task and project chooser (550). The chooser,
// for now in its least form, is a titled page that the user closes and
// keeps the names of the last task list. While one exists its process-wide
// pointer (network_dialogs.h) designates it. The program runs them by
// template id (dialog_registry.h).

#include <vector>

#include "ad_screen_dlg.h"
#include "dlg_login.h"
#include "network_dialogs.h"

class CDlgChoseProj : public CAdScreenDlg, public IChoseProjDlg {
 public:
  static constexpr UINT kTemplateId = 550;
  explicit CDlgChoseProj(QWidget* parent);
  ~CDlgChoseProj() override;

  void OnTaskListReceived(const Comm_TQueryAck_Group& tasks) override;
  const std::vector<Geo_string>& GetTaskNames() const { return m_taskNames; }

 private:
  std::vector<Geo_string> m_taskNames;  // of the last list, in its order
};

// Registers both factories.
void RegisterTaskDialogs();

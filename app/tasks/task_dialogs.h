#pragma once
// The two dialogs of the network working mode's first screen, the login
// (473) and the task and project chooser (550), in their least form: a
// titled page that the user closes. The login page shows the status line
// and the progress the main frame gives it; the chooser keeps the names of
// the last task list. While one exists its process-wide pointer
// (network_dialogs.h) designates it. The program runs them by template id
// (dialog_registry.h).

#include <vector>

#include "ad_screen_dlg.h"
#include "network_dialogs.h"

class QLabel;
class QProgressBar;

class CDlgLogin : public CAdScreenDlg, public ILoginDlg {
 public:
  static constexpr UINT kTemplateId = 473;
  explicit CDlgLogin(QWidget* parent);
  ~CDlgLogin() override;

  void SetStatusText(const Geo_string& text) override;
  void SetProgress(int percent) override;
  void OnBnClickedExit() override;

  Geo_string GetStatusText() const;
  int GetProgress() const;

 private:
  QLabel* m_status;
  QProgressBar* m_progress;
};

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

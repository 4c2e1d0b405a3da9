#pragma once
// The login dialog "登录" (IDD_LOGIN) of the network working mode: the
// server's address (IDC_EDIT_ADDRESS) and port (IDC_EDIT_PORT), the user
// (IDC_EDIT_USER) and password (IDC_EDIT_PASSWORD), the cellular
// (IDC_RADIO_GPRS "GPRS") or local (IDC_RADIO_WIFI "WIFI") network, "登  录"
// (IDC_BUTTON_LOGIN), "退  出" (IDC_BUTTON_EXIT), the status line
// (IDC_STATIC_STATUS) and the progress bar (IDC_PROGRESS) that the main
// frame fills when the server answers.
//
// The login it starts ends later: the answer arrives on the frame's server
// timer, and the frame writes it into the dialog through LoginDlg(), which
// designates the dialog from its construction until its OK or close
// handler or its destruction. The frame closes it a second after a
// successful login. The password is kept only in the frame's memory.

#include <cstdint>

#include "geo_string.h"
#include "login/network_dialogs.h"
#include "resources/resource_ids.h"
#include "ui/non_fs_dialog.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

class CDlgLogin : public CNonFSDialog, public ILoginDlg {
 public:
  static constexpr UINT kTemplateId = IDD_LOGIN;
  static constexpr int IDC_RADIO_GPRS = 1041;
  static constexpr int IDC_RADIO_WIFI = 1042;
  static constexpr int IDC_EDIT_ADDRESS = 1240;
  static constexpr int IDC_EDIT_PORT = 1242;
  static constexpr int IDC_EDIT_USER = 1243;
  static constexpr int IDC_EDIT_PASSWORD = 1244;
  static constexpr int IDC_PROGRESS = 1245;
  static constexpr int IDC_BUTTON_LOGIN = 1246;
  static constexpr int IDC_STATIC_STATUS = 1247;
  static constexpr int IDC_BUTTON_EXIT = 1364;

  explicit CDlgLogin(QWidget* parent);
  ~CDlgLogin() override;

  // "在线" or "离线" by the link, the stored server settings, GPRS.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  void OnOK() override;
  void OnCancel() override;

  void OnBnClickedGprs();
  void OnBnClickedWifi();
  void OnBnClickedLogin();
  void OnBnClickedExit() override;  // through the OK handler

  void SetStatusText(const Geo_string& text) override;
  void SetProgress(int percent) override;
  Geo_string GetStatusText() const;
  int GetProgress() const;

 private:
  // Controls to members (`save`) or members to controls.
  void UpdateData(bool save);
  void ReleasePointer();

  Geo_string m_address;
  std::uint32_t m_port = 0;
  Geo_string m_user;
  Geo_string m_password;

  QLineEdit* m_addressEdit;
  QLineEdit* m_portEdit;
  QLineEdit* m_userEdit;
  QLineEdit* m_passwordEdit;
  QRadioButton* m_gprsRadio;
  QRadioButton* m_wifiRadio;
  QLabel* m_status;
  QProgressBar* m_progress;
};

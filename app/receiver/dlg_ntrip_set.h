#pragma once
// The NTRIP settings dialog "NtripAgentSet" (IDD_NTRIP_SET) of receiver type
// 6: it drives the NTRIP client library that the GNSS source client loaded
// (ntrip_api_table.h). It shows and edits the caster settings, downloads
// the source table, starts and stops the correction session, which writes
// into the receiver's serial port, and shows the correction data received.
// A session outlives the dialog; a later opening finds it running and
// takes over its reports (messages 1424 to 1428).
//
// The library gets its own duplicate of the serial port's descriptor, the
// first time the dialog opens after the serial source opened; closing the
// source has the library close it (CParseNMEA::CloseGnssSource). The
// password is handed to the library and shown masked, never logged.

#include <string>

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

class CDlgNtripSet : public CDialog {
 public:
  static constexpr UINT IDD = IDD_NTRIP_SET;
  static constexpr int IDC_COMBO_GGA_INTERVAL = 1014;
  static constexpr int IDC_COMBO_BOARD = 1002;
  static constexpr int IDC_EDIT_ADDRESS = 1240;
  static constexpr int IDC_EDIT_PORT = 1242;
  static constexpr int IDC_EDIT_USER = 1006;
  static constexpr int IDC_EDIT_PASSWORD = 1244;
  static constexpr int IDC_COMBO_MOUNT_POINT = 1005;
  static constexpr int IDC_BUTTON_REFRESH = 1008;
  static constexpr int IDC_STATIC_RECEIVED = 1009;
  static constexpr int IDC_BUTTON_START = 1012;

  explicit CDlgNtripSet(QWidget* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LoadSettings();
  void HandOverPort();
  void FillMountPoints();
  // The edits into the caster settings; false when a text has no form in
  // the code page, which is refused as the library refuses a setting.
  bool ReadFields();
  void OnRefresh();
  void OnStartStop();
  bool NetworkUp();
  void EnableSettings(bool enable);
  void EnableAll(bool enable);
  void ShowReceived();

  QComboBox* m_intervalCombo;
  QComboBox* m_boardCombo;
  QLineEdit* m_addressEdit;
  QLineEdit* m_portEdit;
  QLineEdit* m_userEdit;
  QLineEdit* m_passwordEdit;
  QComboBox* m_mountCombo;
  QLabel* m_receivedLabel;
  QPushButton* m_refreshButton;
  QPushButton* m_startButton;

  bool m_bound = false;  // the library's 20 entry points are bound
  // Code-page bytes, cut to the library's fields of 32, 64 and 64 bytes.
  std::string m_address;
  std::string m_user;
  std::string m_password;
  int m_port = 0;
  double m_latitude = 0.0;  // the local coordinate last handed over
  double m_longitude = 0.0;
  double m_height = 0.0;
};

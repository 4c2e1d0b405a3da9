#pragma once
// The receiver settings dialog "GPS设置" (IDD_PORT_SETTING): the receiver type,
// serial port and baud rate of the stored GpsConfig, the three collection
// averaging settings and the map view's track options. From it the NTRIP
// settings dialog (receiver type 6) or a VRS start (the other types) is
// reached while a GNSS source is open:
//   CDlgPortSetting dlg(this);
//   dlg.SetGnssOpen(m_bGnssOpen);
//   dlg.DoModal();
// OK stores and saves what was chosen; a failed save of the receiver
// settings shows "gps配置存入失败！" and the rest still applies.

#include "nmea/gps_config.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CCountSpin;
class QCheckBox;
class QComboBox;

class CDlgPortSetting : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_PORT_SETTING;
  static constexpr int IDC_COMBO_HARD_TYPE = 1099;
  static constexpr int IDC_COMBO_PORT = 1006;
  static constexpr int IDC_COMBO_BAUD = 1009;
  static constexpr int IDC_EDIT_PT_NUM = 989;
  static constexpr int IDC_SPIN_PT_NUM = 1301;
  static constexpr int IDC_EDIT_LINE_PT_NUM = 992;
  static constexpr int IDC_SPIN_LINE_PT_NUM = 1303;
  static constexpr int IDC_EDIT_SEQ_LINE_INTL = 1133;
  static constexpr int IDC_SPIN_SEQ_LINE_INTL = 1305;
  static constexpr int IDC_CHECK_RECORD_TRACK = 1270;
  static constexpr int IDC_CHECK_SHOW_TRACK = 1271;
  static constexpr int IDC_BUTTON_NTRIP = 1200;

  explicit CDlgPortSetting(QWidget* parent);
  ~CDlgPortSetting() override;

  // Whether a GNSS source is open (the main frame's flag); before the
  // dialog is shown.
  void SetGnssOpen(bool open) { m_gnssOpen = open; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  void OnOK() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillLists();
  void UpdateControls();
  void PlaceNtripButton();
  void OnHardTypeChanged(int index);
  void OnShowTrackClicked(bool checked);
  void OnNtripButton();
  // Port and Baud from the lists, each only when its list has a selection.
  void ReadPortAndBaud();
  void ApplyTrackOptions();

  QComboBox* m_hardTypeCombo;
  QComboBox* m_portCombo;
  QComboBox* m_baudCombo;
  CCountSpin* m_ptNumSpin;
  CCountSpin* m_linePtNumSpin;
  CCountSpin* m_seqLineIntlSpin;
  QCheckBox* m_recordTrackCheck;
  QCheckBox* m_showTrackCheck;
  QPushButton* m_ntripButton;

  GpsConfig m_config;  // the working copy of the stored settings
  int m_ptNum = 1;
  int m_linePtNum = 1;
  int m_seqLineIntl = 1;
  bool m_gnssOpen = false;
};

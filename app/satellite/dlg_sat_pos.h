#pragma once
// The "GPS位置" page (IDD_SAT_POS): position, correction status and GNSS
// time from copies of the live records, once a second. Without an open
// GNSS source, or without a fix, the position, the delay, the PDOP, the
// data amount, the date and the time read "N/A"; the accuracy and the two
// correction texts then keep what they showed.

#include <functional>

#include "nmea/nmea_gga.h"
#include "resources/resource_ids.h"
#include "satellite/sat_page.h"

class QLabel;

class CDlgSatPos : public CSatPage {
 public:
  static constexpr UINT IDD = IDD_SAT_POS;
  static constexpr int IDC_LATITUDE = 1019;
  static constexpr int IDC_LONGITUDE = 1022;
  static constexpr int IDC_HEIGHT = 1023;
  static constexpr int IDC_ACCURACY = 1034;
  static constexpr int IDC_PDOP = 1025;
  static constexpr int IDC_DIFF_SOURCE = 1028;
  static constexpr int IDC_DIFF_STATE = 1030;
  static constexpr int IDC_NTRIP_DELAY = 1024;
  static constexpr int IDC_DATA_AMOUNT = 1026;
  static constexpr int IDC_DATE = 1031;
  static constexpr int IDC_TIME = 1032;

  // `sourceOpen` answers whether the main frame has the GNSS source open.
  CDlgSatPos(QWidget* parent, std::function<bool()> sourceOpen);

  void Refresh() override;

 private:
  QLabel* AddField(int id, const QRect& dialogUnits);
  QLabel* AddCaption(const wchar_t* text, const QRect& dialogUnits);
  void SetField(int id, const Geo_string& text);
  // The fields that read "N/A" without a source or a fix.
  void ShowUnavailable();
  void ShowCorrection(int quality);

  std::function<bool()> m_sourceOpen;
  CDataGPGGA m_gga;  // the last copy
};

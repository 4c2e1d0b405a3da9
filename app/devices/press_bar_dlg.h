#pragma once
// "气压测高计" (IDD_PRESS_BAR): the barometric altimeter. Once a second it
// reads the pressure sensor "PRS1:" and shows the pressure and the height
// derived from it on the gauge (IDC_GAUGE). Its menu bar (IDR_MENU)
// offers "设置" > "校准" (ID_PRESS_CALIBRATE): the user enters the height
// where the handheld stands, which becomes the height offset, and the
// pressure read then the reference for later heights.
//
// Without a sensor, or while it fails to answer, the gauge keeps what it
// showed last; a calibration then sets only the offset.

#include <cstdint>
#include <optional>

#include "device_file.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class Cthermometer;

class CDlgPressBar : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_PRESS_BAR;
  static constexpr UINT IDR_MENU = IDR_MENU_PRESS_BAR;
  static constexpr int IDC_GAUGE = 1327;
  static constexpr UINT_PTR kReadTimer = 1;

  explicit CDlgPressBar(QWidget* parent);
  ~CDlgPressBar() override;

  Cthermometer* GetGauge() const { return m_gauge; }

  // The gauge's settings, the sensor, the read timer and the menu bar. A
  // dialog whose menu bar cannot be made ends at once; the program goes on.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnCalibrate();
  // A reading of the sensor; none when it did not answer.
  std::optional<std::int32_t> ReadSensor();

  Cthermometer* m_gauge;
  HANDLE m_device = INVALID_HANDLE_VALUE;
};

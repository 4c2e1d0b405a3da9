#pragma once
// The electronic compass dialog "电子罗盘" (IDD_ELEC_COMPASS), opened from the
// tools page: a compass rose whose pointer shows the heading of the compass
// sensor "CPS1:", and the heading in degrees with its direction in words,
// read twice a second. Without the sensor it shows the rose and an empty
// box. The sensor is closed when the dialog ends.
//   CDlgElecCompass dlg(this);
//   dlg.DoModal();

#include "device_file.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CCompassCtrl;
class CKelsDataBoxCtrl;

class CDlgElecCompass : public CDialog {
 public:
  static constexpr UINT IDD = IDD_ELEC_COMPASS;
  static constexpr int IDC_COMPASS = 1167;
  static constexpr int IDC_HEADING_BOX = 1169;
  static constexpr UINT_PTR kReadTimer = 1;
  static constexpr UINT kReadEveryMs = 500;

  explicit CDlgElecCompass(QWidget* parent);
  ~CDlgElecCompass() override;

  BOOL OnInitDialog() override;
  void done(int result) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool DeviceOpen() const;
  // One reading shown; a reading without a direction (a failed one
  // included) leaves the heading shown as it was.
  void OnTimer();
  // Closes the sensor once, when it was opened.
  void OnDestroy();

  CCompassCtrl* m_compass;
  CKelsDataBoxCtrl* m_headingBox;
  HANDLE m_device = nullptr;  // none yet; INVALID_HANDLE_VALUE when opening failed
};

/*
 * Polls a compass sensor on a window timer and shows each usable heading on a rose and in a text
 * box. OnInitDialog opens the device and starts the timer, WindowProc passes the ticks to OnTimer,
 * and OnTimer turns x and y into a heading for both controls. The methods share the device handle:
 * DeviceOpen is tested before it is read or closed, and OnDestroy, reached from done and from the
 * destructor, resets it to null.
 */
#include "devices/dlg_elec_compass.h"

#include "device_compass.h"
#include "devices/compass_heading.h"
#include "ui/compass_ctrl.h"
#include "ui/kels_data_box_ctrl.h"
#include "win/timers.h"
#include "win/window_messages.h"

CDlgElecCompass::CDlgElecCompass(QWidget* parent)
    : CDialog(IDD, parent), m_compass(new CCompassCtrl), m_headingBox(new CKelsDataBoxCtrl) {
  setWindowTitle(QStringLiteral("电子罗盘"));
  PlaceControl(m_compass, IDC_COMPASS, QRect(10, 4, 140, 129));
  PlaceControl(m_headingBox, IDC_HEADING_BOX, QRect(10, 138, 140, 36));
}

CDlgElecCompass::~CDlgElecCompass() { OnDestroy(); }

BOOL CDlgElecCompass::OnInitDialog() {
  CDialog::OnInitDialog();
  m_compass->SetPointerColor(kCompassPointerColour);
  m_compass->SetShowNeedle(true);
  m_compass->SetBkColor(kCompassBackgroundColour);
  m_headingBox->SetTitle(L"当前方位(°)");
  m_headingBox->SetColors(kCompassBoxValueColour, kCompassBoxBackgroundColour);
  // A failed open leaves INVALID_HANDLE_VALUE, which is not null, so another run tries again only
  // because OnDestroy reset the handle in between.
  if (!m_device)
    m_device = CreateFile(L"CPS1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  SetTimer(GetSafeHwnd(), kReadTimer, kReadEveryMs, nullptr);
  return TRUE;
}

// The handheld destroys a dialog's window when it ends, which closes the
// sensor; here the object may outlive its run.
void CDlgElecCompass::done(int result) {
  OnDestroy();
  CDialog::done(result);
}

LRESULT CDlgElecCompass::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kReadTimer && DeviceOpen()) {
    OnTimer();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

bool CDlgElecCompass::DeviceOpen() const { return m_device && m_device != INVALID_HANDLE_VALUE; }

void CDlgElecCompass::OnTimer() {
  // Zeroed so that a call that fills nothing in leaves x and y at 0 instead of stray stack values.
  CompassReading reading{};
  DeviceIoControl(m_device, IOCTL_COMPASS_READ, nullptr, 0, &reading, sizeof reading, nullptr,
                  nullptr);
  const std::optional<double> heading = CompassHeading(reading.x, reading.y);
  if (!heading) return;
  m_compass->SetValue(*heading);
  m_headingBox->SetText(0, CompassHeadingText(*heading));
  m_headingBox->update();
}

void CDlgElecCompass::OnDestroy() {
  KillTimer(GetSafeHwnd(), kReadTimer);
  if (DeviceOpen()) CloseHandle(m_device);
  // Null makes the second call, from the destructor after done, close nothing.
  m_device = nullptr;
}

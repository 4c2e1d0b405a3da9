/*
 * Shows a pressure sensor's readings on a gauge and lets the user calibrate its height.
 * OnInitDialog sets up the gauge, opens the device and starts the timer; on each tick WindowProc
 * takes a value from ReadSensor and passes it to the gauge. OnCalibrate uses ReadSensor too, for
 * the reference that goes with the entered height. INVALID_HANDLE_VALUE marks a missing sensor,
 * and both callers test for it before they call ReadSensor.
 */
#include "devices/press_bar_dlg.h"

#include "device_pressure.h"
#include "devices/press_option_dlg.h"
#include "devices/thermometer.h"
#include "ui/menu_bar.h"
#include "win/timers.h"
#include "win/window_messages.h"

namespace {

const MenuResource kMenu{CDlgPressBar::IDR_MENU, {{L"设置", {{ID_PRESS_CALIBRATE, L"校准"}}}}};

constexpr UINT kReadPeriodMs = 1000;

}  // namespace

CDlgPressBar::CDlgPressBar(QWidget* parent) : CAdScreenDlg(IDD, parent), m_gauge(new Cthermometer) {
  setWindowTitle(QStringLiteral("气压测高计"));
  // The rectangle is empty because resizeEvent gives the gauge its real size.
  PlaceControl(m_gauge, IDC_GAUGE, QRect());
}

CDlgPressBar::~CDlgPressBar() {
  if (m_device != INVALID_HANDLE_VALUE) CloseHandle(m_device);
}

BOOL CDlgPressBar::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_gauge->SetCaption(L"当前大气压力(hPa)");
  m_gauge->SetTubeHalfWidth(10);
  m_gauge->SetScale(-100.0f, 1000.0f);
  m_gauge->SetDivisions(10, 5);
  m_gauge->SetBackgroundColor(RGB(204, 232, 207));

  m_device = CreateFile(L"PRS1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  SetTimer(GetSafeHwnd(), kReadTimer, kReadPeriodMs, nullptr);
  // Without its bar the altimeter cannot be calibrated: it closes, and only
  // it.
  if (!CreateMenuBar(*this, GetContentArea(), kMenu)) EndDialog(IDCANCEL);
  return TRUE;
}

BOOL CDlgPressBar::OnCommand(UINT id) {
  if (id == ID_PRESS_CALIBRATE) {
    OnCalibrate();
    return TRUE;
  }
  return CAdScreenDlg::OnCommand(id);
}

LRESULT CDlgPressBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kReadTimer && m_device != INVALID_HANDLE_VALUE) {
    if (const std::optional<std::int32_t> reading = ReadSensor())
      m_gauge->SetPressureReading(float(*reading));
    return 0;
  }
  return CAdScreenDlg::WindowProc(message, wParam, lParam);
}

void CDlgPressBar::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  const QWidget* area = GetContentArea();
  m_gauge->setGeometry(0, 0, area->width(), area->height() - MenuBarHeight());
}

void CDlgPressBar::OnCalibrate() {
  CDlgPressOption option(this);
  option.SetHeight(0.0);
  // Cancelling leaves the gauge's offset and reference as they were.
  if (option.DoModal() != IDOK) return;
  m_gauge->SetOffset(float(option.GetHeight()));
  if (m_device == INVALID_HANDLE_VALUE) return;
  // The reference is a hundredth of the raw reading, 101325 giving 1013.25, while the timer hands
  // the gauge the raw value.
  if (const std::optional<std::int32_t> reading = ReadSensor())
    m_gauge->SetReference(float(*reading * 0.01));
}

// The value is taken from the buffer passed in DeviceIoControl's input position; no output buffer
// is given. Only the first call decides the result: its answer is saved before the second call,
// whose outcome and value are not used.
std::optional<std::int32_t> CDlgPressBar::ReadSensor() {
  std::int32_t reading = 0;
  DWORD returned = 0;
  const BOOL answered = DeviceIoControl(m_device, IOCTL_PRESSURE_READ, &reading, sizeof reading,
                                        nullptr, 0, &returned, nullptr);
  std::int32_t unused = 0;
  DeviceIoControl(m_device, IOCTL_PRESSURE_AUX, &unused, sizeof unused, nullptr, 0, &returned,
                  nullptr);
  if (!answered) return std::nullopt;
  return reading;
}

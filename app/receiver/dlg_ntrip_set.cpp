/*
 * Lets the user set up, start and stop an NTRIP client that lives in a library called through
 * g_ntripApi. Opening the dialog binds the library, shows the settings it holds and hands it the
 * receiver's port. The buttons pass the edited fields to the library before starting a request,
 * and the library reports back by window messages, on which WindowProc unlocks the controls. A
 * timer shows the bytes received. Without a bound library the buttons and the byte count do
 * nothing.
 */
#include "receiver/dlg_ntrip_set.h"

#include <fcntl.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gnss_source/parse_nmea.h"
#include "receiver/ansi_field.h"
#include "receiver/ntrip_api_table.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "win/timers.h"
#include "win/window_messages.h"

namespace {

// Offered values; the box is editable, so another number can be typed.
constexpr const char* kIntervals[] = {"1", "2", "3", "5", "10", "20", "30"};
// The position in this list is the number the library takes as board type, so entries must not be
// reordered.
constexpr const char* kBoards[] = {"Compass", "Hemisphere", "NovAtel", "Trimble", "Other"};

// The library's field sizes, terminator included.
constexpr std::size_t kAddressSize = 32;
// User name, password and mount point share this size.
constexpr std::size_t kTextSize = 64;

constexpr UINT_PTR kReceivedTimer = 1;
constexpr UINT kReceivedPeriodMs = 3000;

constexpr int IDC_STATIC = -1;

// Bytes of the code page as the dialog shows them.
QString FromAnsi(const char* bytes, std::size_t size) {
  // strnlen stops at the terminator or at the field's end, so a field filled to its last byte is
  // not read past.
  return QString::fromStdWString(Geo_string(std::string(bytes, strnlen(bytes, size))));
}

// The unit changes at 1024 and 1048576: 1023 gives \"1023 B\", 1536 gives \"1.50 KB\" and 1572864
// gives \"1.500 MB\".
QString ReceivedText(int bytes) {
  char text[32];
  if (bytes < 1024)
    std::snprintf(text, sizeof text, "%d B", bytes);
  else if (bytes < 1048576)
    std::snprintf(text, sizeof text, "%.2f KB", bytes / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.3f MB", bytes / 1048576.0);
  return QString::fromLatin1(text);
}

void Hint(QWidget* owner, const wchar_t* text) {
  MessageBox(owner, text, L"Hint", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CDlgNtripSet::CDlgNtripSet(QWidget* parent)
    : CDialog(IDD, parent),
      m_intervalCombo(new QComboBox),
      m_boardCombo(new QComboBox),
      m_addressEdit(new QLineEdit),
      m_portEdit(new QLineEdit),
      m_userEdit(new QLineEdit),
      m_passwordEdit(new QLineEdit),
      m_mountCombo(new QComboBox),
      m_receivedLabel(new QLabel) {
  setWindowTitle(QStringLiteral("NtripAgentSet"));
  m_intervalCombo->setEditable(true);
  m_passwordEdit->setEchoMode(QLineEdit::Password);
  // Seven rows, 18 units apart from y = 6, put the received count at 132 and the buttons at 152; a
  // row added here moves both down.
  const struct {
    const char* label;
    QWidget* control;
    int id;
  } rows[] = {{"GGA发送频率:", m_intervalCombo, IDC_COMBO_GGA_INTERVAL},
              {"板卡类型:", m_boardCombo, IDC_COMBO_BOARD},
              {"服务器IP:", m_addressEdit, IDC_EDIT_ADDRESS},
              {"服务器端口:", m_portEdit, IDC_EDIT_PORT},
              {"用户名:", m_userEdit, IDC_EDIT_USER},
              {"密码:", m_passwordEdit, IDC_EDIT_PASSWORD},
              {"源列表:", m_mountCombo, IDC_COMBO_MOUNT_POINT}};
  int y = 6;
  for (const auto& row : rows) {
    PlaceControl(new QLabel(QString::fromUtf8(row.label)), IDC_STATIC, QRect(4, y + 2, 58, 10));
    PlaceControl(row.control, row.id, QRect(64, y, 92, 14));
    y += 18;
  }
  PlaceControl(new QLabel(QStringLiteral("数据量:")), IDC_STATIC, QRect(4, y + 2, 58, 10));
  PlaceControl(m_receivedLabel, IDC_STATIC_RECEIVED, QRect(64, y + 2, 92, 10));
  y += 20;
  m_refreshButton = AddButton(IDC_BUTTON_REFRESH, QStringLiteral("刷新"), QRect(14, y, 56, 16));
  m_startButton = AddButton(IDC_BUTTON_START, QStringLiteral("开始"), QRect(90, y, 56, 16));
}

BOOL CDlgNtripSet::OnInitDialog() {
  CDialog::OnInitDialog();
  // Both boxes are filled before LoadSettings, which selects entries by text and by index.
  for (const char* interval : kIntervals) m_intervalCombo->addItem(QString::fromLatin1(interval));
  for (const char* board : kBoards) m_boardCombo->addItem(QString::fromLatin1(board));
  m_bound = LoadNtripApi();
  if (m_bound) {
    LoadSettings();
    HandOverPort();
    // The client can still be running from an earlier opening of the dialog; the button then
    // offers to end it, and the settings are locked.
    if (g_ntripApi.GetWorked() == 1) {
      m_startButton->setText(QStringLiteral("结束"));
      EnableSettings(false);
    }
  }
  SetTimer(GetSafeHwnd(), kReceivedTimer, kReceivedPeriodMs, nullptr);
  return TRUE;
}

void CDlgNtripSet::LoadSettings() {
  char address[kAddressSize] = {};
  char user[kTextSize] = {};
  char password[kTextSize] = {};
  char mount[kTextSize] = {};
  m_port = 0;
  g_ntripApi.GetNtripPara(address, &m_port, user, password, mount);
  // findText gives -1 for an interval not in the list, which max turns into the first entry.
  m_intervalCombo->setCurrentIndex(
      std::max(m_intervalCombo->findText(QString::number(g_ntripApi.GetSendGGAInterval())), 0));
  const int board = g_ntripApi.GetBoardType();
  m_boardCombo->setCurrentIndex(board >= 0 && board < m_boardCombo->count() ? board : 0);
  m_addressEdit->setText(FromAnsi(address, sizeof address));
  m_portEdit->setText(QString::number(m_port));
  m_userEdit->setText(FromAnsi(user, sizeof user));
  m_passwordEdit->setText(FromAnsi(password, sizeof password));
  // The source list must be filled before the stored mount point can be looked up in it; a name
  // not found selects the first entry.
  FillMountPoints();
  m_mountCombo->setCurrentIndex(
      std::max(m_mountCombo->findText(FromAnsi(mount, sizeof mount), Qt::MatchExactly), 0));
}

// The library writes the corrections into the port the GNSS reader reads,
// through a descriptor of its own: the port keeps its one, and each side
// closes what it holds.
void CDlgNtripSet::HandOverPort() {
  CParseNMEA* client = CParseNMEA::GetInstance();
  // The port was handed over by an earlier dialog, so the library just needs this window for its
  // messages. A second copy of the descriptor would be superfluous.
  if (client->IsDiffHandleGiven()) {
    g_ntripApi.SetUIHandle(GetSafeHwnd());
    return;
  }
  const int port = client->GetSerialHandle();
  if (port < 0) return;
  // The copy refers to the same open port under a number of its own, and is not inherited by
  // programs started with exec.
  const int copy = fcntl(port, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return;
  g_ntripApi.SetDiffHandle(copy);
  // Set only after the copy is handed over; when the port is not open or the copy fails, the next
  // opening tries again.
  client->SetDiffHandleGiven(true);
}

// Each name is read within its slot, terminated or not.
void CDlgNtripSet::FillMountPoints() {
  int count = 0;
  int slotSize = 0;
  g_ntripApi.GetSTSize(&count, &slotSize);
  // Without a table the entries already in the box stay.
  if (count <= 0 || slotSize <= 0) return;
  const auto slot = static_cast<std::size_t>(slotSize);
  // The library writes count slots of slotSize bytes each, so the buffer must have exactly their
  // product; name i begins at i * slotSize.
  std::vector<char> table(static_cast<std::size_t>(count) * slot, '\0');
  g_ntripApi.GetSourceTable(table.data());
  m_mountCombo->clear();
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
    m_mountCombo->addItem(FromAnsi(table.data() + i * slot, slot));
  m_mountCombo->setCurrentIndex(0);
}

// Moves the edits into members as code-page bytes. Text that is no number gives port 0. The
// conversions stop at the first text without a code-page form, and the result is then false.
bool CDlgNtripSet::ReadFields() {
  m_port = m_portEdit->text().toInt();
  return ToAnsiField(m_addressEdit->text().toStdWString(), kAddressSize, m_address) &&
         ToAnsiField(m_userEdit->text().toStdWString(), kTextSize, m_user) &&
         ToAnsiField(m_passwordEdit->text().toStdWString(), kTextSize, m_password);
}

BOOL CDlgNtripSet::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_REFRESH:
      OnRefresh();
      return TRUE;
    case IDC_BUTTON_START:
      OnStartStop();
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

// A connection is attempted only when none is up, so the call may change the network state.
bool CDlgNtripSet::NetworkUp() {
  return g_ntripApi.IsConNet() == 1 || g_ntripApi.ConnectNet() == 1;
}

void CDlgNtripSet::OnRefresh() {
  if (!m_bound) return;
  if (!NetworkUp()) {
    Hint(this, L"Please check the network!");
    return;
  }
  // The source table is not requested while the correction service runs.
  if (g_ntripApi.GetWorked() == 1) {
    Hint(this, L"There has been a instance,please wait!");
    return;
  }
  if (!ReadFields() ||
      g_ntripApi.ConfigNtrip(m_address.c_str(), m_port, m_user.c_str(), m_password.c_str()) != 1) {
    Hint(this, L"Please input valid Para!");
    return;
  }
  // Locks the dialog while the table is on its way; the table's arrival or its failure message
  // unlocks it.
  EnableAll(false);
  g_ntripApi.StartGetSourceTable(GetSafeHwnd());
}

void CDlgNtripSet::OnStartStop() {
  if (!m_bound) return;
  CGlobalData* global = CGlobalData::GetInstance();
  if (!global->HasFix()) {
    MessageBox(this, L"获取概略坐标失败，请检查GPS是否定位正常！", nullptr, MB_OK);
    return;
  }
  // One button serves both ways: the library's state, not the caption, decides whether a press
  // stops or starts.
  if (g_ntripApi.GetWorked() == 1) {
    g_ntripApi.Stop(0);
    m_startButton->setText(QStringLiteral("开始"));
    EnableAll(true);
    return;
  }
  std::string mount;
  if (!ReadFields() ||
      g_ntripApi.ConfigNtrip(m_address.c_str(), m_port, m_user.c_str(), m_password.c_str()) != 1 ||
      !ToAnsiField(m_mountCombo->currentText().toStdWString(), kTextSize + 1, mount)) {
    MessageBox(this, L"请输入完整参数!", L"警告", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  g_ntripApi.ConfigMountPoint(mount.c_str());
  const CDataGPGGA gga = global->GetGga();
  // The current fix is given to the library as the local position before the service starts.
  m_latitude = gga.latitude;
  m_longitude = gga.longitude;
  m_height = gga.altitude;
  g_ntripApi.SetLocalCoordinate(m_latitude, m_longitude, m_height);
  g_ntripApi.SetBoardType(m_boardCombo->currentIndex());
  g_ntripApi.SetSendGGAInterval(m_intervalCombo->currentText().toInt());
  if (!NetworkUp()) {
    MessageBox(this, L"连接服务器失败，请检查网络是否正常！", nullptr, MB_OK);
    return;
  }
  if (g_ntripApi.StartNtrip(GetSafeHwnd()) == 1) {
    // The start button is locked too, until the connected message enables it alone, so the service
    // can be stopped while its settings stay locked.
    EnableAll(false);
    m_startButton->setText(QStringLiteral("停止"));
  } else {
    MessageBox(this, L"服务启动失败，请稍后重试！", nullptr, MB_OK);
    // Stops the library after a failed start; the controls were not locked yet, so the user can
    // try again.
    g_ntripApi.Stop(0);
  }
}

LRESULT CDlgNtripSet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case NTRIP_MSG_TABLE_OK:
      // The new names go in before the controls are unlocked, with the first one selected.
      FillMountPoints();
      EnableAll(true);
      return 0;
    case NTRIP_MSG_TABLE_FAILED:
      EnableAll(true);
      return 0;
    case NTRIP_MSG_STOPPED:
      // Covers an end that did not come from the button: the settings open again and the caption
      // offers a start.
      EnableAll(true);
      m_startButton->setText(QStringLiteral("开始"));
      return 0;
    case NTRIP_MSG_CONNECTED:
      m_startButton->setEnabled(true);
      return 0;
    case NTRIP_MSG_RECONNECTING:
      return 0;
    case WM_TIMER:
      // Other timers go on to the base class.
      if (wParam != kReceivedTimer) break;
      ShowReceived();
      return 0;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgNtripSet::ShowReceived() {
  if (m_bound) m_receivedLabel->setText(ReceivedText(g_ntripApi.GetRevSize()));
}

// Leaves out the two buttons, so a running service can lock its settings and still be ended.
void CDlgNtripSet::EnableSettings(bool enable) {
  const QList<QWidget*> settings{m_mountCombo,   m_addressEdit, m_portEdit,     m_userEdit,
                                 m_passwordEdit, m_boardCombo,  m_intervalCombo};
  for (QWidget* control : settings) control->setEnabled(enable);
}

void CDlgNtripSet::EnableAll(bool enable) {
  EnableSettings(enable);
  m_refreshButton->setEnabled(enable);
  m_startButton->setEnabled(enable);
}

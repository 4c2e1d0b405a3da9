/*
 * Builds the login dialog, moves its values between controls and members, and starts a login on
 * the frame's server link. OnInitDialog loads the stored address, port and user and shows them;
 * the login button reads the controls back, hands the values to the host, stores all but the
 * password, connects and sends the login record. The answer is not awaited: the dialog stays
 * registered as ILoginDlg so that status and progress can be set from outside, and ReleasePointer
 * ends that registration on OK, cancel and destruction.
 */
#include "login/dlg_login.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "comm_message_types.h"
#include "comm_msghead.h"
#include "login/default_password.h"
#include "login/login_host.h"
#include "login/login_state.h"
#include "map_comm.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"
#include "upload/server_requests.h"

namespace {

constexpr int IDC_STATIC = -1;

}  // namespace

// The password is read here because OnInitDialog loads only address, port and user from the stored
// settings; its UpdateData(false) then shows all four.
CDlgLogin::CDlgLogin(QWidget* parent)
    : CNonFSDialog(kTemplateId, parent),
      m_password(ReadDefaultPassword()),
      m_addressEdit(new QLineEdit),
      m_portEdit(new QLineEdit),
      m_userEdit(new QLineEdit),
      m_passwordEdit(new QLineEdit),
      m_gprsRadio(new QRadioButton(QStringLiteral("GPRS"))),
      m_wifiRadio(new QRadioButton(QStringLiteral("WIFI"))),
      m_status(new QLabel),
      m_progress(new QProgressBar) {
  setWindowTitle(QStringLiteral("登录"));
  SetTemplateSize(152, 156);
  const struct {
    const char* label;
    QLineEdit* edit;
    int id;
  } rows[] = {{"ip地址：", m_addressEdit, IDC_EDIT_ADDRESS},
              {"端口号：", m_portEdit, IDC_EDIT_PORT},
              {"用户名：", m_userEdit, IDC_EDIT_USER},
              {"密  码：", m_passwordEdit, IDC_EDIT_PASSWORD}};
  int y = 6;
  // The four rows start at 6, 24, 42 and 60, each field 14 high with a gap of 4, which leaves the
  // radio buttons their place at 78.
  for (const auto& row : rows) {
    PlaceControl(new QLabel(QString::fromUtf8(row.label)), IDC_STATIC, QRect(4, y + 2, 36, 10));
    PlaceControl(row.edit, row.id, QRect(42, y, 104, 14));
    y += 18;
  }
  // A number of 0 to 65535 only: the link takes a 16-bit port, and a larger
  // number would be cut into another port. (An integer validator still lets
  // such a number stand while it is typed.)
  m_portEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(
          QStringLiteral("6553[0-5]|655[0-2]\\d|65[0-4]\\d{2}|6[0-4]\\d{3}|[1-5]?\\d{1,4}")),
      m_portEdit));
  m_passwordEdit->setEchoMode(QLineEdit::Password);
  // The pair's handlers keep one of them checked.
  for (QRadioButton* radio : {m_gprsRadio, m_wifiRadio}) radio->setAutoExclusive(false);
  PlaceControl(m_gprsRadio, IDC_RADIO_GPRS, QRect(42, 78, 44, 12));
  PlaceControl(m_wifiRadio, IDC_RADIO_WIFI, QRect(96, 78, 44, 12));
  // Qt emits clicked for a press but not for setChecked, so the handlers can set both buttons
  // without calling each other.
  connect(m_gprsRadio, &QRadioButton::clicked, this, [this] { OnCommand(IDC_RADIO_GPRS); });
  connect(m_wifiRadio, &QRadioButton::clicked, this, [this] { OnCommand(IDC_RADIO_WIFI); });
  PlaceControl(new QLabel(QStringLiteral("状  态：")), IDC_STATIC, QRect(4, 96, 36, 10));
  // Two lines: the server's answers and the duplicate-login notice are long.
  m_status->setWordWrap(true);
  m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceControl(m_status, IDC_STATIC_STATUS, QRect(42, 96, 104, 24));
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  m_progress->setTextVisible(false);
  PlaceControl(m_progress, IDC_PROGRESS, QRect(4, 122, 142, 10));
  AddButton(IDC_BUTTON_LOGIN, QStringLiteral("登  录"), QRect(14, 138, 50, 14));
  AddButton(IDC_BUTTON_EXIT, QStringLiteral("退  出"), QRect(88, 138, 50, 14));
  // Registered last, when the status line and progress bar that callers write to exist.
  RegisteredHost<ILoginDlg>::Register(this);
}

// Covers a dialog destroyed without OK or cancel; after either of them Leave runs a second time
// for the same dialog.
CDlgLogin::~CDlgLogin() { ReleasePointer(); }

void CDlgLogin::ReleasePointer() { RegisteredHost<ILoginDlg>::Leave(this); }

BOOL CDlgLogin::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  ILoginHost* host = LoginHost();
  // Without a host the dialog still opens and shows offline.
  const bool online = host && host->GetServerLink().isLog();
  SetStatusText(online ? L"在线" : L"离线");
  int port = 0;
  CGlobalData::GetInstance()->LoadServer(m_address, port, m_user);
  m_port = static_cast<std::uint32_t>(port);
  m_gprsRadio->setChecked(true);
  UpdateData(false);
  return TRUE;
}

BOOL CDlgLogin::OnCommand(UINT id) {
  switch (id) {
    case IDC_RADIO_GPRS:
      OnBnClickedGprs();
      return TRUE;
    case IDC_RADIO_WIFI:
      OnBnClickedWifi();
      return TRUE;
    case IDC_BUTTON_LOGIN:
      OnBnClickedLogin();
      return TRUE;
    case IDC_BUTTON_EXIT:
      OnBnClickedExit();
      return TRUE;
    default:
      return CNonFSDialog::OnCommand(id);
  }
}

// The registration ends before the base class handles OK, so no late answer is written into a
// closing dialog.
void CDlgLogin::OnOK() {
  ReleasePointer();
  CNonFSDialog::OnOK();
}

void CDlgLogin::OnCancel() {
  ReleasePointer();
  CNonFSDialog::OnCancel();
}

void CDlgLogin::OnBnClickedGprs() {
  m_gprsRadio->setChecked(true);
  m_wifiRadio->setChecked(false);
}

void CDlgLogin::OnBnClickedWifi() {
  m_wifiRadio->setChecked(true);
  m_gprsRadio->setChecked(false);
}

void CDlgLogin::OnBnClickedLogin() {
  // Without a frame there is no link to log in on.
  ILoginHost* host = LoginHost();
  if (!host) return;
  const CWaitCursor wait;
  // The members hold the typed values only after this call; everything below compares, stores and
  // sends the members.
  UpdateData(true);
  CMapComm& link = host->GetServerLink();
  Geo_string address, user;
  int port = 0;
  host->GetServerSettings(address, port, user);
  // Refused only when address, port and user all equal those of the live login; a change in one of
  // them starts a new login.
  if (link.isLog() && m_user == user && m_address == address && static_cast<int>(m_port) == port) {
    Geo_string text;
    text.format(L"您已登录%ls,不能重复登录", m_user.c_str());
    SetStatusText(text);
    return;
  }
  // Set before connecting, because the failure branch below returns without setting a state
  // itself.
  host->GetLoginState().SetState(&CLoginState::kLinkLost);
  host->SetServerSettings(m_address, static_cast<int>(m_port), m_user, m_password);
  CGlobalData::GetInstance()->SaveServer(m_address, static_cast<int>(m_port), m_user);
  // The last argument carries the network choice: true for GPRS, false for WIFI.
  if (!link.connSvr(m_address, static_cast<std::uint16_t>(m_port), m_gprsRadio->isChecked())) {
    // The status line tells this attempt's end, not an earlier answer's.
    constexpr wchar_t kNotConnected[] = L"连接服务器失败!";
    SetStatusText(kNotConnected);
    MessageBox(this, kNotConnected, nullptr, MB_OK);
    return;
  }
  SendLoginData(&link, kCommServerId, kMsgLogin, LoginRecord(m_user, m_password));
  SetStatusText(L"登录中...");
}

void CDlgLogin::OnBnClickedExit() { OnOK(); }

void CDlgLogin::SetStatusText(const Geo_string& text) {
  m_status->setText(QString::fromStdWString(text));
}

// Qt ignores a value outside the range 0 to 100, which leaves the bar unchanged.
void CDlgLogin::SetProgress(int percent) { m_progress->setValue(percent); }

Geo_string CDlgLogin::GetStatusText() const { return m_status->text().toStdWString(); }

int CDlgLogin::GetProgress() const { return m_progress->value(); }

void CDlgLogin::UpdateData(bool save) {
  if (save) {
    m_address = m_addressEdit->text().toStdWString();
    // toUInt gives 0 for an empty field, so a port left blank is stored and used as 0.
    m_port = m_portEdit->text().toUInt();
    m_user = m_userEdit->text().toStdWString();
    m_password = m_passwordEdit->text().toStdWString();
    return;
  }
  m_addressEdit->setText(QString::fromStdWString(m_address));
  m_portEdit->setText(QString::number(m_port));
  m_userEdit->setText(QString::fromStdWString(m_user));
  m_passwordEdit->setText(QString::fromStdWString(m_password));
}

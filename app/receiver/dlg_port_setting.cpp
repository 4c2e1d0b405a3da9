/*
 * Builds the receiver settings dialog and moves values between its controls and the stored
 * settings. The constructor creates and places the controls, OnInitDialog loads the stored values
 * and selects them, and OnOK writes them back; leaving by another way stores nothing. m_config is
 * the working copy in between, changed only on the way through OnOK. Two choices act before OK: a
 * receiver type can start a service or a setup program, and showing the track ticks recording.
 * SetGnssOpen has to come before the dialog is shown, because UpdateControls reads the flag once,
 * during initialisation.
 */
#include "receiver/dlg_port_setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/map_view_host.h"
#include "gnss_source/parse_nmea.h"
#include "nmea/receiver_type.h"
#include "platform_proc.h"
#include "receiver/count_spin.h"
#include "receiver/dlg_ntrip_set.h"
#include "receiver/track_recorder.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "win/timers.h"
#include "win/window_messages.h"
#include "workspace/workspace_mgr.h"

namespace {

// The port list holds COM1 to COM40 in order, so a list index is the port number minus one.
constexpr int kPortCount = 40;
// Plain decimal digits only: UpdateControls looks the stored rate up as text and ReadPortAndBaud
// converts the chosen text back to a number.
constexpr const wchar_t* kBauds[] = {L"4800",   L"9600",   L"19200",  L"38400", L"57600",
                                     L"115200", L"230400", L"460800", L"921600"};

constexpr UINT_PTR kCaptionTimer = 1;
constexpr int kNtripButtonBottomGap = 5;  // pixels above the dialog's bottom edge
constexpr int kTrackInterval = 5;         // seconds between track points
constexpr const char* kNtripCaption = "Ntrip设置";

constexpr int IDC_STATIC = -1;

// Types whose port and baud rate the dialog sets.
bool HasSerialSettings(int hardType) {
  return ReceiverTypeRowOf(hardType).link == ReceiverLink::Serial;
}

bool UsesBridge(int hardType) { return ReceiverTypeRowOf(hardType).link == ReceiverLink::Bridge; }

QString Q(const wchar_t* text) { return QString::fromWCharArray(text); }

}  // namespace

CDlgPortSetting::CDlgPortSetting(QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_hardTypeCombo(new QComboBox),
      m_portCombo(new QComboBox),
      m_baudCombo(new QComboBox),
      m_recordTrackCheck(new QCheckBox(QStringLiteral("记录航迹"))),
      m_showTrackCheck(new QCheckBox(QStringLiteral("显示航迹"))) {
  setWindowTitle(QStringLiteral("GPS设置"));
  // The group boxes first, so that their controls lie over them.
  PlaceControl(new QGroupBox(QStringLiteral("硬件设置")), IDC_STATIC, QRect(2, 2, 156, 62));
  PlaceControl(new QGroupBox(QStringLiteral("采集设置")), IDC_STATIC, QRect(2, 68, 156, 64));
  PlaceControl(new QGroupBox(QStringLiteral("航迹设置")), IDC_STATIC, QRect(2, 136, 156, 28));
  const struct {
    const char* label;
    QComboBox* combo;
    int id;
  } lists[] = {{"GPS硬件类型", m_hardTypeCombo, IDC_COMBO_HARD_TYPE},
               {"GPS端口设置", m_portCombo, IDC_COMBO_PORT},
               {"GPS波特率设置", m_baudCombo, IDC_COMBO_BAUD}};
  // Rows at 14, 30 and 46, each 14 high; the last ends at 60, inside the group box that ends at
  // 64.
  int y = 14;
  for (const auto& list : lists) {
    PlaceControl(new QLabel(QString::fromUtf8(list.label)), IDC_STATIC, QRect(6, y + 2, 62, 10));
    PlaceControl(list.combo, list.id, QRect(70, y, 84, 14));
    y += 16;
  }
  // The last column points at the member, so that the loop can store the new spin there. Each
  // count runs from 1 to its maximum.
  const struct {
    const char* label;
    int editId, spinId, maximum;
    CCountSpin** spin;
  } counts[] = {
      {"点采集均值", IDC_EDIT_PT_NUM, IDC_SPIN_PT_NUM, 180, &m_ptNumSpin},
      {"线/面插点均值", IDC_EDIT_LINE_PT_NUM, IDC_SPIN_LINE_PT_NUM, 10, &m_linePtNumSpin},
      {"线/面采集间隔", IDC_EDIT_SEQ_LINE_INTL, IDC_SPIN_SEQ_LINE_INTL, 10, &m_seqLineIntlSpin}};
  y = 80;
  for (const auto& count : counts) {
    // The edit needs no member, as the dialog reads and writes the count through the spin that
    // receives it.
    auto* edit = new QLineEdit;
    PlaceControl(new QLabel(QString::fromUtf8(count.label)), IDC_STATIC, QRect(6, y + 2, 62, 10));
    PlaceControl(edit, count.editId, QRect(70, y, 50, 14));
    *count.spin = new CCountSpin(edit, 1, count.maximum);
    PlaceControl(*count.spin, count.spinId, QRect(120, y, 12, 14));
    y += 16;
  }
  // After the loop y is 128, so y - 14 gives 114, the label height of the third row; the unit
  // belongs to the interval alone.
  PlaceControl(new QLabel(QStringLiteral("秒")), IDC_STATIC, QRect(136, y - 14, 16, 10));
  PlaceControl(m_recordTrackCheck, IDC_CHECK_RECORD_TRACK, QRect(8, 148, 64, 12));
  PlaceControl(m_showTrackCheck, IDC_CHECK_SHOW_TRACK, QRect(84, 148, 64, 12));
  m_ntripButton =
      AddButton(IDC_BUTTON_NTRIP, QString::fromUtf8(kNtripCaption), QRect(50, 170, 60, 14));
}

CDlgPortSetting::~CDlgPortSetting() = default;

// The stored values are read first, since the selections below are made from them. FillLists must
// run before UpdateControls: in an empty list no index or text can be selected.
BOOL CDlgPortSetting::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  CGlobalData* global = CGlobalData::GetInstance();
  m_config = global->GetGpsConfig();
  global->GetCollectSettings(m_ptNum, m_linePtNum, m_seqLineIntl);
  IMapViewHost* view = MapViewHost();
  if (view) {
    m_recordTrackCheck->setChecked(view->GetTrackRecorder().IsRecording());
    m_showTrackCheck->setChecked(view->GetTrackRecorder().IsShown());
  }
  m_ptNumSpin->SetValue(m_ptNum);
  m_linePtNumSpin->SetValue(m_linePtNum);
  m_seqLineIntlSpin->SetValue(m_seqLineIntl);
  FillLists();
  UpdateControls();
  PlaceNtripButton();
  SetTimer(GetSafeHwnd(), kCaptionTimer, 1000, nullptr);
  // Without a view, a workspace manager or an open project both track options are disabled; they
  // keep the state set above, and OnOK still applies it when there is a view.
  const bool projectOpen =
      view && view->GetWorkspaceMgr() && !view->GetWorkspaceMgr()->IsProjectClosed();
  m_recordTrackCheck->setEnabled(projectOpen);
  m_showTrackCheck->setEnabled(projectOpen);
  // Only the user's choices, not the selection made above, act at once.
  connect(m_hardTypeCombo, &QComboBox::currentIndexChanged, this,
          [this](int index) { OnHardTypeChanged(index); });
  connect(m_showTrackCheck, &QCheckBox::clicked, this,
          [this](bool checked) { OnShowTrackClicked(checked); });
  return TRUE;
}

// The index of a type in this list is used as the type number by OnHardTypeChanged and OnOK, so
// the table's rows must stand in the order of their numbers.
void CDlgPortSetting::FillLists() {
  for (const ReceiverTypeRow& type : kReceiverTypes) m_hardTypeCombo->addItem(Q(type.name));
  for (int port = 1; port <= kPortCount; ++port)
    m_portCombo->addItem(QStringLiteral("COM%1").arg(port));
  for (const wchar_t* baud : kBauds) m_baudCombo->addItem(Q(baud));
}

void CDlgPortSetting::UpdateControls() {
  const int type = m_config.HardType;
  m_portCombo->setEnabled(HasSerialSettings(type));
  m_baudCombo->setEnabled(HasSerialSettings(type));
  m_ntripButton->setVisible(UsesBridge(type) || ReceiverTypeRowOf(type).ntripLibrary ||
                            m_config.DGPSSource == 7);
  // An open source locks type, port and baud rate, while a closed one disables the NTRIP button
  // even where the type makes it visible.
  if (m_gnssOpen) {
    m_portCombo->setEnabled(false);
    m_baudCombo->setEnabled(false);
    m_hardTypeCombo->setEnabled(false);
  } else {
    m_ntripButton->setEnabled(false);
  }
  int sessionState = 0;
  if (CGlobalData::GetInstance()->GetDiffSessionState(sessionState) &&
      (sessionState == 0 || sessionState == 1))
    m_ntripButton->setText(QString::fromUtf8(kNtripCaption));
  // Out of the lists: no selection (the row of a number outside the
  // receiver types has none).
  m_hardTypeCombo->setCurrentIndex(ReceiverTypeRowOf(type).type);
  // Port 3 selects index 2; 0 or 41 selects nothing, and ReadPortAndBaud then keeps the stored
  // number.
  m_portCombo->setCurrentIndex(m_config.Port >= 1 && m_config.Port <= kPortCount ? m_config.Port - 1
                                                                                 : -1);
  m_baudCombo->setCurrentIndex(m_baudCombo->findText(QString::number(m_config.Baud)));
}

// The button lies in the content area, below the title strip.
void CDlgPortSetting::PlaceNtripButton() {
  QRect place = m_ntripButton->geometry();
  // QRect counts its bottom row as part of the rectangle, hence the extra 1. With a height of 300
  // and a strip of 20, the bottom row is 274 of a content area ending at 279, which leaves 5 rows
  // free.
  place.moveBottom(height() - kNtripButtonBottomGap - 1 - TitleStripHeight());
  m_ntripButton->setGeometry(place);
}

BOOL CDlgPortSetting::OnCommand(UINT id) {
  if (id == IDC_BUTTON_NTRIP) {
    OnNtripButton();
    return TRUE;
  }
  return CAdScreenDlg::OnCommand(id);
}

LRESULT CDlgPortSetting::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The timer was set without a callback, so it arrives here as a message; timers with another id
  // go on to the base class.
  if (message == WM_TIMER && wParam == kCaptionTimer) {
    m_ntripButton->setText(QString::fromUtf8(kNtripCaption));
    return 0;
  }
  return CAdScreenDlg::WindowProc(message, wParam, lParam);
}

void CDlgPortSetting::OnHardTypeChanged(int index) {
  m_portCombo->setEnabled(HasSerialSettings(index));
  m_baudCombo->setEnabled(HasSerialSettings(index));
  if (UsesBridge(index)) {
    CParseNMEA* client = CParseNMEA::GetInstance();
    // The service gets the stored settings, not the type just chosen, which is stored only by
    // OnOK.
    client->StartGnssService(CGlobalData::GetInstance()->GetGpsConfig());
    client->SendSetGps();
  } else if (const wchar_t* setup = ReceiverTypeRowOf(index).setupProgram) {
    // Without the receiver's own program nothing happens.
    Geo_StartProgram(setup, {});
  }
}

void CDlgPortSetting::OnShowTrackClicked(bool checked) {
  // Showing the track implies recording it.
  if (checked) m_recordTrackCheck->setChecked(true);
  // Unticking only unlocks the recording box; it stays ticked until the user clears it.
  m_recordTrackCheck->setEnabled(!checked);
}

void CDlgPortSetting::OnNtripButton() {
  // The type comes from the working copy and not from the list. The button is enabled only while a
  // source is open, when the list is locked, so the two cannot drift apart.
  if (ReceiverTypeRowOf(m_config.HardType).ntripLibrary) {
    CDlgNtripSet dialog(this);
    dialog.DoModal();
  } else {
    CParseNMEA::GetInstance()->StartVrs();
  }
}

void CDlgPortSetting::OnOK() {
  CGlobalData* global = CGlobalData::GetInstance();
  const int type = m_hardTypeCombo->currentIndex();
  // Without a selected type the receiver settings stay as stored, while the counts and track
  // options below still apply.
  if (type >= 0) {
    m_config.HardType = type;
    // For a type without a serial link the earlier port and baud rate are kept, ready for a return
    // to a serial type.
    if (HasSerialSettings(type)) ReadPortAndBaud();
    global->StoreGpsConfig(m_config);
    if (!global->SaveGpsConfig(m_config)) MessageBox(this, L"gps配置存入失败！", nullptr, MB_OK);
  }
  m_ptNum = m_ptNumSpin->GetValue(m_ptNum);
  m_linePtNum = m_linePtNumSpin->GetValue(m_linePtNum);
  m_seqLineIntl = m_seqLineIntlSpin->GetValue(m_seqLineIntl);
  global->SetCollectSettings(m_ptNum, m_linePtNum, m_seqLineIntl);
  ApplyTrackOptions();
  EndDialog(IDOK);
}

// A list without a selection (a stored value outside it) keeps the stored
// value rather than storing 0.
void CDlgPortSetting::ReadPortAndBaud() {
  // mid(3) drops the "COM" prefix, so "COM12" gives 12.
  if (m_portCombo->currentIndex() >= 0) m_config.Port = m_portCombo->currentText().mid(3).toInt();
  if (m_baudCombo->currentIndex() >= 0) m_config.Baud = m_baudCombo->currentText().toInt();
}

void CDlgPortSetting::ApplyTrackOptions() {
  IMapViewHost* view = MapViewHost();
  if (!view) return;
  CTrackRecorder& recorder = view->GetTrackRecorder();
  const bool record = m_recordTrackCheck->isChecked();
  // Start and Stop are called only on a change, so that OK with the box left ticked does not
  // restart a running recording.
  if (!recorder.IsRecording() && record)
    recorder.Start(kTrackInterval);
  else if (recorder.IsRecording() && !record)
    recorder.Stop();
  recorder.SetShown(m_showTrackCheck->isChecked());
}

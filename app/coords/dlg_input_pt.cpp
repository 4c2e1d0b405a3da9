/*
 * Edits one control point that lives in m_point. Opening the dialog writes the point into the
 * edits; fetching, inverting and OK first read the edits back through ReadFields, which replaces
 * the point only when all of them parse. B and L have two sets of edits in the same place, one
 * decimal and one split into degrees, minutes and seconds, and the check box decides which is
 * shown. A fetch only starts the averaging: its result comes later as a window message, which
 * WindowProc hands to OnPosition.
 */
#include "coords/dlg_input_pt.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <cstdint>

#include "geo_mercator.h"
#include "geo_number_text.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "ui/soft_input_panel.h"
#include "win/window_messages.h"
#include "workspace/collect_messages.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr double kDegreesPerMinute = 0.016666666666666666;
constexpr double kDegreesPerSecond = 0.0002777777777777778;

// Indexes into m_numbers. The field table in the constructor and the target list in ReadFields
// follow the same order, so a change to one has to be made in all three.
enum Number { kNorth, kEast, kHeight, kB, kL, kH };

QString NumberText(double value) { return QString::fromStdString(Geo_ShortestText(value)); }

// False, after telling the user and putting the caret there, when the edit
// holds no number, or no whole number where one is wanted.
bool ReadNumber(QWidget* dialog, QLineEdit* edit, double& value, bool whole = false) {
  double number = 0;
  // A value with a fraction fails the whole-number test: 30.5 truncates to 30 and is refused,
  // while 30.0 passes.
  if (!Geo_FieldNumber(edit->text().toStdWString(), number) ||
      (whole && std::trunc(number) != number)) {
    MessageBox(dialog, whole ? L"请输入一个整数。" : L"请输入一个数字。", nullptr,
               MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  // Written only on success, so after a refusal the caller's variable still has its earlier value.
  value = number;
  return true;
}

}  // namespace

CDlgInputPt::CDlgInputPt(QWidget* parent)
    : CDialog(IDD, parent), m_name(new QLineEdit), m_dms(new QCheckBox(QStringLiteral("度分秒"))) {
  setWindowTitle(QStringLiteral("控制点"));
  const auto label = [this](const char* text, const QRect& at) {
    PlaceControl(new QLabel(QString::fromUtf8(text)), -1, at);
  };
  label("点名：", QRect(4, 4, 28, 10));
  PlaceControl(m_name, IDC_NAME, QRect(34, 2, 122, 14));

  PlaceControl(new QGroupBox(QStringLiteral("投影坐标")), -1, QRect(2, 18, 156, 59));
  PlaceControl(new QGroupBox(QStringLiteral("WGS84坐标")), -1, QRect(2, 79, 156, 59));
  const struct {
    const char* label;
    int id;
    int y;
  } fields[] = {{"北：", IDC_NORTH, 29}, {"东：", IDC_EAST, 45}, {"h：", IDC_HEIGHT, 61},
                {"B：", IDC_B, 90},      {"L：", IDC_L, 106},    {"H：", IDC_H, 122}};
  for (int i = 0; i < 6; ++i) {
    label(fields[i].label, QRect(8, fields[i].y + 2, 18, 10));
    m_numbers[size_t(i)] = new QLineEdit;
    PlaceControl(m_numbers[size_t(i)], fields[i].id, QRect(28, fields[i].y, 124, 14));
  }
  const auto dmsEdits = [this](int degrees, int minutes, int seconds, int y) {
    DmsEdits edits{new QLineEdit, new QLineEdit, new QLineEdit};
    PlaceControl(edits.degrees, degrees, QRect(28, y, 40, 14));
    PlaceControl(edits.minutes, minutes, QRect(70, y, 40, 14));
    PlaceControl(edits.seconds, seconds, QRect(112, y, 40, 14));
    return edits;
  };
  m_bDms = dmsEdits(IDC_B_DEGREES, IDC_B_MINUTES, IDC_B_SECONDS, 90);
  m_lDms = dmsEdits(IDC_L_DEGREES, IDC_L_MINUTES, IDC_L_SECONDS, 106);

  PlaceControl(m_dms, IDC_DMS, QRect(4, 141, 50, 14));
  // clicked comes from the user and not from setChecked, so OnDmsToggled can put the tick back
  // without being called again.
  connect(m_dms, &QCheckBox::clicked, this, [this] { OnDmsToggled(); });
  AddButton(IDC_FETCH, QStringLiteral("获取"), QRect(62, 141, 44, 14));
  AddButton(IDC_INVERSE, QStringLiteral("反算"), QRect(110, 141, 44, 14));
  AddButton(IDOK, QStringLiteral("确定"), QRect(24, 160, 50, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(86, 160, 50, 14));
}

// Puts the input panel away however the dialog was closed.
CDlgInputPt::~CDlgInputPt() { SipShowIM(SIPF_OFF); }

BOOL CDlgInputPt::OnInitDialog() {
  CDialog::OnInitDialog();
  SipShowIM(SIPF_ON);
  // Cleared before ShowFields, so that the dialog opens on the decimal edits and ShowWgs84 leaves
  // the hidden triples alone.
  m_dms->setChecked(false);
  for (const DmsEdits* edits : {&m_bDms, &m_lDms}) {
    edits->degrees->hide();
    edits->minutes->hide();
    edits->seconds->hide();
  }
  ShowFields();
  // The filter reaches the controls that exist by now. It lets a tap on an edit bring the input
  // panel up and a tap on another control put it away.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  return TRUE;
}

BOOL CDlgInputPt::OnCommand(UINT id) {
  switch (id) {
    case IDC_FETCH:
      OnFetch();
      return TRUE;
    case IDC_INVERSE:
      OnInverse();
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

void CDlgInputPt::ShowFields() {
  m_name->setText(QString::fromStdWString(m_point.name));
  m_numbers[kNorth]->setText(NumberText(m_point.north));
  m_numbers[kEast]->setText(NumberText(m_point.east));
  m_numbers[kHeight]->setText(NumberText(m_point.h));
  ShowWgs84();
}

void CDlgInputPt::ShowWgs84() {
  m_numbers[kB]->setText(NumberText(m_point.B));
  m_numbers[kL]->setText(NumberText(m_point.L));
  m_numbers[kH]->setText(NumberText(m_point.H));
  // The decimal edits are written even while the triples cover them, because ReadFields goes on
  // parsing them. The triples need filling only while they are shown.
  if (m_dms->isChecked()) {
    ShowDms(m_bDms, m_point.B);
    ShowDms(m_lDms, m_point.L);
  }
}

bool CDlgInputPt::ReadFields() {
  // Collected in a local point, so a number refused halfway leaves m_point as it was.
  ControlPoint read;
  read.name = Geo_string(m_name->text().toStdWString());
  double* const targets[] = {&read.north, &read.east, &read.h, &read.B, &read.L, &read.H};
  for (size_t i = 0; i < m_numbers.size(); ++i)
    if (!ReadNumber(this, m_numbers[i], *targets[i])) return false;
  // The degree fields stand in place of B and L while they are shown.
  if (m_dms->isChecked() && (!ReadDms(m_bDms, read.B) || !ReadDms(m_lDms, read.L))) return false;
  m_point = read;
  return true;
}

void CDlgInputPt::ShowDms(const DmsEdits& edits, double degrees) {
  // Whole thousandths of a second, so that 39.5 splits into 39, 30 and 0
  // and not into 39, 29 and 59.99999.
  const std::int64_t thousandths = std::llround(std::fabs(degrees) * 3600000.0);
  // The sign goes onto each part, since a whole part of 0 cannot carry it. For -0.5125 the count
  // is 1845000 thousandths, which splits into 0, 30 and 45 and is shown as 0, -30 and -45.
  const int sign = degrees < 0 ? -1 : 1;
  const std::int64_t whole = thousandths / 3600000;
  const std::int64_t minutes = thousandths / 60000 % 60;
  const double seconds = double(thousandths % 60000) / 1000;
  edits.degrees->setText(QString::number(sign * whole));
  edits.minutes->setText(QString::number(sign * minutes));
  // Zero seconds are set apart because -1 times 0.0 is a negative zero, which could show up as a
  // minus sign in the text.
  edits.seconds->setText(NumberText(seconds == 0 ? 0.0 : sign * seconds));
}

bool CDlgInputPt::ReadDms(const DmsEdits& edits, double& degrees) {
  double whole = 0, minutes = 0, seconds = 0;
  if (!ReadNumber(this, edits.degrees, whole, true) ||
      !ReadNumber(this, edits.minutes, minutes, true) || !ReadNumber(this, edits.seconds, seconds))
    return false;
  // The parts are added with their own signs, matching what ShowDms writes: -39, -30 and 0 give
  // -39.5. A minus on the degrees alone does not extend to the minutes and seconds.
  degrees = whole + minutes * kDegreesPerMinute + seconds * kDegreesPerSecond;
  return true;
}

void CDlgInputPt::PlaceDms(QLineEdit* decimal, const DmsEdits& edits) {
  // Takes the decimal edit's present geometry in pixels, so the triple lands where the edit is
  // now. A width of 248 gives steps of 82 and three boxes 77 wide, with a gap of 5 after each.
  const QRect at = decimal->geometry();
  const int third = at.width() / 3;
  QLineEdit* const parts[] = {edits.degrees, edits.minutes, edits.seconds};
  for (int i = 0; i < 3; ++i) {
    parts[i]->setGeometry(at.x() + i * third, at.y(), third - 5, at.height());
    parts[i]->show();
  }
  decimal->hide();
}

void CDlgInputPt::OnDmsToggled() {
  if (m_dms->isChecked()) {
    double B = 0, L = 0;
    // Both values must parse before anything is hidden. Otherwise ReadFields would later refuse a
    // decimal edit that the user cannot see.
    if (!ReadNumber(this, m_numbers[kB], B) || !ReadNumber(this, m_numbers[kL], L)) {
      m_dms->setChecked(false);
      return;
    }
    ShowDms(m_bDms, B);
    ShowDms(m_lDms, L);
    PlaceDms(m_numbers[kB], m_bDms);
    PlaceDms(m_numbers[kL], m_lDms);
    return;
  }
  double B = 0, L = 0;
  // On a refusal the tick returns and the triples stay, with the caret in the part that has to be
  // corrected.
  if (!ReadDms(m_bDms, B) || !ReadDms(m_lDms, L)) {
    m_dms->setChecked(true);
    return;
  }
  for (const DmsEdits* edits : {&m_bDms, &m_lDms}) {
    edits->degrees->hide();
    edits->minutes->hide();
    edits->seconds->hide();
  }
  // The decimal text now comes from the triple, so it is rounded to a thousandth of a second even
  // if nothing was typed: 39.123456789 comes back as about 39.123456667.
  m_numbers[kB]->setText(NumberText(B));
  m_numbers[kL]->setText(NumberText(L));
  m_numbers[kB]->show();
  m_numbers[kL]->show();
}

void CDlgInputPt::OnFetch() {
  // Reading first keeps what the user has typed in m_point, so the fix that arrives later replaces
  // B, L and H and nothing else.
  if (!ReadFields() || !m_workspace) return;
  int samples = 0, linePoints = 0, interval = 0;
  CGlobalData::GetInstance()->GetCollectSettings(samples, linePoints, interval);
  m_workspace->StartAveraging(GetSafeHwnd(), samples, true);
}

void CDlgInputPt::OnPosition(const CollectPosition& position) {
  if (!position.valid) {
    MessageBox(this, L"GPS未定位！", nullptr, MB_OK);
    return;
  }
  // x is the longitude and y the latitude, so they cross over on the way into B and L. The height
  // is taken as it comes in both cases.
  double lon = position.x, lat = position.y;
  // A web-map project averages into Mercator whatever was asked for.
  if (m_workspace && m_workspace->IsWebMapProject())
    MercatorToLonLat(position.x, position.y, lon, lat);
  m_point.B = lat;
  m_point.L = lon;
  m_point.H = position.z;
  ShowWgs84();
}

void CDlgInputPt::OnInverse() {
  if (!ReadFields() || !m_workspace || m_workspace->IsProjectClosed() ||
      !m_workspace->IsProjected())
    return;
  // Results go into locals, so a failed conversion leaves the shown position untouched. PlaneToGeo
  // takes east before north and gives longitude before latitude.
  double lon = 0, lat = 0, H = 0;
  if (!m_workspace->PlaneToGeo(m_point.east, m_point.north, m_point.h, lon, lat, H)) return;
  m_point.B = lat;
  m_point.L = lon;
  m_point.H = H;
  ShowWgs84();
}

void CDlgInputPt::OnOK() {
  // m_point takes the edits before the name is checked, so it may already hold a refused name. The
  // point is meant to be read only after DoModal returns IDOK.
  if (!ReadFields()) return;
  if (m_point.name.empty()) {
    MessageBox(this, L"点名不能为空", nullptr, MB_OK);
    return;
  }
  if (m_point.name.find(L',') != Geo_string::npos) {
    MessageBox(this, L"点名不能包含逗号！", nullptr, MB_OK);
    return;
  }
  EndDialog(IDOK);
}

LRESULT CDlgInputPt::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COLLECT_POSITION) {
    OnPosition(CollectPositionOf(lParam));
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

bool CDlgInputPt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress)
    SipShowIM(qobject_cast<QLineEdit*>(watched) ? SIPF_ON : SIPF_OFF);
  return CDialog::eventFilter(watched, event);
}

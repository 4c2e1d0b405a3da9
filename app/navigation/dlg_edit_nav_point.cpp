/*
 * Edits one waypoint's name and position and writes it to the view's waypoint store. OnInitDialog
 * fills the edits from the public members, which the caller sets before DoModal; OnOK takes the
 * name and, through ReadPosition, the position back into them, and StorePoint picks the store call
 * by m_bEdit and the WGS84 radio. The position is held in one of two sets of edits, decimal or
 * degrees, minutes and seconds: m_dms tells which set is shown and read, and ShowDms carries the
 * values across.
 */
#include "navigation/dlg_edit_nav_point.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "geo_number_text.h"
#include "navigation/navigation_host.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "ui/soft_input_panel.h"
#include "workspace/navi_point_db.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr int IDC_STATIC = -1;
// The gap between the parts of a coordinate, pixels.
constexpr int kPartGap = 5;
// Seconds to the ten-thousandth: some millimetres on the ground.
constexpr int kSecondsDecimals = 4;

QString NumberText(double value) { return QString::fromStdString(Geo_ShortestText(value)); }

struct DmsParts {
  double degrees;  // whole, carrying the sign (-0 included)
  double minutes;  // whole
  double seconds;
};

// Split straight from the decimal degrees: a detour through the packed
// ddd.mmss form would cut the seconds to three decimals.
DmsParts SplitDegrees(double value) {
  // Minutes and seconds come from the absolute value and the sign goes onto the degrees alone:
  // -0.5 splits into -0, 30 and 0. The negative zero keeps a position less than a degree west or
  // south of zero on its side.
  const double whole = std::trunc(std::fabs(value));
  const double minutes = (std::fabs(value) - whole) * 60;
  return {std::copysign(whole, value), std::trunc(minutes), (minutes - std::trunc(minutes)) * 60};
}

double JoinDegrees(double degrees, double minutes, double seconds) {
  // The parts are added as sizes and the sign is put on last. signbit sees the sign of -0, which a
  // test for degrees < 0 would miss: -0, 30 and 0 give a size of 0.5 and the result -0.5.
  const double size = std::fabs(degrees) + minutes / 60 + seconds / 3600;
  return std::signbit(degrees) ? -size : size;
}

bool ReadNumber(const QLineEdit* edit, double& value) {
  return Geo_FieldNumber(edit->text().toStdWString(), value);
}

bool ReadDms(QLineEdit* const (&parts)[3], double& value) {
  double degrees = 0, minutes = 0, seconds = 0;
  if (!ReadNumber(parts[0], degrees) || !ReadNumber(parts[1], minutes) ||
      !ReadNumber(parts[2], seconds))
    return false;
  // A sum that is not finite has already been written here when false is returned, so callers use
  // `value` only on true.
  value = JoinDegrees(degrees, minutes, seconds);
  return std::isfinite(value);
}

void WriteDms(QLineEdit* const (&parts)[3], double value) {
  const DmsParts split = SplitDegrees(value);
  parts[0]->setText(NumberText(split.degrees));
  parts[1]->setText(NumberText(split.minutes));
  parts[2]->setText(QString::fromStdString(Geo_FixedText(split.seconds, kSecondsDecimals)));
  // Where a part is too narrow for its digits, its leading ones show.
  for (QLineEdit* part : parts) part->setCursorPosition(0);
}

// The three parts side by side over the decimal edit's rectangle.
void LayOver(QLineEdit* const (&parts)[3], const QRect& decimal) {
  // Integer division, with a gap taken off each part: an edit 224 pixels wide gives 224 / 3 - 5 =
  // 69, so the parts start 0, 74 and 148 pixels in and the last ends at 217.
  const int width = decimal.width() / 3 - kPartGap;
  for (int i = 0; i < 3; ++i)
    parts[i]->setGeometry(decimal.left() + i * (width + kPartGap), decimal.top(), width,
                          decimal.height());
}

}  // namespace

// `view` is used in the initialisers already, so it must not be null, and m_store stays a
// reference to its store for the dialog's whole life.
CDlgEditNavPoint::CDlgEditNavPoint(QWidget* parent, INavigationHost* view)
    : CNonFSDialog(IDD, parent),
      m_view(view),
      m_store(view->GetNaviPointDb()),
      m_name(new QLineEdit),
      m_x(new QLineEdit),
      m_y(new QLineEdit),
      m_xParts{new QLineEdit, new QLineEdit, new QLineEdit},
      m_yParts{new QLineEdit, new QLineEdit, new QLineEdit},
      m_dms(new QCheckBox(QStringLiteral("度分秒"))),
      m_wgs84(new QRadioButton(QStringLiteral("WGS84"))),
      m_target(new QRadioButton(QStringLiteral("目标坐标"))) {
  setWindowTitle(QStringLiteral("航点编辑"));
  SetTemplateSize(160, 96);
  const struct {
    const char* label;
    QLineEdit* edit;
    int id;
  } rows[] = {{"航点名称：", m_name, IDC_EDIT_NAME},
              {"东向坐标：", m_x, IDC_EDIT_X},
              {"北向坐标：", m_y, IDC_EDIT_Y}};
  int y = 4;
  // The rows land at y = 4, 22 and 40; the edits for degrees, minutes and seconds below repeat the
  // 22 and 40.
  for (const auto& row : rows) {
    PlaceControl(new QLabel(QString::fromUtf8(row.label)), IDC_STATIC, QRect(4, y + 2, 40, 10));
    PlaceControl(row.edit, row.id, QRect(44, y, 112, 14));
    y += 18;
  }
  const int xIds[] = {IDC_EDIT_X_DEGREES, IDC_EDIT_X_MINUTES, IDC_EDIT_X_SECONDS};
  const int yIds[] = {IDC_EDIT_Y_DEGREES, IDC_EDIT_Y_MINUTES, IDC_EDIT_Y_SECONDS};
  // The three parts of a coordinate share one rectangle here and stay hidden; ShowDms spreads them
  // out with LayOver before it shows them.
  for (int i = 0; i < 3; ++i) {
    PlaceControl(m_xParts[i], xIds[i], QRect(44, 22, 32, 14));
    PlaceControl(m_yParts[i], yIds[i], QRect(44, 40, 32, 14));
    m_xParts[i]->hide();
    m_yParts[i]->hide();
  }
  // The pair's handlers keep one of them checked.
  for (QRadioButton* radio : {m_wgs84, m_target}) radio->setAutoExclusive(false);
  PlaceControl(m_wgs84, IDC_RADIO_WGS84, QRect(4, 58, 44, 12));
  PlaceControl(m_target, IDC_RADIO_TARGET, QRect(52, 58, 54, 12));
  PlaceControl(m_dms, IDC_CHECK_DMS, QRect(110, 58, 46, 12));
  // clicked comes from a tap and not from setChecked, so OnCommand can set the buttons without
  // calling itself again.
  connect(m_wgs84, &QRadioButton::clicked, this, [this] { OnCommand(IDC_RADIO_WGS84); });
  connect(m_target, &QRadioButton::clicked, this, [this] { OnCommand(IDC_RADIO_TARGET); });
  connect(m_dms, &QCheckBox::clicked, this, [this] { OnCommand(IDC_CHECK_DMS); });
  AddButton(IDC_BUTTON_MAP_PICK, QStringLiteral("地图取点"), QRect(4, 76, 48, 14));
  AddButton(IDOK, QStringLiteral("确定"), QRect(56, 76, 48, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(108, 76, 48, 14));
}

BOOL CDlgEditNavPoint::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  PlaceOnScreen();
  // Only a new waypoint without a place may still be picked on the map or change its coordinate
  // system.
  const bool pickable = !m_bEdit && !m_bPositionGiven;
  GetDlgItem(IDC_BUTTON_MAP_PICK)->setVisible(pickable);
  if (!m_bEdit) {
    // The number only serves the proposed name: with a highest id of 7 the edit starts with
    // "航点_8". StorePoint does not pass it on when it inserts. Any name the caller gave a new
    // waypoint is replaced.
    m_nId = m_store.MaxId() + 1;
    m_strName.format(L"航点_%d", m_nId);
  }
  m_name->setText(QString::fromStdWString(m_strName.toWString()));
  // A new waypoint without a place starts with empty coordinates.
  if (!pickable) {
    m_x->setText(NumberText(m_dX));
    m_y->setText(NumberText(m_dY));
  }
  const bool targetOffered = m_view->GetWorkspaceMgr()->HasTransParams();
  // Without transformation parameters WGS 84 is the one choice left, so the flag is settled before
  // the radios and the checkbox take their state from it.
  if (!targetOffered) m_bWgs84 = true;
  m_wgs84->setChecked(m_bWgs84);
  m_target->setChecked(!m_bWgs84);
  // The radios do not convert the numbers in the edits, so they are locked once a position is
  // given: the same digits would otherwise be stored in another system.
  m_wgs84->setEnabled(pickable);
  m_target->setEnabled(pickable && targetOffered);
  m_dms->setChecked(false);
  m_dms->setVisible(m_bWgs84);
  // Every tap inside the dialog decides on the input panel.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  SipShowIM(SIPF_ON);
  return TRUE;
}

// Higher than centred, so that the input panel leaves the edits in view.
void CDlgEditNavPoint::PlaceOnScreen() {
  const QSize screen = AssumedScreenSize();
  const QSize window = frameGeometry().size();
  const int x = (screen.width() - window.width()) / 2;
  // On a screen 320 high, a window 200 high has (320 - 200) / 2 = 60 above it when centred; with a
  // title strip no taller than that, it goes to 40.
  const int y = std::max(TitleStripHeight(), (screen.height() - window.height()) / 2) - 20;
  move(AssumedScreenOrigin() + QPoint(x, y));
}

// The name edit counts as well: the question is whether a tap on `object` needs the input panel.
bool CDlgEditNavPoint::IsCoordinateEdit(QObject* object) const {
  if (object == m_name || object == m_x || object == m_y) return true;
  return std::find(std::begin(m_xParts), std::end(m_xParts), object) != std::end(m_xParts) ||
         std::find(std::begin(m_yParts), std::end(m_yParts), object) != std::end(m_yParts);
}

bool CDlgEditNavPoint::eventFilter(QObject* watched, QEvent* event) {
  // The filter only switches the panel; the press goes on to its widget as usual.
  if (event->type() == QEvent::MouseButtonPress)
    SipShowIM(IsCoordinateEdit(watched) ? SIPF_ON : SIPF_OFF);
  return CNonFSDialog::eventFilter(watched, event);
}

// The filter watches the child widgets, so presses on the dialog's own surface are handled here.
void CDlgEditNavPoint::mousePressEvent(QMouseEvent* event) {
  SipShowIM(SIPF_OFF);
  CNonFSDialog::mousePressEvent(event);
}

BOOL CDlgEditNavPoint::OnCommand(UINT id) {
  switch (id) {
    // With auto-exclusion off, a tap on the checked radio unchecks it; setting both states again
    // keeps exactly one checked.
    case IDC_RADIO_WGS84:
      m_wgs84->setChecked(true);
      m_target->setChecked(false);
      m_dms->show();
      return TRUE;
    case IDC_RADIO_TARGET:
      m_wgs84->setChecked(false);
      m_target->setChecked(true);
      m_dms->hide();
      // Degrees, minutes and seconds go with longitude and latitude only. The typed values are
      // carried back to the decimal edits, as the hidden checkbox could no longer be used to leave
      // that form.
      if (m_dms->isChecked()) {
        m_dms->setChecked(false);
        ShowDms(false);
      }
      return TRUE;
    case IDC_CHECK_DMS:
      ShowDms(m_dms->isChecked());
      return TRUE;
    case IDC_BUTTON_MAP_PICK:
      // The editor runs on top of the manager's own modal run, so both are ended for the map to
      // take the next tap.
      if (auto* manager = dynamic_cast<CDialog*>(parentWidget())) manager->EndDialog(1);
      m_view->PickWaypointOnMap();
      EndDialog(kPickedOnMap);
      return TRUE;
    default:
      return CNonFSDialog::OnCommand(id);
  }
}

// The values move between the forms as typed; one that does not read
// stays as it is in the form left.
void CDlgEditNavPoint::ShowDms(bool dms) {
  if (dms) {
    double x = 0, y = 0;
    if (ReadNumber(m_x, x)) WriteDms(m_xParts, x);
    if (ReadNumber(m_y, y)) WriteDms(m_yParts, y);
    LayOver(m_xParts, m_x->geometry());
    LayOver(m_yParts, m_y->geometry());
  } else {
    double x = 0, y = 0;
    if (ReadDms(m_xParts, x)) m_x->setText(NumberText(x));
    if (ReadDms(m_yParts, y)) m_y->setText(NumberText(y));
  }
  m_x->setVisible(!dms);
  m_y->setVisible(!dms);
  for (QLineEdit* part : m_xParts) part->setVisible(dms);
  for (QLineEdit* part : m_yParts) part->setVisible(dms);
}

bool CDlgEditNavPoint::ReadPosition() {
  // Read into locals, so that a failure on either coordinate leaves m_dX and m_dY as they were.
  double x = 0, y = 0;
  const bool read = m_dms->isChecked() ? ReadDms(m_xParts, x) && ReadDms(m_yParts, y)
                                       : ReadNumber(m_x, x) && ReadNumber(m_y, y);
  if (!read) return false;
  // The limits themselves pass, 180 and 90 included. Target coordinates are plane values and have
  // no such range.
  if (m_wgs84->isChecked() && (std::fabs(x) > 180 || std::fabs(y) > 90)) return false;
  m_dX = x;
  m_dY = y;
  return true;
}

void CDlgEditNavPoint::OnOK() {
  // The name is taken over before the checks, so m_strName holds what was typed even when the
  // editor stays open.
  m_strName = m_name->text().toStdWString();
  if (m_strName.empty()) {
    MessageBox(this, L"请输入航点名称！", nullptr, MB_OK);
    return;
  }
  if (!ReadPosition()) {
    MessageBox(this, L"坐标输入有误！", nullptr, MB_OK);
    return;
  }
  StorePoint();
}

void CDlgEditNavPoint::StorePoint() {
  // The radio tells the store how to take the numbers: as longitude and latitude, or as plane
  // coordinates through the Plane calls.
  const bool wgs84 = m_wgs84->isChecked();
  if (m_bEdit) {
    const bool stored = wgs84 ? m_store.UpdatePoint(m_nId, m_strName, m_dX, m_dY)
                              : m_store.UpdatePointPlane(m_nId, m_strName, m_dX, m_dY);
    if (!stored) MessageBox(this, L"存在同名航点！", nullptr, MB_OK);
  } else {
    const int result = wgs84 ? m_store.InsertPoint(m_strName, m_dX, m_dY)
                             : m_store.AddPointPlane(m_strName, m_dX, m_dY);
    if (result == CNaviPointDB::kNameTaken) MessageBox(this, L"航点重名！", nullptr, MB_OK);
    // Nothing stored (the store closed, a failed conversion): the entry
    // stays for another try.
    if (result != CNaviPointDB::kInserted) return;
  }
  SipShowIM(SIPF_OFF);
  EndDialog(IDOK);
}

void CDlgEditNavPoint::OnCancel() {
  SipShowIM(SIPF_OFF);
  CNonFSDialog::OnCancel();
}

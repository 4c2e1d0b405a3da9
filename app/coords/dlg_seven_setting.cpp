/*
 * Shows the datum-shift parameters of the host's transformation in one set of seven rows, which
 * serve either the seven-parameter or the four-parameter method. Refresh picks the method's labels
 * and values, hides the rows it does not use and fits the group around the rest; for a WGS 84
 * target it hides them all behind a message. Each keystroke goes back through OnFieldEdited to
 * ReadSeven or ReadFour, which rebuild the whole set, using FieldValue to keep the stored value of
 * a field that was not touched. Rotations are radians in the transformation and arc-seconds on the
 * page.
 */
#include "coords/dlg_seven_setting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "coords/number_field.h"
#include "coords/page_message.h"
#include "coords/spatial_ref_host.h"
#include "geodesy/coord_transform.h"
#include "ui/screen_metrics.h"

namespace {

// 180 * 3600 / pi; the next constant is its inverse. Refresh multiplies by this one, and the
// reading methods by the other.
constexpr double kSecondsPerRadian = 206264.80624709636;
constexpr double kRadiansPerSecond = 4.84813681109536e-6;
constexpr int kFirstRow = 13;

constexpr const wchar_t* kSevenLabels[] = {L"Dx:",     L"Dy:",     L"Dz:",    L"Rx(秒):",
                                           L"Ry(秒):", L"Rz(秒):", L"尺度比:"};
constexpr const wchar_t* kFourLabels[] = {L"Dx:", L"Dy:", L"旋转(秒):", L"尺度比:", L"高程"};
constexpr int kFourFieldCount = 5;
// The decimals each field holds: what the stored text keeps of it (13
// decimals of metres, of radians and of the four-parameter ratio, 12 of the
// seven-parameter scale, 3 of the height), and of radians in arc-seconds 7.
constexpr int kSevenDecimals[] = {13, 13, 13, 7, 7, 7, 12};
constexpr int kFourDecimals[] = {13, 13, 7, 13, 3};

// The group around the type and `fields` rows of fields, in dialog units.
QRect GroupRect(int fields) {
  // The type takes row 0, so the last of the fields starts that many row steps below it. The
  // height ends one row height and a small margin further down.
  return QRect(2, 2, CCoordPage::kPageWidth - 2,
               kFirstRow + fields * CCoordPage::kRowStep + CCoordPage::kRowHeight + 2);
}

// a = b = 0 is how the texts store "no change": the user sees ratio 1.
double ScaleRatio(const FourParams& four) { return four.a == 0 && four.b == 0 ? 1 : four.a; }

}  // namespace

CDlgSevenSetting::CDlgSevenSetting(ISpatialRefHost& host, QWidget* parent)
    : CCoordPage(IDD, host, parent),
      m_group(new QGroupBox(QStringLiteral("转换参数"))),
      m_typeLabel(new QLabel(QStringLiteral("类型："))),
      m_type(new QComboBox),
      m_message(new QLabel(QStringLiteral("目标椭球为WGS84无需设置转换参数！"), this)) {
  PlaceControl(m_group, -1, GroupRect(kFieldCount));
  PlaceControl(m_typeLabel, -1, QRect(kLabelLeft, kFirstRow, kLabelWidth, kRowHeight));
  PlaceControl(m_type, IDC_COMBO_TYPE, QRect(kBoxLeft, kFirstRow, kBoxWidth, kRowHeight));
  m_type->addItems({QStringLiteral("七参数"), QStringLiteral("四参数")});
  // All seven fields bring the input panel up when tapped, whichever method they serve at the
  // moment.
  QSet<QWidget*> typing;
  for (int i = 0; i < kFieldCount; ++i) {
    m_labels[i] = AddRowLabel(kSevenLabels[i], RowTop(kFirstRow, i + 1));
    m_fields[i] = AddRowBox(kFieldIds[i], RowTop(kFirstRow, i + 1), false);
    typing << m_fields[i];
    connect(m_fields[i], &QLineEdit::textEdited, this, [this] { OnFieldEdited(); });
  }
  connect(m_type, &QComboBox::activated, this, [this](int index) { OnTypeChosen(index); });

  // Over the whole page, outside the scrolled area.
  m_message->setObjectName(QString::number(IDC_STATIC_MESSAGE));
  SetUpPageMessage(*m_message);
  WatchTaps(typing);
  MakeScrollable();
}

BOOL CDlgSevenSetting::OnInitDialog() {
  CCoordPage::OnInitDialog();
  Refresh();
  return TRUE;
}

void CDlgSevenSetting::showEvent(QShowEvent* event) {
  Refresh();
  CCoordPage::showEvent(event);
}

void CDlgSevenSetting::resizeEvent(QResizeEvent* event) {
  CCoordPage::resizeEvent(event);
  // The message is a direct child of the page and not a placed control, so it has to be fitted to
  // the page by hand at each resize.
  m_message->setGeometry(rect());
}

QString CDlgSevenSetting::GetFieldLabel(int index) const { return m_labels[index]->text(); }

void CDlgSevenSetting::Refresh() {
  const CCoordTransform& trans = m_host.GetTransform();
  const bool none = trans.GetTargetEllipsoid().type == kEllipsoidWgs84;
  setEnabled(!none);
  m_message->setVisible(none);
  m_group->setVisible(!none);
  m_typeLabel->setVisible(!none);
  m_type->setVisible(!none);
  // Stands as the default should GetTransMethod leave the variable unset.
  int32_t method = kMethodSeven;
  trans.GetTransMethod(method);
  // The method serves directly as the row, so the two method constants must match the order in
  // which the combo was filled. Row -1 leaves the combo blank when no parameters are needed.
  m_type->setCurrentIndex(none ? -1 : method);
  const bool four = method == kMethodFour;
  const SevenParams& seven = trans.GetSevenParams();
  const FourParams& f = trans.GetFourParams();
  const double sevenValues[] = {seven.dx,
                                seven.dy,
                                seven.dz,
                                seven.rx * kSecondsPerRadian,
                                seven.ry * kSecondsPerRadian,
                                seven.rz * kSecondsPerRadian,
                                seven.scale};
  const double fourValues[] = {f.dx, f.dy, f.b * kSecondsPerRadian, ScaleRatio(f),
                               trans.GetHeightOffset()};
  for (int i = 0; i < kFieldCount; ++i) {
    // With four parameters rows 0 to 4 are used and rows 5 and 6 are hidden; hidden rows get their
    // seven-parameter label back and a 0.
    const bool shown = !none && (!four || i < kFourFieldCount);
    m_labels[i]->setVisible(shown);
    m_fields[i]->setVisible(shown);
    m_labels[i]->setText(QString::fromWCharArray(four && shown ? kFourLabels[i] : kSevenLabels[i]));
    if (!four)
      ShowNumber(m_fields[i], sevenValues[i], kSevenDecimals[i]);
    else if (shown)
      ShowNumber(m_fields[i], fourValues[i], kFourDecimals[i]);
    else
      ShowNumber(m_fields[i], 0);
  }
  // The group shrinks or grows with the number of rows, so its dialog units are mapped to pixels
  // again, and the scroll range has to follow the new height.
  m_group->setGeometry(MapDialogRect(GroupRect(four ? kFourFieldCount : kFieldCount)));
  UpdateScrollRange();
}

void CDlgSevenSetting::OnTypeChosen(int index) {
  m_host.GetTransform().SetTransMethod(index == 1 ? kMethodFour : kMethodSeven);
  // The same edits now stand for other quantities, so labels, values and visibility must all be
  // renewed before the user types again.
  Refresh();
}

double CDlgSevenSetting::FieldValue(int index, double current, double factor) const {
  // Typing 1 into an Rx field gives 1 * 4.84813681109536e-6 radians, while an untouched one
  // returns the stored radians bit for bit.
  return IsEdited(m_fields[index]) ? ReadNumber(m_fields[index]) * factor : current;
}

void CDlgSevenSetting::OnFieldEdited() {
  // The combo tells what the fields mean now, since Refresh sets it together with their labels.
  if (m_type->currentIndex() == 1)
    ReadFour();
  else
    ReadSeven();
}

void CDlgSevenSetting::ReadSeven() {
  CCoordTransform& trans = m_host.GetTransform();
  // The whole set is built from the old values before the setter runs, so reading through this
  // reference is finished when the transformation changes.
  const SevenParams& old = trans.GetSevenParams();
  trans.SetSevenParams({FieldValue(0, old.dx), FieldValue(1, old.dy), FieldValue(2, old.dz),
                        FieldValue(3, old.rx, kRadiansPerSecond),
                        FieldValue(4, old.ry, kRadiansPerSecond),
                        FieldValue(5, old.rz, kRadiansPerSecond), FieldValue(6, old.scale)});
  // The sigmas belonged to the set just replaced and do not describe typed values.
  trans.ClearSevenSigmas();
}

void CDlgSevenSetting::ReadFour() {
  CCoordTransform& trans = m_host.GetTransform();
  const FourParams& old = trans.GetFourParams();
  // What the fields show; an untouched ratio of 1 for "no change" is
  // stored as 1, so a rotation typed beside it keeps the scale.
  trans.SetFourParams({FieldValue(0, old.dx), FieldValue(1, old.dy),
                       FieldValue(2, old.b, kRadiansPerSecond), FieldValue(3, ScaleRatio(old))});
  // The height offset is kept apart from the four parameters, so the fifth row needs a store of
  // its own.
  trans.SetHeightOffset(FieldValue(4, trans.GetHeightOffset()));
}

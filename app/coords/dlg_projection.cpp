/*
 * Shows and edits the projection kept in the host's transformation; the page holds no copy of its
 * own. Refresh copies the parameters into the controls and decides which of them are enabled. A
 * user's change runs the other way: OnChanged gathers the kind and all five fields, stores them
 * together and then calls the owner's callback. Only signals that come from the user are
 * connected, so the texts written by Refresh do not come back as changes.
 */
#include "coords/dlg_projection.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "coords/number_field.h"
#include "coords/spatial_ref_host.h"
#include "geodesy/coord_transform.h"

namespace {

constexpr int kFirstRow = 13;
// The IDs, the labels, the values in Refresh and the reads in OnChanged share this order, which is
// also that of m_fields.
constexpr int kFieldIds[] = {CDlgProjection::IDC_EDIT_ORIGIN_LAT,
                             CDlgProjection::IDC_EDIT_CENTRAL_MERIDIAN,
                             CDlgProjection::IDC_EDIT_SCALE, CDlgProjection::IDC_EDIT_FALSE_EASTING,
                             CDlgProjection::IDC_EDIT_FALSE_NORTHING};
constexpr const wchar_t* kFieldLabels[] = {L"纬度原点：", L"中央经度：", L"尺 度 比：",
                                           L"坐标东偏：", L"坐标北偏："};
// Of the fields, those a tap brings the panel up for.
constexpr int kCentralMeridian = 1, kScale = 2, kFalseEasting = 3;

}  // namespace

CDlgProjection::CDlgProjection(ISpatialRefHost& host, std::function<void()> changed,
                               QWidget* parent)
    : CCoordPage(IDD, host, parent), m_changed(std::move(changed)), m_kind(new QComboBox) {
  // Tall enough for seven rows: the kind in row 0, the five fields in rows 1 to 5 and the unit in
  // row 6.
  PlaceControl(new QGroupBox(QStringLiteral("投影参数")), -1,
               QRect(2, 2, kPageWidth - 2, RowTop(kFirstRow, 6) + kRowHeight + 2));
  AddRowLabel(L"投影方式：", RowTop(kFirstRow, 0));
  PlaceControl(m_kind, IDC_COMBO_KIND,
               QRect(kBoxLeft, RowTop(kFirstRow, 0), kBoxWidth, kRowHeight));
  m_kind->addItems({QStringLiteral("无投影"), QStringLiteral("高斯投影")});
  for (int i = 0; i < 5; ++i) {
    AddRowLabel(kFieldLabels[i], RowTop(kFirstRow, i + 1));
    m_fields[i] = AddRowBox(kFieldIds[i], RowTop(kFirstRow, i + 1), false);
    // Passes false so that typing does not lead to Refresh, which would rewrite the text under the
    // user's caret.
    connect(m_fields[i], &QLineEdit::textEdited, this, [this] { OnChanged(false); });
  }
  AddRowLabel(L"单    位：", RowTop(kFirstRow, 6));
  m_unit = AddRowBox(IDC_EDIT_UNIT, RowTop(kFirstRow, 6), true);
  connect(m_kind, &QComboBox::activated, this, [this] { OnChanged(true); });
  WatchTaps({m_fields[kCentralMeridian], m_fields[kScale], m_fields[kFalseEasting]});
  MakeScrollable();
}

BOOL CDlgProjection::OnInitDialog() {
  CCoordPage::OnInitDialog();
  Refresh();
  return TRUE;
}

void CDlgProjection::Refresh() {
  ProjectionParam proj;
  m_host.GetTransform().GetProjParam(proj);
  m_kind->setCurrentIndex(proj.kind == kProjectionGauss ? 1 : 0);
  const double values[] = {proj.originLatitude, proj.centralMeridian, proj.scaleFactor,
                           proj.falseEasting, proj.falseNorthing};
  for (int i = 0; i < 5; ++i) ShowNumber(m_fields[i], values[i]);
  const bool gauss = proj.kind == kProjectionGauss;
  m_unit->setText(gauss ? QStringLiteral("Meter") : QStringLiteral("Degree"));
  const bool editable = m_host.GetMode() != 2;
  m_kind->setEnabled(editable);
  // The numbers mean something for the Gauss projection only, so without it they stay visible but
  // cannot be edited. Mode 2 locks the kind and the unit as well.
  for (QLineEdit* field : m_fields) field->setEnabled(editable && gauss);
  m_unit->setEnabled(editable);
}

void CDlgProjection::OnChanged(bool kindChosen) {
  CCoordTransform& trans = m_host.GetTransform();
  ProjectionParam proj;
  // Starts from the stored parameters, so whatever the controls do not supply keeps its value.
  trans.GetProjParam(proj);
  const int kind = m_kind->currentIndex();
  // The combo's rows stand in the order of the kind constants, 0 and 1. With no row selected the
  // index is -1, and the stored kind stays.
  if (kind == kProjectionNone || kind == kProjectionGauss) proj.kind = kind;
  proj.originLatitude = ReadNumber(m_fields[0]);
  proj.centralMeridian = ReadNumber(m_fields[1]);
  proj.scaleFactor = ReadNumber(m_fields[2]);
  proj.falseEasting = ReadNumber(m_fields[3]);
  proj.falseNorthing = ReadNumber(m_fields[4]);
  trans.SetProjParam(proj);
  // Told after the store, so the owner already sees the new projection. The test is needed because
  // calling an empty std::function throws.
  if (m_changed) m_changed();
  // A new kind changes the unit and which fields are enabled, so the page is drawn again from what
  // was stored.
  if (kindChosen) Refresh();
}

#include "coords/dlg_ellipsoid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "coords/number_field.h"
#include "coords/spatial_ref_host.h"
#include "geodesy/coord_transform.h"

namespace {

constexpr int kGroupHeight = 57;
constexpr int kTargetTop = 62;

void Show(QComboBox* combo, QLineEdit* a, QLineEdit* inverseFlattening, const EllipsoidParam& e) {
  combo->setCurrentIndex(e.type);
  ShowNumber(a, e.a);
  ShowNumber(inverseFlattening, 1 / e.f);
}

}  // namespace

CDlgEllipsoid::CDlgEllipsoid(ISpatialRefHost& host, QWidget* parent)
    : CCoordPage(IDD, host, parent) {
  static constexpr int kSourceIds[] = {IDC_COMBO_SOURCE, IDC_EDIT_SOURCE_A, IDC_EDIT_SOURCE_F};
  static constexpr int kTargetIds[] = {IDC_COMBO_TARGET, IDC_EDIT_TARGET_A, IDC_EDIT_TARGET_F};
  m_source = AddGroup(L"源椭球", 2, kSourceIds);
  m_target = AddGroup(L"目标椭球", kTargetTop, kTargetIds);
  // The combo index is the ellipsoid type.
  m_source.combo->addItems({"WGS84", "BJ54", "XiAn80"});
  m_target.combo->addItems({"WGS84", "BJ54", "XiAn80", "CHINA2000"});
  m_source.combo->setEnabled(false);
  connect(m_target.combo, &QComboBox::activated, this, [this](int type) { OnTargetChosen(type); });
  WatchTaps({});
}

CDlgEllipsoid::Group CDlgEllipsoid::AddGroup(const wchar_t* title, int top, const int ids[3]) {
  PlaceControl(new QGroupBox(QString::fromWCharArray(title)), -1,
               QRect(2, top, kPageWidth - 2, kGroupHeight));
  auto* combo = new QComboBox;
  AddRowLabel(L"椭球：", RowTop(top + 11, 0));
  PlaceControl(combo, ids[0], QRect(kBoxLeft, RowTop(top + 11, 0), kBoxWidth, kRowHeight));
  AddRowLabel(L"长半轴：", RowTop(top + 11, 1));
  QLineEdit* a = AddRowBox(ids[1], RowTop(top + 11, 1), true);
  AddRowLabel(L"扁率倒数：", RowTop(top + 11, 2));
  QLineEdit* inverseFlattening = AddRowBox(ids[2], RowTop(top + 11, 2), true);
  return {combo, a, inverseFlattening};
}

BOOL CDlgEllipsoid::OnInitDialog() {
  CCoordPage::OnInitDialog();
  m_target.combo->setEnabled(m_host.GetMode() != 2);
  Refresh();
  return TRUE;
}

void CDlgEllipsoid::Refresh() {
  const CCoordTransform& trans = m_host.GetTransform();
  Show(m_source.combo, m_source.a, m_source.inverseFlattening, trans.GetSourceEllipsoid());
  Show(m_target.combo, m_target.a, m_target.inverseFlattening, trans.GetTargetEllipsoid());
}

void CDlgEllipsoid::OnTargetChosen(int type) {
  m_host.GetTransform().SetTargetEllipsoid(EllipsoidParam(type));
  Refresh();
}

#pragma once
// The "椭球" page (IDD_ELLIPSOID): the source ellipsoid, always WGS 84, and
// the target ellipsoid of the coordinate system, each with its semi-major
// axis and inverse flattening. Choosing a target puts that built-in
// ellipsoid into the transformation; in mode 2 the target is read-only.

#include "coords/coord_page.h"
#include "resources/resource_ids.h"

class QComboBox;
class QLineEdit;

class CDlgEllipsoid : public CCoordPage {
 public:
  static constexpr UINT IDD = IDD_ELLIPSOID;
  static constexpr int IDC_COMBO_SOURCE = 1308;
  static constexpr int IDC_EDIT_SOURCE_A = 1310;
  static constexpr int IDC_EDIT_SOURCE_F = 1366;
  static constexpr int IDC_COMBO_TARGET = 1013;
  static constexpr int IDC_EDIT_TARGET_A = 1314;
  static constexpr int IDC_EDIT_TARGET_F = 1316;

  explicit CDlgEllipsoid(ISpatialRefHost& host, QWidget* parent = nullptr);

  BOOL OnInitDialog() override;
  // Both groups from the transformation.
  void Refresh();

 private:
  struct Group {
    QComboBox* combo;
    QLineEdit* a;
    QLineEdit* inverseFlattening;
  };
  Group AddGroup(const wchar_t* title, int top, const int ids[3]);
  void OnTargetChosen(int type);

  Group m_source;
  Group m_target;
};

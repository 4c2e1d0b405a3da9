#pragma once
// The "投影" page (IDD_PROJECTION): the projection of the coordinate system,
// "无投影" (kind 0) or "高斯投影" (kind 1) with its origin latitude and
// central meridian (packed ddd.mmss), scale factor, false easting and
// false northing, and the unit of the plane coordinates. Every change goes
// straight into the transformation, and the owner is told, since the
// calibration page's numbers follow the kind. Read-only in mode 2.

#include <functional>

#include "coords/coord_page.h"
#include "resources/resource_ids.h"

class QComboBox;
class QLineEdit;

class CDlgProjection : public CCoordPage {
 public:
  static constexpr UINT IDD = IDD_PROJECTION;
  static constexpr int IDC_COMBO_KIND = 1322;
  static constexpr int IDC_EDIT_ORIGIN_LAT = 1324;
  static constexpr int IDC_EDIT_CENTRAL_MERIDIAN = 1326;
  static constexpr int IDC_EDIT_SCALE = 1224;
  static constexpr int IDC_EDIT_FALSE_EASTING = 1229;
  static constexpr int IDC_EDIT_FALSE_NORTHING = 1232;
  static constexpr int IDC_EDIT_UNIT = 1234;

  // `changed` runs after every change of the projection.
  CDlgProjection(ISpatialRefHost& host, std::function<void()> changed, QWidget* parent = nullptr);

  BOOL OnInitDialog() override;
  // The fields from the transformation's projection, enabled by kind.
  void Refresh();

 private:
  void OnChanged(bool kindChosen);

  std::function<void()> m_changed;
  QComboBox* m_kind;
  // Origin latitude, central meridian, scale, false easting, false northing.
  QLineEdit* m_fields[5];
  QLineEdit* m_unit;
};

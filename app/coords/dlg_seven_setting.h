#pragma once
// The "参数" page (IDD_SEVEN_SETTING): the datum-shift parameters of the
// coordinate system, seven (Dx, Dy, Dz in metres, Rx, Ry, Rz in arc-seconds,
// the scale factor) or four (dx, dy, the rotation in arc-seconds, the scale
// ratio, the height offset). A target ellipsoid of WGS 84 needs none: the
// page then shows only a message. Every edit goes straight into the
// transformation; the page is refreshed whenever it shows, so it follows a
// target chosen on the ellipsoid page.

#include "coords/coord_page.h"
#include "resources/resource_ids.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class CDlgSevenSetting : public CCoordPage {
 public:
  static constexpr UINT IDD = IDD_SEVEN_SETTING;
  static constexpr int IDC_COMBO_TYPE = 1302;
  static constexpr int IDC_STATIC_MESSAGE = 1307;
  static constexpr int kFieldCount = 7;
  static constexpr int kFieldIds[kFieldCount] = {1043, 1056, 1064, 1068, 1071, 1075, 1078};

  explicit CDlgSevenSetting(ISpatialRefHost& host, QWidget* parent = nullptr);

  BOOL OnInitDialog() override;
  void Refresh();

  // The label beside field `index`.
  QString GetFieldLabel(int index) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnTypeChosen(int index);
  void OnFieldEdited();
  void ReadSeven();
  void ReadFour();
  // The field's value in the transformation's units: as it was when the
  // user left its text alone (an arc-second text read back need not give
  // the same radians), else the number typed times `factor`.
  double FieldValue(int index, double current, double factor = 1) const;

  QGroupBox* m_group;
  QLabel* m_typeLabel;
  QComboBox* m_type;
  QLabel* m_labels[kFieldCount];
  QLineEdit* m_fields[kFieldCount];
  QLabel* m_message;
};

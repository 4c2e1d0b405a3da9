#pragma once
// The value editor "属性编辑" (IDD_EDIT_VALUE): the value of one attribute
// field of one feature, and the field's value domain, the list of values
// the project allows for it. The attribute page opens it for one row:
//   CDlgEditValue dlg(this);
//   dlg.SetWorkspace(workspace);
//   dlg.SetField(name, typeName, value, index);
//   dlg.SetFeature(feature);
//   dlg.SetLayerName(layer);
//   dlg.SetNumeric(true);
//   if (dlg.DoModal() == IDOK) row = dlg.GetValue();
// The domain lives in the open project's settings file: "<<<" writes the
// extended domain there at once, and cancelling afterwards keeps it. The
// feature's value changes only on "确定".
//
// Two modes share the dialog: value mode shows the field and its value box
// (a combo box of the domain's values, or a plain edit when the field has
// no domain); domain mode ("多选") shows the domain list, whose checked
// values "提交" takes into the value box, and the box that adds a value.

#include <vector>

#include "geo_string.h"
#include "itf_vector_feature.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CListCtrlCl;
class CRgbaColorCtrl;
class CWorkspaceMgr;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CDlgEditValue : public CDialog {
 public:
  static constexpr UINT IDD = IDD_EDIT_VALUE;
  static constexpr int IDC_TITLE = 1362;
  static constexpr int IDC_GROUP_VALUE = 1335;
  static constexpr int IDC_LABEL_TYPE = 1172;
  static constexpr int IDC_TYPE = 1293;
  static constexpr int IDC_LABEL_NAME = 1170;
  static constexpr int IDC_NAME = 1292;
  static constexpr int IDC_LABEL_VALUE = 1171;
  static constexpr int IDC_COMBO_VALUE = 1294;
  static constexpr int IDC_EDIT_VALUE = 1331;
  static constexpr int IDC_BUTTON_DOMAIN = 1297;
  static constexpr int IDC_GROUP_DOMAIN = 1173;
  static constexpr int IDC_LIST_DOMAIN = 1298;
  static constexpr int IDC_EDIT_CHECKED = 1300;
  static constexpr int IDC_EDIT_NEW_VALUE = 1299;
  static constexpr int IDC_BUTTON_ADD = 1198;
  static constexpr int IDC_BUTTON_SUBMIT = 1086;
  static constexpr int IDC_BUTTON_DOMAIN_CANCEL = 1359;

  using Feature = korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>;

  explicit CDlgEditValue(QWidget* parent);
  // Lowers the soft input panel.
  ~CDlgEditValue() override;

  // Before the dialog is shown. The workspace's open project holds the
  // domain; without one the field has none and "<<<" cannot save.
  void SetWorkspace(CWorkspaceMgr* workspace) { m_workspace = workspace; }
  void SetField(const Geo_string& name, const Geo_string& typeName, const Geo_string& value,
                int index);
  void SetFeature(const Feature& feature) { m_feature = feature; }
  // The bare name of the feature's layer, as the settings file lists it.
  void SetLayerName(const Geo_string& name) { m_layerName = name; }
  // A numeric field type: values and domain values must be numbers, and
  // one domain value at a time can be checked.
  void SetNumeric(bool numeric) { m_numeric = numeric; }

  // The value confirmed; meaningful after IDOK.
  const Geo_string& GetValue() const { return m_value; }

  // The domain into the list and the value box, then value mode.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Refuses, with a message, a numeric field's value that is no number and
  // a value the code page cannot hold; otherwise writes it into the feature.
  void OnOK() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceValueControls();
  void PlaceDomainControls();
  void SetUpList();
  // The value box's items from the domain text; its text is m_value.
  void FillValueBox(const Geo_string& domain);
  void EnterMode(bool domain);
  // The domain controls rise under the title strip, once.
  void RaiseDomainControls();
  // The combo box's text, or the edit's when that is empty.
  Geo_string ReadValueBox() const;
  Geo_string DomainText() const;
  void OnListTapped();
  void OnAddValue();
  void OnSubmit();
  // After a refusal of "<<<": its message, the new-value box emptied and
  // focused.
  void RefuseNewValue(const wchar_t* message);
  Geo_string SettingsPath() const;

  CRgbaColorCtrl* m_title;
  QComboBox* m_valueCombo;
  QLineEdit* m_valueEdit;
  CListCtrlCl* m_list;
  QPlainTextEdit* m_checkedBox;
  QLineEdit* m_newValueBox;
  QLabel* m_typeText;
  QLabel* m_nameText;
  std::vector<QWidget*> m_valueControls;   // value mode, without the two value boxes
  std::vector<QWidget*> m_domainControls;  // domain mode

  CWorkspaceMgr* m_workspace = nullptr;
  Feature m_feature;
  Geo_string m_fieldName;
  Geo_string m_typeName;
  Geo_string m_value;
  int m_fieldIndex = 0;
  Geo_string m_layerName;
  bool m_numeric = false;
  bool m_hasDomain = false;
  bool m_domainRaised = false;
};

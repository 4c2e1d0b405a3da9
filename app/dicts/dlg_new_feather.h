#pragma once
// The data-dictionary dialog "创建数据字典" (IDD_NEW_FEATHER): a feature type's
// name, geometry kind and fields, defined before the caller writes the type
// to the feature-type store. In its new form the caller presets the name;
// in its edit form it hands over an existing type, whose name and kind then
// stay fixed:
//   CDlgNewFeather dlg(this);
//   dlg.SetName(name);
//   dlg.SetEditForm(FeatureKindLine, fields);  // edit form only
//   if (dlg.DoModal() == IDOK && dlg.IsChanged()) store.ReplaceFeatureType(...);
// Fields are added through the field dialog (CDlgFeatherFields); the list's
// row buttons delete (0) and edit (1) the selected field. The list rows and
// the field list keep one order, the one the user sees.

#include <vector>

#include "resources/resource_ids.h"
#include "settings/field_records.h"
#include "ui/ad_screen_dlg.h"

class CListCtrlCl;
class QComboBox;
class QLineEdit;

class CDlgNewFeather : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_NEW_FEATHER;
  static constexpr int IDC_STATIC_NAME = 1170;
  static constexpr int IDC_EDIT_NAME = 1288;
  static constexpr int IDC_COMBO_KIND = 1290;
  static constexpr int IDC_BUTTON_NEW_FIELD = 1129;
  static constexpr int IDC_LIST_FIELDS = 1131;
  static constexpr int IDC_BUTTON_DELETE_FIELD = 1130;
  static constexpr int IDC_BUTTON_EDIT_FIELD = 1355;
  static constexpr int IDC_BUTTON_CANCEL = 1285;

  explicit CDlgNewFeather(QWidget* parent);

  // Before the dialog is shown.
  void SetName(const Geo_string& name) { m_name = name; }
  // Selects the edit form: the type's kind (the first kind stays selected
  // for a kind no feature type may have) and its fields.
  void SetEditForm(FeatureKind kind, std::vector<FieldDef> fields);

  // After IDOK.
  const Geo_string& GetName() const { return m_name; }
  FeatureKind GetKind() const { return m_kind; }
  const std::vector<FieldDef>& GetFields() const { return m_fields; }
  // A field was added, edited or deleted.
  bool IsChanged() const { return m_changed; }

  // The kinds, the list's look and, in the edit form, its rows.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Refuses, with a message box, an empty name, a name that begins with a
  // digit, a type without fields and, in the new form, the name of a type
  // the store already holds; the dialog stays open then.
  void OnOK() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ReadControls();
  void SetUpList();
  void OnNewField();
  void OnEditField(int row);
  void OnDeleteField(int row);
  void InsertRow(int row, const FieldDef& field);
  void WriteRow(int row, const FieldDef& field);

  QLineEdit* m_nameBox;
  QComboBox* m_kindCombo;
  CListCtrlCl* m_list;

  Geo_string m_name;
  FeatureKind m_chosenKind = FeatureKindNone;  // as last read from the kind box
  FeatureKind m_kind = FeatureKindPoint;
  std::vector<FieldDef> m_fields;  // in the rows' order
  bool m_newForm = true;
  bool m_changed = false;
};

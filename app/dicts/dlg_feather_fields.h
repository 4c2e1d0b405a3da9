#pragma once
// The field dialog "字段" (IDD_FEATHER_FIELDS): defines a new field of a feature
// type, or edits one, for the data-dictionary dialog. The caller names the
// type's kind, which decides the field types offered,
// and the fields a new name must not repeat; on IDOK it reads the field:
//   CDlgFeatherFields dlg(this);
//   dlg.SetNewField(L"字段1");
//   dlg.SetKind(FeatureKindLine);
//   dlg.SetOtherFields(fields);
//   if (dlg.DoModal() == IDOK) fields.push_back(dlg.GetField());
// Nothing is written to the feature-type store here. The soft input panel
// is up from the initialisation until the dialog object goes.

#include <vector>

#include "resources/resource_ids.h"
#include "settings/field_records.h"
#include "ui/non_fs_dialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class CDlgFeatherFields : public CNonFSDialog {
 public:
  static constexpr UINT IDD = IDD_FEATHER_FIELDS;
  static constexpr int IDC_EDIT_NAME = 1058;
  static constexpr int IDC_COMBO_TYPE = 1128;
  static constexpr int IDC_EDIT_DEFAULT = 1073;
  static constexpr int IDC_EDIT_VALUE = 1197;
  static constexpr int IDC_BUTTON_ADD_VALUE = 1198;
  static constexpr int IDC_EDIT_DOMAIN = 1047;
  // Names longer than this bring a warning on every change.
  static constexpr std::size_t kNameWarningLength = 32;

  explicit CDlgFeatherFields(QWidget* parent);
  ~CDlgFeatherFields() override;

  // Before the dialog is shown: a new field proposed under `name`, or an
  // existing field to edit (its type is selected when the kind offers it,
  // else the first type).
  void SetNewField(const Geo_string& name);
  void SetEditedField(const FieldDef& field);
  void SetKind(FeatureKind kind);
  // A name equal to one of theirs is refused.
  void SetOtherFields(std::vector<FieldDef> fields) { m_otherFields = std::move(fields); }

  // The field as confirmed; meaningful after IDOK.
  const FieldDef& GetField() const { return m_field; }

  // The types of the kind, the type's rule, the panel raised.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Refuses, with a message box, an empty name, a name that begins with a
  // digit or repeats another field's, and a default value or domain that
  // breaks the number rule of the type; the dialog stays open then.
  void OnOK() override;

 private:
  // The controls into the field record.
  void ReadControls();
  void WriteControls();
  // Types filled by the program take neither a default value nor a domain:
  // their boxes empty and go grey. Other types get their boxes back with
  // the texts last read.
  void ApplyTypeRule();
  void OnNameChanged();
  // "+": the value goes in front of the domain.
  void OnAddValue();
  // False, after its message, when `text` breaks the type's number rule.
  bool CheckNumberRule(const Geo_string& text);
  bool NameIsTaken() const;

  QLineEdit* m_nameBox;
  QComboBox* m_typeCombo;
  QLineEdit* m_defaultBox;
  QLineEdit* m_valueBox;
  QPushButton* m_addValueButton;
  QPlainTextEdit* m_domainBox;

  FieldDef m_field;
  FeatureKind m_kind = FeatureKindPoint;
  std::vector<FieldDef> m_otherFields;
};

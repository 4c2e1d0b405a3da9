/*
 * Lets the user edit one FieldDef, held in m_field and copied to and from the controls by
 * WriteControls and ReadControls. The field and its kind must be set before OnInitDialog, which
 * fills the type list for that kind and then shows the field. Choosing a type enables or clears
 * the value boxes, and the add button puts a checked value into the domain. OnOK reads the
 * controls back and closes the dialog only when the name and values pass the checks.
 */
#include "dicts/dlg_feather_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "dicts/dictionary_rules.h"
#include "dicts/panel_on_tap.h"
#include "settings/field_type.h"
#include "settings/value_domain.h"
#include "ui/geo_qstring.h"
#include "ui/message_box.h"
#include "ui/soft_input_panel.h"

namespace {

// The labels have no id of their own.
constexpr int IDC_STATIC = -1;

}  // namespace

CDlgFeatherFields::CDlgFeatherFields(QWidget* parent)
    : CNonFSDialog(IDD, parent),
      m_nameBox(new QLineEdit),
      m_typeCombo(new QComboBox),
      m_defaultBox(new QLineEdit),
      m_valueBox(new QLineEdit),
      m_domainBox(new QPlainTextEdit) {
  setWindowTitle(QStringLiteral("字段"));
  SetTemplateSize(150, 140);
  PlaceControl(new QLabel(QStringLiteral("字段名:")), IDC_STATIC, QRect(4, 6, 32, 10));
  PlaceControl(m_nameBox, IDC_EDIT_NAME, QRect(38, 4, 108, 14));
  PlaceControl(new QLabel(QStringLiteral("类型:")), IDC_STATIC, QRect(4, 24, 32, 10));
  PlaceControl(m_typeCombo, IDC_COMBO_TYPE, QRect(38, 22, 108, 14));
  PlaceControl(new QLabel(QStringLiteral("缺省值:")), IDC_STATIC, QRect(4, 42, 32, 10));
  PlaceControl(m_defaultBox, IDC_EDIT_DEFAULT, QRect(38, 40, 108, 14));
  PlaceControl(new QLabel(QStringLiteral("值域:")), IDC_STATIC, QRect(4, 60, 32, 10));
  PlaceControl(m_valueBox, IDC_EDIT_VALUE, QRect(38, 58, 86, 14));
  m_addValueButton = AddButton(IDC_BUTTON_ADD_VALUE, QStringLiteral("+"), QRect(128, 58, 18, 14));
  PlaceControl(m_domainBox, IDC_EDIT_DOMAIN, QRect(38, 76, 108, 40));
  AddButton(IDOK, QStringLiteral("确定"), QRect(24, 122, 45, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(81, 122, 45, 14));
  for (QLineEdit* box : {m_nameBox, m_defaultBox, m_valueBox}) RaisePanelOnTap(box);
  // Connected before the field is loaded, so the setText in WriteControls also runs the length
  // check on an existing name.
  connect(m_nameBox, &QLineEdit::textChanged, this, [this] { OnNameChanged(); });
}

// Hides the input panel that OnInitDialog raised, whichever way the dialog was closed.
CDlgFeatherFields::~CDlgFeatherFields() { SipShowIM(SIPF_OFF); }

void CDlgFeatherFields::SetNewField(const Geo_string& name) {
  m_field = FieldDef{name, L"", L"", L""};
}

void CDlgFeatherFields::SetEditedField(const FieldDef& field) { m_field = field; }

void CDlgFeatherFields::SetKind(FeatureKind kind) { m_kind = kind; }

BOOL CDlgFeatherFields::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  for (const FieldTypeRow& type : kFieldTypes)
    if (type.kinds & FeatureKindBit(m_kind))
      m_typeCombo->addItem(QString::fromWCharArray(type.name));
  // A new field has no type yet, so it starts on the first.
  WriteControls();
  ApplyTypeRule();
  // Connected only after the list is filled. The first addItem already changes the current index,
  // and ApplyTypeRule would then overwrite the edited field's type with the first entry before
  // WriteControls could select it.
  connect(m_typeCombo, &QComboBox::currentIndexChanged, this, [this] { ApplyTypeRule(); });
  SipShowIM(SIPF_ON);
  return TRUE;
}

BOOL CDlgFeatherFields::OnCommand(UINT id) {
  if (id == IDC_BUTTON_ADD_VALUE) {
    OnAddValue();
    return TRUE;
  }
  return CNonFSDialog::OnCommand(id);
}

void CDlgFeatherFields::OnOK() {
  ReadControls();
  const wchar_t* refusal = nullptr;
  if (m_field.name.empty()) {
    refusal = L"请输入字段名";
  } else if (BeginsWithDigit(m_field.name)) {
    refusal = L"字段名首字母不能为数字";
  } else if (NameIsTaken()) {
    refusal = L"不能创建同名字段，请修改字段名称！";
  }
  if (refusal) {
    MessageBox(this, refusal, nullptr, MB_OK);
    return;
  }
  Geo_string values = m_field.domain;
  // The commas only separate the values and would fail the number rule; "1,2,3" is checked as
  // "123".
  std::erase(values, L',');
  if (!CheckNumberRule(values) || !CheckNumberRule(m_field.defaultValue)) return;
  EndDialog(IDOK);
}

void CDlgFeatherFields::ReadControls() {
  m_field.name = m_nameBox->text().toStdWString();
  m_field.typeName = m_typeCombo->currentText().toStdWString();
  m_field.defaultValue = m_defaultBox->text().toStdWString();
  m_field.domain = m_domainBox->toPlainText().toStdWString();
}

void CDlgFeatherFields::WriteControls() {
  m_nameBox->setText(ToQ(m_field.name));
  // findText gives -1 for a type that is not in the list, as for a new field's empty one; this
  // then selects the first entry.
  m_typeCombo->setCurrentIndex(std::max(m_typeCombo->findText(ToQ(m_field.typeName)), 0));
  m_defaultBox->setText(ToQ(m_field.defaultValue));
  m_domainBox->setPlainText(ToQ(m_field.domain));
}

// Clearing empties only the boxes. m_field keeps its default and domain until the next
// ReadControls, so changing from a filled type to another one writes them out again.
void CDlgFeatherFields::ApplyTypeRule() {
  // The choice just made is the type read last.
  m_field.typeName = m_typeCombo->currentText().toStdWString();
  const bool filled = FieldTypeNamed(m_field.typeName).filled;
  if (filled) {
    m_defaultBox->clear();
    m_valueBox->clear();
    m_domainBox->clear();
  } else {
    WriteControls();
  }
  for (QWidget* control :
       std::initializer_list<QWidget*>{m_defaultBox, m_valueBox, m_addValueButton, m_domainBox}) {
    control->setEnabled(!filled);
  }
}

void CDlgFeatherFields::OnNameChanged() {
  m_field.name = m_nameBox->text().toStdWString();
  // Warns without cutting the text, and does so on each change while the name is too long; OnOK
  // does not test the length.
  if (m_field.name.size() > kNameWarningLength) {
    MessageBox(this, L"字段名称长度不能超过32个字符！", nullptr, MB_OK);
  }
}

void CDlgFeatherFields::OnAddValue() {
  // Takes over any hand edits of the domain box before it is rewritten below, along with the type
  // that CheckNumberRule goes by.
  ReadControls();
  const Geo_string value = m_valueBox->text().toStdWString();
  if (value.empty()) {
    MessageBox(this, L"请输入可选项！", nullptr, MB_OK);
    return;
  }
  if (!CheckNumberRule(value)) return;
  // The new value goes in front: "3" added to "1,2" makes "3,1,2". With an empty domain the joined
  // text is "3,", which is why it passes through TrimValueDomain.
  m_field.domain = TrimValueDomain(value + L"," + m_field.domain);
  m_domainBox->setPlainText(ToQ(m_field.domain));
  m_valueBox->clear();
  m_valueBox->setFocus();
}

// Judges by m_field.typeName, so callers run ReadControls first to have the current type there.
bool CDlgFeatherFields::CheckNumberRule(const Geo_string& text) {
  if (IsValueOfFieldType(text, m_field.typeName)) return true;
  MessageBox(this, FieldValueRuleMessage(m_field.typeName).c_str(), nullptr, MB_OK);
  return false;
}

// m_otherFields must not contain the field being edited, or its own unchanged name would count as
// taken.
bool CDlgFeatherFields::NameIsTaken() const {
  return std::any_of(m_otherFields.begin(), m_otherFields.end(),
                     [&](const FieldDef& other) { return other.name == m_field.name; });
}

/*
 * Edits one field value as text and can extend the list of values the project settings keep for
 * that field. The value travels from SetField through m_value into one of two boxes, and OnOK
 * reads it back, checks it and writes it to the feature. m_hasDomain, set by FillValueBox, decides
 * which box is in use; the other is emptied, which lets ReadValueBox find the text. EnterMode
 * swaps the two groups of controls, and OnSubmit carries the checked values from the list to the
 * combo box. The setters must run before OnInitDialog, which uses their values to set up the list
 * and find the domain.
 */
#include "attributes/dlg_edit_value.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "geodesy/text_formats.h"
#include "settings/project_setting.h"
#include "settings/value_domain.h"
#include "ui/geo_qstring.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/rgba_color_ctrl.h"
#include "ui/screen_metrics.h"
#include "ui/soft_input_panel.h"
#include "workspace/workspace_mgr.h"

namespace {

// The answer about the decimal point is dropped, so whole-number and decimal fields go through the
// same check.
bool IsNumber(const Geo_string& text) {
  bool hasDecimalPoint = false;
  return IsNumericText(text, hasDecimalPoint);
}

// The value column's labels have no role beyond their text.
QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

// Where the domain controls stand before they first rise: below the value
// controls, out of their way.
constexpr int kDomainTop = 132;

}  // namespace

CDlgEditValue::CDlgEditValue(QWidget* parent)
    : CDialog(IDD, parent),
      m_title(new CRgbaColorCtrl),
      m_valueCombo(new QComboBox),
      m_valueEdit(new QLineEdit),
      m_list(new CListCtrlCl),
      m_checkedBox(new QPlainTextEdit),
      m_newValueBox(new QLineEdit),
      m_typeText(new QLabel),
      m_nameText(new QLabel) {
  setWindowTitle(QStringLiteral("属性编辑"));
  PlaceControl(m_title, IDC_TITLE, QRect(4, 2, 152, 14));
  PlaceValueControls();
  PlaceDomainControls();
  // Must come before the filters are installed: the combo box gets its inner line edit only here,
  // and eventFilter has to see the taps and focus of that child too.
  m_valueCombo->setEditable(true);
  for (QWidget* control : GetContentArea()->findChildren<QWidget*>()) {
    control->installEventFilter(this);
  }
  // findChildren does not return the area itself; with its own filter, a tap on empty space lowers
  // the input panel as well.
  GetContentArea()->installEventFilter(this);
}

CDlgEditValue::~CDlgEditValue() { SipShowIM(SIPF_OFF); }

void CDlgEditValue::PlaceValueControls() {
  // The frame first, so that it lies below the controls it frames.
  auto* frame = new QGroupBox;
  PlaceControl(frame, IDC_GROUP_VALUE, QRect(4, 20, 152, 86));
  QLabel* typeLabel = Label("字段类型:");
  QLabel* nameLabel = Label("字段名称:");
  QLabel* valueLabel = Label("字段值:");
  PlaceControl(typeLabel, IDC_LABEL_TYPE, QRect(10, 30, 40, 10));
  PlaceControl(m_typeText, IDC_TYPE, QRect(52, 30, 100, 10));
  PlaceControl(nameLabel, IDC_LABEL_NAME, QRect(10, 46, 40, 10));
  PlaceControl(m_nameText, IDC_NAME, QRect(52, 46, 100, 10));
  PlaceControl(valueLabel, IDC_LABEL_VALUE, QRect(10, 64, 40, 10));
  // The two value boxes share one place; a mode shows one of them.
  PlaceControl(m_valueCombo, IDC_COMBO_VALUE, QRect(52, 62, 100, 14));
  PlaceControl(m_valueEdit, IDC_EDIT_VALUE, QRect(52, 62, 100, 14));
  QPushButton* multiple =
      AddButton(IDC_BUTTON_DOMAIN, QStringLiteral("多选"), QRect(52, 84, 40, 14));
  QPushButton* ok = AddButton(IDOK, QStringLiteral("确定"), QRect(24, 112, 50, 14));
  QPushButton* cancel = AddButton(IDCANCEL, QStringLiteral("取消"), QRect(86, 112, 50, 14));
  // EnterMode hides exactly what is listed here, so a new value-mode control must be added or it
  // stays visible in domain mode.
  m_valueControls = {frame,      typeLabel, m_typeText, nameLabel, m_nameText,
                     valueLabel, multiple,  ok,         cancel};
}

void CDlgEditValue::PlaceDomainControls() {
  const int top = kDomainTop;
  auto* frame = new QGroupBox(QStringLiteral("新建值域"));
  PlaceControl(frame, IDC_GROUP_DOMAIN, QRect(4, top + 18, 152, 128));
  // These two buttons form the top row of the group, and RaiseDomainControls measures from this
  // one. A control placed higher would end up closer to the title than the intended gap.
  QPushButton* submit = AddButton(IDC_BUTTON_SUBMIT, QStringLiteral("提交"), QRect(4, top, 40, 14));
  QPushButton* back =
      AddButton(IDC_BUTTON_DOMAIN_CANCEL, QStringLiteral("取消"), QRect(116, top, 40, 14));
  PlaceControl(m_list, IDC_LIST_DOMAIN, QRect(8, top + 30, 144, 66));
  PlaceControl(m_checkedBox, IDC_EDIT_CHECKED, QRect(8, top + 100, 144, 22));
  PlaceControl(m_newValueBox, IDC_EDIT_NEW_VALUE, QRect(8, top + 126, 112, 14));
  QPushButton* add =
      AddButton(IDC_BUTTON_ADD, QStringLiteral("<<<"), QRect(124, top + 126, 28, 14));
  m_domainControls = {frame, submit, back, m_list, m_checkedBox, m_newValueBox, add};
}

void CDlgEditValue::SetField(const Geo_string& name, const Geo_string& typeName,
                             const Geo_string& value, int index) {
  m_fieldName = name;
  m_typeName = typeName;
  m_value = value;
  m_fieldIndex = index;
}

BOOL CDlgEditValue::OnInitDialog() {
  CDialog::OnInitDialog();
  m_typeText->setText(ToQ(m_typeName));
  m_nameText->setText(ToQ(m_fieldName));
  SetUpList();
  // A field the file does not describe, or a file that cannot be read,
  // leaves the field without a domain.
  FieldDef field;
  CProjectSetting::ReadFieldDef(SettingsPath(), m_layerName, m_fieldName, field);
  for (const Geo_string& value : SplitValueDomain(field.domain)) {
    m_list->InsertItem(m_list->GetItemCount(), value.c_str());
  }
  FillValueBox(field.domain);
  SipShowIM(SIPF_ON);
  // Has to follow FillValueBox, since EnterMode reads m_hasDomain to pick the visible box.
  EnterMode(false);
  return TRUE;
}

BOOL CDlgEditValue::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_DOMAIN:
      EnterMode(true);
      return TRUE;
    case IDC_BUTTON_ADD:
      OnAddValue();
      return TRUE;
    case IDC_BUTTON_SUBMIT:
      OnSubmit();
      return TRUE;
    case IDC_BUTTON_DOMAIN_CANCEL:
      // Only the mode changes. Checks and the checked text remain for the next visit, because
      // OnSubmit alone clears them.
      EnterMode(false);
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

void CDlgEditValue::OnOK() {
  const Geo_string value = ReadValueBox();
  const QString shown = m_hasDomain ? m_valueCombo->currentText() : m_valueEdit->text();
  // The test looks at the box in use, without the fallback of ReadValueBox. Returning before
  // EndDialog keeps the dialog open for another try.
  if (m_numeric && !IsNumber(FromQ(shown))) {
    m_valueCombo->setEditText(QString());
    m_valueCombo->setFocus();
    MessageBox(this, L"请输入数字！", nullptr, MB_OK);
    return;
  }
  // The feature takes its text in the code page; a character outside it
  // would reach the feature replaced, or the whole value empty.
  const std::string bytes = value.toMultiByte();
  // The bytes are converted back and compared: a character that was replaced by "?" returns as "?"
  // and no longer matches.
  if (Geo_string(bytes) != value) {
    MessageBox(this, L"字段值含有无法保存的字符！", nullptr, MB_OK);
    return;
  }
  if (m_feature) m_feature->SetValueText(uint32_t(m_fieldIndex), bytes.c_str());
  // OnAddValue also changes m_value, to hold text not yet confirmed, so this assignment is what
  // makes it the confirmed value.
  m_value = value;
  EndDialog(IDOK);
}

// Only watches: each event still goes on to the base class. Mouse events of a scrolling widget
// arrive at its viewport, which is why the list is recognised by that. The focus branch raises the
// panel when the combo box gets focus without a tap.
bool CDlgEditValue::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    // The panel comes up for the boxes that take typed text and goes down
    // for any other tap.
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool typing = widget && (widget == m_newValueBox || widget == m_valueEdit ||
                                   widget == m_valueCombo || m_valueCombo->isAncestorOf(widget));
    SipShowIM(typing ? SIPF_ON : SIPF_OFF);
  } else if (event->type() == QEvent::FocusIn &&
             (watched == m_valueCombo || watched == m_valueCombo->lineEdit())) {
    SipShowIM(SIPF_ON);
  } else if (event->type() == QEvent::MouseButtonRelease && watched == m_list->viewport()) {
    // The list has changed its boxes by the time the tap ends.
    OnListTapped();
  }
  return CDialog::eventFilter(watched, event);
}

void CDlgEditValue::SetUpList() {
  m_list->ApplyDefaultStyle();
  m_list->SetRowHeight(18);
  m_list->m_checkColumn = TRUE;
  // A numeric field holds a single number, while a text field may take several domain values
  // joined by commas.
  m_list->m_multipleCheck = m_numeric ? FALSE : TRUE;
  m_list->InsertColumn(0, L"值域名称", LVCFMT_CENTER, m_list->viewport()->width());
}

void CDlgEditValue::FillValueBox(const Geo_string& domain) {
  Geo_string values = domain;
  // Commas at the ends do not count: "a,b," becomes "a,b", and a domain of nothing but commas is
  // treated as no domain.
  values.trim(L",");
  m_hasDomain = !values.empty();
  m_valueCombo->clear();
  if (!m_hasDomain) {
    m_valueEdit->setText(ToQ(m_value));
    return;
  }
  m_valueEdit->clear();
  for (const Geo_string& value : SplitValueDomain(values)) m_valueCombo->addItem(ToQ(value));
  // Set last, because adding the first item to an empty combo box selects it and puts its text in
  // the box. m_value may also be a text outside the domain.
  m_valueCombo->setEditText(ToQ(m_value));
}

void CDlgEditValue::EnterMode(bool domain) {
  if (domain) {
    RaiseDomainControls();
    m_title->SetText(L"值域编辑");
    m_title->SetColor(200, 109, 100, 200);
  } else {
    m_title->SetText(L"字段编辑");
    m_title->SetColor(109, 200, 100, 200);
  }
  for (QWidget* control : m_valueControls) control->setVisible(!domain);
  // Depends on the mode and on m_hasDomain. A field that got its first domain value in domain mode
  // therefore returns with the combo box in place of the plain edit.
  m_valueCombo->setVisible(!domain && m_hasDomain);
  m_valueEdit->setVisible(!domain && !m_hasDomain);
  for (QWidget* control : m_domainControls) control->setVisible(domain);
}

void CDlgEditValue::RaiseDomainControls() {
  if (m_domainRaised) return;
  m_domainRaised = true;
  const int gap = AssumedScreenHiRes() ? 30 : 15;
  const QWidget* submit = GetDlgItem(IDC_BUTTON_SUBMIT);
  // Chosen so that the submit button lands gap pixels below the title. With the title's bottom at
  // 31, a gap of 15 and the button at 264, the target is 47 and the rise 217; the whole group
  // moves by that amount and keeps its layout.
  const int rise = submit->y() - (m_title->geometry().bottom() + 1 + gap);
  for (QWidget* control : m_domainControls) control->move(control->pos() - QPoint(0, rise));
}

// Relies on FillValueBox having emptied the box not in use. If the user clears the combo box of a
// field with a domain, the edit is empty too and the value is empty.
Geo_string CDlgEditValue::ReadValueBox() const {
  const QString combo = m_valueCombo->currentText();
  return FromQ(combo.isEmpty() ? m_valueEdit->text() : combo);
}

Geo_string CDlgEditValue::DomainText() const {
  Geo_string domain;
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    domain += (row ? L"," : L"") + m_list->GetItemText(row, 0);
  }
  return domain;
}

// Builds the text anew from the checks on each tap, replacing what the box held. Values follow row
// order, not tap order: checking c and then a gives "a,c".
void CDlgEditValue::OnListTapped() {
  Geo_string checked;
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    if (!m_list->GetCheck(row)) continue;
    checked += (checked.empty() ? L"" : L",") + m_list->GetItemText(row, 0);
  }
  m_checkedBox->setPlainText(ToQ(checked));
}

void CDlgEditValue::OnAddValue() {
  const Geo_string value = FromQ(m_newValueBox->text());
  if (m_numeric && !IsNumber(value)) {
    RefuseNewValue(L"请输入数值型值域！");
    return;
  }
  if (value.empty()) return;
  // Domain texts have no quoting: the value would split into two.
  if (value.find(L',') != Geo_string::npos) {
    RefuseNewValue(L"值域不能包含逗号！");
    return;
  }
  // Texts are compared, not numbers, so "1" and "1.0" count as two values.
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    if (m_list->GetItemText(row, 0) == value) {
      RefuseNewValue(L"值域已经存在！");
      return;
    }
  }
  // Inserted before saving because DomainText builds the stored text from the list's rows: a and b
  // plus a new c give "a,b,c".
  const int row = m_list->InsertItem(m_list->GetItemCount(), value.c_str());
  const Geo_string domain = DomainText();
  if (!CProjectSetting::WriteFieldDomain(SettingsPath(), m_layerName, m_fieldName, domain)) {
    // The list never shows a value the file did not get.
    m_list->DeleteItem(row);
    RefuseNewValue(L"值域保存失败！");
    return;
  }
  m_newValueBox->clear();
  // Saves what the user has typed in the value box so far; FillValueBox clears both boxes and
  // would otherwise bring back the older m_value.
  m_value = ReadValueBox();
  FillValueBox(domain);
  EnterMode(true);
}

void CDlgEditValue::OnSubmit() {
  const Geo_string checked = FromQ(m_checkedBox->toPlainText());
  if (checked.empty()) {
    MessageBox(this, L"请选择值域！", nullptr, MB_OK);
    return;
  }
  const Geo_string current = ReadValueBox();
  // A text field appends: "a" with "b,c" checked becomes "a,b,c". A numeric field is replaced, so
  // 1 with 2 checked becomes 2.
  const Geo_string value = !m_numeric && !current.empty() ? current + L"," + checked : checked;
  m_valueCombo->setEditText(ToQ(value));
  m_checkedBox->clear();
  for (int row = 0; row < m_list->GetItemCount(); ++row) m_list->SetCheck(row, FALSE);
  EnterMode(false);
}

void CDlgEditValue::RefuseNewValue(const wchar_t* message) {
  MessageBox(this, message, nullptr, MB_OK);
  m_newValueBox->clear();
  m_newValueBox->setFocus();
}

// Looked up for each read and write instead of being kept; empty when there is no workspace.
Geo_string CDlgEditValue::SettingsPath() const {
  Geo_string path;
  if (m_workspace) m_workspace->GetSettingsPath(path);
  return path;
}

/*
 * Collects a feature type's name, geometry kind and field list in a modal dialog and leaves
 * writing them to the caller. The presets have to be set before the run, because OnInitDialog
 * copies them into the controls and then reads name and kind back. New fields arrive through
 * OnCommand, edits and deletions through the list's message in WindowProc, and each handler
 * changes m_fields and the list row at the same index. OnOK rereads the controls, tests them and
 * only then sets the kind the caller gets and ends the dialog.
 */
#include "dicts/dlg_new_feather.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "dicts/dictionary_rules.h"
#include "dicts/dlg_feather_fields.h"
#include "dicts/panel_on_tap.h"
#include "stores/feature_type_db.h"
#include "ui/geo_qstring.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "win/window_messages.h"

namespace {

// The kind box's items: the kinds a feature type may have, in their order.
std::vector<FeatureKind> OfferedKinds() {
  std::vector<FeatureKind> kinds;
  // A row with a null name stands for a kind that is not offered.
  for (const FeatureKindRow& row : kFeatureKinds)
    if (row.name) kinds.push_back(row.kind);
  return kinds;
}

// The order is tied to the column numbers 0 to 3 in WriteRow; SetUpList takes the column count
// from here.
constexpr const wchar_t* kColumns[] = {L"字段名", L"类型", L"默认值", L"值域"};

// What the list's row buttons do, by the button's index.
constexpr LPARAM kDeleteButton = 0;
constexpr LPARAM kEditButton = 1;

}  // namespace

CDlgNewFeather::CDlgNewFeather(QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_nameBox(new QLineEdit),
      m_kindCombo(new QComboBox),
      m_list(new CListCtrlCl) {
  setWindowTitle(QStringLiteral("创建数据字典"));
  PlaceControl(new QLabel(QStringLiteral("字典名称:")), IDC_STATIC_NAME, QRect(4, 6, 40, 10));
  PlaceControl(m_nameBox, IDC_EDIT_NAME, QRect(44, 4, 68, 14));
  PlaceControl(m_kindCombo, IDC_COMBO_KIND, QRect(116, 4, 40, 14));
  AddButton(IDC_BUTTON_NEW_FIELD, QStringLiteral("新建字段"), QRect(4, 22, 50, 14));
  // Deleting and editing go through the row buttons instead.
  AddButton(IDC_BUTTON_DELETE_FIELD, QStringLiteral("删除字段"), QRect(58, 22, 46, 14))->hide();
  AddButton(IDC_BUTTON_EDIT_FIELD, QStringLiteral("编辑字段"), QRect(108, 22, 46, 14))->hide();
  PlaceControl(m_list, IDC_LIST_FIELDS, QRect(4, 40, 152, 116));
  AddButton(IDOK, QStringLiteral("确定"), QRect(24, 162, 50, 14));
  AddButton(IDC_BUTTON_CANCEL, QStringLiteral("取消"), QRect(86, 162, 50, 14));
  RaisePanelOnTap(m_nameBox);
}

void CDlgNewFeather::SetEditForm(FeatureKind kind, std::vector<FieldDef> fields) {
  // Besides greying name and kind, this makes OnOK skip the store lookup, which would otherwise
  // find the type under its own name.
  m_newForm = false;
  m_chosenKind = kind;
  m_fields = std::move(fields);
}

BOOL CDlgNewFeather::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  // The kind travels as item data, so ReadControls depends on neither the text nor the position of
  // an item.
  for (const FeatureKind kind : OfferedKinds())
    m_kindCombo->addItem(QString::fromWCharArray(FeatureKindRowOf(kind).name), int(kind));
  m_kindCombo->setCurrentIndex(0);
  SetUpList();
  m_nameBox->setText(ToQ(m_name));
  if (!m_newForm) {
    // findData gives -1 for a kind that is not offered, and the maximum with 0 turns that into the
    // first item.
    m_kindCombo->setCurrentIndex(std::max(m_kindCombo->findData(int(m_chosenKind)), 0));
    m_nameBox->setEnabled(false);
    m_kindCombo->setEnabled(false);
    for (int row = 0; row < int(m_fields.size()); ++row) InsertRow(row, m_fields[size_t(row)]);
  }
  // In the edit form this replaces a kind that is not offered by the one on show, before it
  // reaches the field dialog.
  ReadControls();
  return TRUE;
}

BOOL CDlgNewFeather::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_NEW_FIELD:
      OnNewField();
      return TRUE;
    // The button has its own id instead of IDCANCEL, so it is led to OnCancel by hand.
    case IDC_BUTTON_CANCEL:
      OnCancel();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

void CDlgNewFeather::OnOK() {
  ReadControls();
  // Stays null when all tests pass. The first test that fails names the message, and the store is
  // opened last, only for a name and fields that are otherwise acceptable.
  const wchar_t* refusal = nullptr;
  if (m_name.empty()) {
    refusal = L"请输入数据字典名称！";
  } else if (BeginsWithDigit(m_name)) {
    refusal = L"数据字典首字母不能为数字";
  } else if (m_fields.empty()) {
    refusal = L"没有创建任何字段！";
  } else if (m_newForm && CFeatureTypeDB().HasAllTypes({m_name})) {
    // A store that cannot be opened has no type of that name to clash with.
    refusal = L"该数据字典已经存在！";
  }
  if (refusal) {
    MessageBox(this, refusal, nullptr, MB_OK);
    return;
  }
  // Set only on success: after a cancel GetKind still gives the initial kind, while name and
  // fields may already hold the user's changes.
  m_kind = m_chosenKind;
  EndDialog(IDOK);
}

LRESULT CDlgNewFeather::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LIST_ROW_BUTTON || wParam != IDC_LIST_FIELDS) {
    return CAdScreenDlg::WindowProc(message, wParam, lParam);
  }
  const int row = m_list->GetSelectedRow();
  // Without a selected row the index would be negative and reach outside m_fields.
  if (row < 0) return 0;
  if (lParam == kDeleteButton) OnDeleteField(row);
  if (lParam == kEditButton) OnEditField(row);
  return 0;
}

void CDlgNewFeather::ReadControls() {
  m_name = m_nameBox->text().toStdWString();
  m_chosenKind = FeatureKindOf(m_kindCombo->currentData().toInt());
}

void CDlgNewFeather::SetUpList() {
  m_list->ApplyDefaultStyle();
  m_list->SetRowHeight(18);
  m_list->CreateRowButtons();
  // A third of the width each, so the fourth column lies beyond the right
  // edge and the list scrolls sideways.
  const int width = m_list->width() / 3 - 1;
  // With a list 240 wide each column gets 240 / 3 - 1 = 79, so the four take 316.
  for (int column = 0; column < int(std::size(kColumns)); ++column) {
    m_list->InsertColumn(column, kColumns[column], LVCFMT_LEFT, width);
  }
}

void CDlgNewFeather::OnNewField() {
  // The user may have picked another kind since the last read, and the kind decides the types
  // offered below.
  ReadControls();
  CDlgFeatherFields dialog(this);
  Geo_string name;
  // Counts rows, not names: after deleting the first of two fields the proposal is "字段2" again,
  // which the field dialog then refuses as a repeat.
  name.format(L"字段%d", m_list->GetItemCount() + 1);
  dialog.SetNewField(name);
  dialog.SetKind(m_chosenKind);
  dialog.SetOtherFields(m_fields);
  if (dialog.DoModal() != IDOK) return;
  m_changed = true;
  m_fields.push_back(dialog.GetField());
  InsertRow(int(m_fields.size()) - 1, m_fields.back());
}

void CDlgNewFeather::OnEditField(int row) {
  CDlgFeatherFields dialog(this);
  dialog.SetEditedField(m_fields[size_t(row)]);
  dialog.SetKind(m_chosenKind);
  std::vector<FieldDef> others = m_fields;
  // The field itself is taken out, or confirming it under its own name would count as a repeat.
  others.erase(others.begin() + row);
  dialog.SetOtherFields(std::move(others));
  if (dialog.DoModal() != IDOK) return;
  m_changed = true;
  m_fields[size_t(row)] = dialog.GetField();
  WriteRow(row, m_fields[size_t(row)]);
}

void CDlgNewFeather::OnDeleteField(int row) {
  m_fields.erase(m_fields.begin() + row);
  m_list->DeleteItem(row);
  m_changed = true;
  // With no row left there is nothing for the buttons to act on.
  if (m_fields.empty()) m_list->HideRowButtons();
}

void CDlgNewFeather::InsertRow(int row, const FieldDef& field) {
  m_list->InsertItem(row, field.name.c_str());
  // Sets the first column a second time, so that inserting and editing share one way of filling a
  // row.
  WriteRow(row, field);
}

void CDlgNewFeather::WriteRow(int row, const FieldDef& field) {
  m_list->SetItemText(row, 0, field.name.c_str());
  m_list->SetItemText(row, 1, field.typeName.c_str());
  m_list->SetItemText(row, 2, field.defaultValue.c_str());
  m_list->SetItemText(row, 3, field.domain.c_str());
}

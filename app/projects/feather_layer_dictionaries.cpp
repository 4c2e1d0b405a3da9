// The new-project page's data dictionaries: the feature types of the store,
// checked for the project, created, edited and deleted through the
// data-dictionary dialog, and linked to ledger spreadsheets. The three
// built-in types stand first in the new-project form and cannot be changed.
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "dicts/dlg_new_feather.h"
#include "ledgers/dlg_ledger_field.h"
#include "projects/chosen_layer.h"
#include "projects/dlg_feather_layer.h"
#include "stores/feature_type_db.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"

namespace {

bool IsBuiltIn(const Geo_string& name) {
  // Kinds without a built-in type hold a null pointer there, so that is tested before the name is
  // compared.
  return std::any_of(
      std::begin(kFeatureKinds), std::end(kFeatureKinds),
      [&](const FeatureKindRow& kind) { return kind.builtInType && name == kind.builtInType; });
}

// A kind without a shown name (a store may hold any number) shows none.
const wchar_t* KindText(std::int32_t kind) {
  const wchar_t* name = FeatureKindRowOf(kind).name;
  return name ? name : L"";
}

constexpr const wchar_t kNoLedger[] = L"否";
constexpr const wchar_t kLedgerLinked[] = L"是";

}  // namespace

void CDlgFeatherLayer::FillDictionaryList() {
  m_dictionaryList->DeleteAllItems();
  std::vector<LayerItem> types;
  CFeatureTypeDB().ListFeatureTypes(types);
  for (const LayerItem& type : types) {
    // The new-project form leaves the built-in types out here because it adds them itself below,
    // which avoids double rows. The other form leaves out the types that are configured already.
    const bool skipped = IsNewProjectForm() ? IsBuiltIn(type.name) : IsConfiguredName(type.name);
    if (!skipped) AppendDictionaryRow(type.name, type.LayerType);
  }
  if (IsNewProjectForm()) {
    int row = 0;
    for (const FeatureKindRow& kind : kFeatureKinds) {
      if (!kind.builtInType) continue;
      // Inserting at 0, 1, 2 pushes the store's types down and keeps the order of kFeatureKinds:
      // store types A and B with built-in P, Q and R end up as P, Q, R, A, B.
      m_dictionaryList->InsertItem(row, kind.builtInType);
      m_dictionaryList->SetItemText(row, 1, kind.name);
      m_dictionaryList->SetItemText(row, 2, kNoLedger);
      ++row;
    }
  }
  // Checked last and by name, because the insertions above shift the rows. In the other form
  // configured names were left out, so no row gets a mark.
  for (int row = 0; row < m_dictionaryList->GetItemCount(); ++row) {
    m_dictionaryList->SetCheck(row, IsConfiguredName(m_dictionaryList->GetItemText(row, 0)));
  }
}

void CDlgFeatherLayer::AppendDictionaryRow(const Geo_string& name, std::int32_t kind) {
  const int row = m_dictionaryList->InsertItem(m_dictionaryList->GetItemCount(), name.c_str());
  m_dictionaryList->SetItemText(row, 1, KindText(kind));
  m_dictionaryList->SetItemText(row, 2, kNoLedger);
}

void CDlgFeatherLayer::OnNewDictionary() {
  CDlgNewFeather dialog(this);
  Geo_string name;
  // In the new-project form the three built-in rows are counted too: with no other type 3 - 2
  // proposes number 1, with two others 5 - 2 proposes 3. It is just a proposal; the name stored is
  // the one the dialog returns.
  name.format(L"数据字典%d", m_dictionaryList->GetItemCount() - 2);
  dialog.SetName(name);
  if (dialog.DoModal() != IDOK) return;
  FeatureTypeRec record;
  record.LayerType = dialog.GetKind();
  record.fields = dialog.GetFields();
  // The row is added after the store has accepted the type, so a failure leaves the list
  // unchanged.
  if (CFeatureTypeDB().AddFeatureType(dialog.GetName(), record) != CFeatureTypeDB::kDone) {
    MessageBox(this, L"新建数据字典失败！", nullptr, MB_OK);
    return;
  }
  AppendDictionaryRow(dialog.GetName(), dialog.GetKind());
  // The new row was appended, so it is the last one; it starts out checked for the project.
  m_dictionaryList->SetCheck(m_dictionaryList->GetItemCount() - 1, TRUE);
}

void CDlgFeatherLayer::OnEditDictionary(int row) {
  const Geo_string name = m_dictionaryList->GetItemText(row, 0);
  if (IsBuiltIn(name)) {
    MessageBox(this, L"这是系统缺省数据字典，不允许修改！", nullptr, MB_OK);
    return;
  }
  CFeatureTypeDB store;
  FeatureTypeRec record;
  // A type that is no longer in the store, or cannot be read, ends the edit without a message.
  if (!store.HasAllTypes({name}) || !store.GetFeatureType(name, record)) return;
  CDlgNewFeather dialog(this);
  dialog.SetName(name);
  dialog.SetEditForm(FeatureKindOf(record.LayerType), record.fields);
  if (dialog.DoModal() != IDOK || !dialog.IsChanged()) return;
  // Kind and fields are replaced in the record that was read, so anything else it holds goes back
  // unchanged. The type keeps its name, which is the key for the replacement.
  record.LayerType = dialog.GetKind();
  record.fields = dialog.GetFields();
  // One transaction: a refused replacement leaves the old type whole.
  if (store.ReplaceFeatureType(name, record) != CFeatureTypeDB::kDone) {
    MessageBox(this, L"修改数据字典失败！", nullptr, MB_OK);
  }
}

void CDlgFeatherLayer::OnDeleteDictionary(int row) {
  const Geo_string name = m_dictionaryList->GetItemText(row, 0);
  if (IsBuiltIn(name)) {
    MessageBox(this, L"这是系统缺省数据字典，不允许删除！", nullptr, MB_OK);
    return;
  }
  if (MessageBox(this, L"确定要删除该选项吗？", nullptr, MB_YESNO) != IDYES) return;
  // The row goes once the store has deleted the type; otherwise it stays, so the list still
  // matches the store.
  if (CFeatureTypeDB().DeleteFeatureType(name) == CFeatureTypeDB::kDone) {
    m_dictionaryList->DeleteItem(row);
  }
}

void CDlgFeatherLayer::ShowLedgerButton() {
  const int row = m_dictionaryList->GetSelectedRow();
  // GetSelectedRow gives a negative row without a selection, so that is tested before the row's
  // check mark is read.
  m_linkLedger->setVisible(row >= 0 && m_dictionaryList->GetCheck(row));
}

void CDlgFeatherLayer::OnLinkLedger() {
  CFileDialog files(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                    L"ExcelFiles(*.xls)|*.xls|CSVFile(*.csv)|*.csv||", this);
  files.SetTitle(L"选择台账文件");
  if (files.DoModal() != IDOK) return;
  // The row is looked up after the file dialog has closed, and has to meet the same conditions
  // that show the button: selected and checked.
  const int row = m_dictionaryList->GetSelectedRow();
  if (row < 0 || !m_dictionaryList->GetCheck(row)) return;
  const Geo_string name = m_dictionaryList->GetItemText(row, 0);
  if (name.empty()) return;
  const Geo_string path = files.GetPathName();
  LedgerFieldMap matched;
  m_ledgerDB.MatchFields(name, path, matched);
  // With no field in common there is nothing to match by hand, so the matching dialog is not run.
  if (matched.empty()) {
    MessageBox(this, L"当前台帐无匹配字段！", nullptr, MB_OK);
    return;
  }
  CDlgLedgerField matching(this);
  matching.SetLayerFields(matched);
  if (matching.DoModal() != IDOK) return;
  // What is stored is the match as confirmed in the dialog, not the automatic one. A cancel above
  // leaves both the ledger entry and the column as they were.
  m_ledgerDB.AddEntry(name, path, matching.GetFieldMatch());
  m_dictionaryList->SetItemText(row, 2, kLedgerLinked);
}

void CDlgFeatherLayer::CollectCheckedTypes(CFeatureTypeDB& store) {
  // Built anew from the rows each time, in row order, so calling it again after a failed attempt
  // adds no duplicates.
  m_selected.clear();
  for (int row = 0; row < m_dictionaryList->GetItemCount(); ++row) {
    if (!m_dictionaryList->GetCheck(row)) continue;
    // A checked type for which ChosenLayer returns nothing is passed over silently, so m_selected
    // can be shorter than the number of checked rows.
    if (auto layer = ChosenLayer(store, m_dictionaryList->GetItemText(row, 0))) {
      m_selected.push_back(std::move(*layer));
    }
  }
}

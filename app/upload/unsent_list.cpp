// The unsent-data list: what the project's backup database still holds,
// one row per record, for the page that lets the user take records out of
// the upload or ask the server which it has.

#include <array>
#include <set>

#include "stores/cpp_sqlite3_exception.h"
#include "ui/list_column_shares.h"
#include "ui/list_ctrl_cl.h"
#include "ui/screen_metrics.h"
#include "upload/data_backup_sender.h"

namespace {

struct Column {
  const wchar_t* title;
  int width;  // on the small screen; the first four share the list's width alike
};

// Columns 3 and 4 take their titles from the task type; column 1, the
// data id, is hidden. Laid side by side at these widths the list's edge
// would cross the feature column and cut its title on either screen.
constexpr std::array<Column, 7> kColumns = {{{L"数据类型", 100},
                                             {L"数据描述", 0},
                                             {L"图层名", 100},
                                             {L"", 50},
                                             {L"", 80},
                                             {L"操作类型", 80},
                                             {L"发送时间", 130}}};

Geo_string OperationText(const Geo_string& operation) {
  if (operation == L"0") return L"增加";
  if (operation == L"2") return L"修改";
  if (operation == L"1") return L"删除";
  return operation;
}

// The titles of the feature and link columns, and the kind column's text,
// by what the task type sends.
struct RecordColumns {
  const wchar_t* feature;
  const wchar_t* link;
  const wchar_t* kind;
};

RecordColumns RecordColumnsOf(TaskRecords records) {
  switch (records) {
    case TaskRecords::Features:
      return {L"对象ID", L"关联台账", CDataBackupSender::kUnsentGather};
    case TaskRecords::Defects:
    case TaskRecords::Repairs:
      // Repair records are defects too.
      return {L"设备ID", L"缺陷编号", CDataBackupSender::kUnsentDefect};
    case TaskRecords::None:
      break;
  }
  return {L"", L"", nullptr};
}

void AppendRow(CListCtrlCl& list, const wchar_t* kind, const UnsentRow& row) {
  const int at = list.InsertItem(list.GetItemCount(), kind);
  list.SetItemText(at, CDataBackupSender::kUnsentDataIdColumn, row.dataId.c_str());
  list.SetItemText(at, CDataBackupSender::kUnsentLayerColumn, row.layerName.c_str());
  list.SetItemText(at, CDataBackupSender::kUnsentFeatureColumn, row.featureId.c_str());
  list.SetItemText(at, CDataBackupSender::kUnsentLinkColumn, row.linkId.c_str());
  list.SetItemText(at, CDataBackupSender::kUnsentOperationColumn,
                   OperationText(row.operation).c_str());
}

}  // namespace

void CDataBackupSender::SetupUnsentList(CListCtrlCl& list) const {
  list.ApplyDefaultStyle();
  const RecordColumns titles = RecordColumnsOf(ProjectTaskTypeRow().records);
  const int scale = AssumedScreenScale();
  for (int i = 0; i < int(kColumns.size()); ++i) {
    const wchar_t* title = kColumns[std::size_t(i)].title;
    if (i == kUnsentFeatureColumn) title = titles.feature;
    if (i == kUnsentLinkColumn) title = titles.link;
    list.InsertColumn(i, title, LVCFMT_CENTER, kColumns[std::size_t(i)].width * scale);
  }
  FitUnsentColumns(list);
  list.CreateRowButtons();
}

void CDataBackupSender::FitUnsentColumns(CListCtrlCl& list) {
  ShareColumnWidths(list,
                    {kColumns[kUnsentKindColumn].width, kColumns[kUnsentDataIdColumn].width,
                     kColumns[kUnsentLayerColumn].width, kColumns[kUnsentFeatureColumn].width});
}

bool CDataBackupSender::FillUnsentList(CListCtrlCl& list) {
  list.DeleteAllItems();
  if (!m_dbOpen && m_refusedWrites.empty()) return false;
  const TaskTypeRow& kind = ProjectTaskTypeRow();
  const wchar_t* recordKind = RecordColumnsOf(kind.records).kind;
  // Rows whose latest write waits in memory are listed as it is; those it
  // ends are not listed.
  std::set<Geo_string> inMemory;
  for (const BackupEdit& refused : m_refusedWrites) {
    if (const auto* gone = std::get_if<backup_edit::DeleteRows>(&refused.change))
      inMemory.insert(gone->dataId);
    if (const auto* gone = std::get_if<backup_edit::MarkInPlaceSent>(&refused.change))
      inMemory.insert(gone->dataId);
    inMemory.insert(StoredDataId(refused));
  }
  const auto append = [&](const wchar_t* rowKind, const UnsentRow& row) {
    if (!inMemory.count(row.dataId)) AppendRow(list, rowKind, row);
  };
  try {
    if (m_dbOpen && m_table)
      for (const UnsentRow& row : m_db->UnsentRows(m_table)) append(recordKind, row);
    if (m_dbOpen && kind.backup.arrivals)
      for (const UnsentRow& row : m_db->UnsentInPlaceRows()) append(kUnsentInPlace, row);
  } catch (const CppSQLite3Exception&) {
    // What was read before the failure stays listed.
  }
  // The records whose rows wait in memory alone, as last written, once.
  std::set<Geo_string> listed;
  for (auto refused = m_refusedWrites.rbegin(); refused != m_refusedWrites.rend(); ++refused) {
    const std::optional<UnsentRow> row = StoredUnsentRow(*refused);
    if (!row || !m_pending.count(row->dataId) || !listed.insert(row->dataId).second) continue;
    AppendRow(list,
              std::holds_alternative<backup_edit::InsertInPlace>(refused->change) ? kUnsentInPlace
                                                                                  : recordKind,
              *row);
  }
  return true;
}

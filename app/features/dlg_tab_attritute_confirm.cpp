// The ledger button and confirming the feature attribute dialog: the
// ledger row picked for a feature, storing the feature and handing it to
// the upload queue with the row it is linked to.

#include <QPushButton>

#include "features/dlg_tab_attritute.h"
#include "ledgers/dlg_ledger_query.h"
#include "ledgers/ledger_link.h"
#include "resources/resource_ids.h"
#include "settings/field_type.h"
#include "settings/global_data.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "upload/data_backup_sender.h"
#include "upload/upload_operation.h"
#include "workspace/card_space.h"
#include "workspace/workspace_mgr.h"

namespace {

// A ledger row: its row id, its link, then one value per field.
constexpr std::size_t kRowIdEntry = 0;
constexpr std::size_t kFirstValueEntry = 2;

}  // namespace

void CDlgTabAttritute::OnLedgerButton() {
  if (m_workspace && !m_workspace->GetTaskKind().collects) {
    RunDialog(IDD_FAULT_INFO, this);
    return;
  }
  PickLedgerRow();
}

// A feature linked before may pick another row: the hand-over moves its
// link there.
void CDlgTabAttritute::PickLedgerRow() {
  if (!m_workspace) return;
  CDlgLedgerQuery query(this, *m_workspace, m_layerName);
  if (query.DoModal() != IDOK) return;
  m_ledgerRow = query.GetLedgerRow();
  CopyLedgerRow();
}

void CDlgTabAttritute::CopyLedgerRow() {
  if (!m_feature || m_ledgerRow.size() != m_fields.size() + kFirstValueEntry) return;
  for (uint32_t i = 0; i < m_fields.size(); ++i) {
    const Geo_string& entry = m_ledgerRow[kFirstValueEntry + i];
    if (entry.empty() || !FieldTypeNamed(m_fields[i].typeName).takesLedgerValue) continue;
    m_feature->SetValueText(i, entry.toMultiByte().c_str());
    m_attributePage->FillPage();
  }
}

bool CDlgTabAttritute::IsChanged() const {
  return m_attributePage->IsModified() || !m_ledgerRow.empty();
}

void CDlgTabAttritute::OnOK() {
  if (m_workspace && m_feature && m_workspace->GetTaskKind().collects) {
    // A feature that is not in its layer must not reach the upload queue,
    // and the user's values stay on screen to try again.
    const bool storing = m_newFeature || IsChanged();
    const bool uploading = storing && m_uploadQueue && CGlobalData::GetInstance()->IsNetVersion();
    const bool noted =
        !uploading || m_uploadQueue->NoteGatherEdit(m_layerName, m_feature,
                                                    m_newFeature ? kOperationAdd : kOperationModify,
                                                    CGlobalData::GetInstance()->GetGnssSeconds());
    if (storing && (!noted || !m_feature->Store())) {
      if (uploading && noted) m_uploadQueue->DropEditNote(m_layerName);
      AfxMessageBox(L"保存失败！");
      if (IsProjectCardFull(*m_workspace)) AfxMessageBox(kCardFullText);
      return;
    }
    if (CGlobalData::GetInstance()->IsNetVersion()) HandOffFeature();
  }
  EndDialog(IDOK);
}

void CDlgTabAttritute::HandOffFeature() {
  if (!m_uploadQueue) return;
  if (!m_newFeature && !IsChanged()) return;
  const std::uint32_t featureId = m_feature->GetId();
  Geo_string ledger;
  m_workspace->GetLedgerDbPath(ledger);
  std::int64_t rowId = 0;
  const bool rowPicked = m_ledgerRow.size() > kFirstValueEntry;
  if (rowPicked) {
    rowId = m_ledgerRow[kRowIdEntry].toULong();
    LinkLedgerRow(ledger, m_layerName, featureId, rowId);
  } else if (!m_newFeature) {
    rowId = FindLinkedLedgerRow(ledger, m_layerName, featureId);
  }
  m_uploadQueue->QueueGatherFeature(m_feature, m_newFeature ? kOperationAdd : kOperationModify,
                                    std::uint32_t(rowId),
                                    CGlobalData::GetInstance()->GetGnssSeconds());
}

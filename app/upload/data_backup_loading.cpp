// Records loaded again from the backup database: by the re-queue timer
// while the server has not confirmed them, and the confirmations that end
// that.

#include "geo_gbk_field.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_data_ids.h"
#include "upload/closed_backup_rows.h"
#include "upload/data_backup_sender.h"
#include "upload/feature_upload.h"
#include "upload/upload_operation.h"
#include "upload/upload_photos.h"

// Builds the record anew from its stored row and pushes it to the queue of its kind. False when no
// row could be loaded or the push reports failure.
bool CDataBackupSender::Requeue(const Geo_string& dataId) {
  const TaskTypeRow& kind = ProjectTaskTypeRow();
  // A kind of work with arrival reports can hold defect records too, so the form of the data id
  // decides which of the two this is.
  if (kind.backup.arrivals && !IsDefectDataId(dataId)) {
    Comm_Defect_InPlace record;
    return LoadInPlaceRecord(dataId, record) && m_inPlaceQueue.push(record);
  }
  switch (kind.records) {
    case TaskRecords::Features: {
      GatherSendItem item;
      if (!LoadGatherRecord(dataId, item)) return false;
      // A resend keeps the edit's current revision, where a newly queued edit takes NextEdit, so
      // ConfirmRecord accepts the answer to either sending.
      item.edit = CurrentEdit(dataId);
      return m_gatherQueue.push(item);
    }
    case TaskRecords::Defects:
    case TaskRecords::Repairs: {
      DefectSendItem item;
      if (!LoadDefectRecord(dataId, item)) return false;
      item.edit = CurrentEdit(dataId);
      return DefectQueue().push(item);
    }
    case TaskRecords::None:
      return false;
  }
  return false;
}

bool CDataBackupSender::LoadGatherRecord(const Geo_string& dataId, GatherSendItem& item) {
  if (!m_workspace || dataId.empty()) return false;
  try {
    // A row waiting in memory is the record's latest.
    std::optional<GatherRow> row;
    std::optional<GatherShape> shape;
    // A waiting write that is no StoreGather leaves row empty, and the load fails without asking
    // the database, whose row would be older.
    if (const BackupEdit* refused = RefusedStoreOf(dataId)) {
      if (const auto* store = std::get_if<backup_edit::StoreGather>(&refused->change)) {
        row = store->row;
        shape = store->shape;
      }
    } else if (m_dbOpen) {
      row = m_db->ReadGather(dataId);
      // Only a deletion has a shape kept beside its row; for other operations it stays empty and
      // the layer is read below.
      if (row && row->operation == kOperationDelete) shape = m_db->ReadGatherShape(dataId);
    }
    if (!row) return false;
    // A row kept before deletions were kept whole, or any other edit: the
    // feature as it is now.
    if (!shape) {
      shape.emplace();
      if (!ReadFeatureForUpload(*m_workspace, row->layerName, row->featureId, *shape)) return false;
    }
    // This clears item.edit as well, which is why Requeue sets the edit only after loading.
    item = {};
    FillGatherRecord(*row, *shape, item);
    item.photoPaths = UploadPhotoPaths(m_projectFolder, row->pictureNames);
    item.record.photoSize = GetPhotoPackSize(item.photoPaths);
    // The sum is made in 64 bits because the sizes are 32-bit: 3,000,000,000 bytes of geometry and
    // 2,000,000,000 of attributes would wrap past 4,294,967,295.
    UpdateInterval(dataId, std::uint64_t{kGatherHeadBytes} + item.record.geometrySize +
                               item.record.attributeSize + item.record.photoSize);
  } catch (const CppSQLite3Exception&) {
    return false;
  }
  return true;
}

// Serves inspections and repairs alike: m_table says which table is read. As with collected
// features, a row waiting in memory goes before the stored one.
bool CDataBackupSender::LoadDefectRecord(const Geo_string& dataId, DefectSendItem& item) {
  try {
    std::optional<DefectRow> row;
    if (const BackupEdit* refused = RefusedStoreOf(dataId)) {
      if (const auto* store = std::get_if<backup_edit::StoreDefect>(&refused->change))
        row = store->row;
    } else if (m_dbOpen) {
      row = m_db->ReadDefect(m_table, dataId);
    }
    if (!row) return false;
    item = {};
    Comm_Defect& record = item.record;
    Geo_FillGbkField(record.layerName, sizeof record.layerName, row->layerName);
    Geo_FillGbkField(record.projectName, sizeof record.projectName, m_projectName);
    Geo_FillGbkField(record.faultInfo, sizeof record.faultInfo, row->faultInfo);
    Geo_FillGbkField(record.inspecter, sizeof record.inspecter, row->inspector);
    record.geoId = row->featureId;
    record.faultId = row->defectId;
    record.senderId = row->senderId;
    // The signed code travels as unsigned and QueuedDataId casts it back, so the data id stays the
    // same: -1 goes out as 65535 and returns as -1.
    record.disType = static_cast<std::uint16_t>(row->operation);
    item.photoPaths = UploadPhotoPaths(m_projectFolder, row->pictureNames);
    record.dataLength = GetPhotoPackSize(item.photoPaths);
    UpdateInterval(dataId, std::uint64_t{record.dataLength} + kDefectHeadBytes);
  } catch (const CppSQLite3Exception&) {
    return false;
  }
  return true;
}

bool CDataBackupSender::LoadInPlaceRecord(const Geo_string& dataId, Comm_Defect_InPlace& record) {
  Geo_string layerName;
  std::uint32_t featureId = 0;
  if (const BackupEdit* refused = RefusedStoreOf(dataId)) {
    const auto* store = std::get_if<backup_edit::InsertInPlace>(&refused->change);
    // The newest waiting write for this id must be the report itself; otherwise there is nothing
    // to load.
    if (!store) return false;
    layerName = store->layerName;
    featureId = store->featureId;
  } else {
    try {
      if (!m_dbOpen || !m_db->ReadUnsentInPlace(dataId, layerName, featureId)) return false;
    } catch (const CppSQLite3Exception&) {
      return false;
    }
  }
  record = {};
  Geo_FillGbkField(record.projectName, sizeof record.projectName, m_projectName);
  Geo_FillGbkField(record.layerName, sizeof record.layerName, layerName);
  record.geoId = featureId;
  record.reserved = 0;
  record.state = 1;
  return true;
}

// True means the record is ended for this program, even if the row's delete still waits in memory
// for the card to take it.
bool CDataBackupSender::DeleteRecord(const Geo_string& dataId) {
  if (!m_workspace || dataId.empty() || !m_table) return false;
  const char* table = m_table;
  WriteBackup({backup_edit::DeleteRows{table, dataId}});
  // Erased after the write, since WriteBackup may join a copy back and run AddStoredPending, which
  // can list the row again before its delete is made.
  m_pending.erase(dataId);
  // Copies of it still on their way stay there: the confirmations of
  // each are the server's answers to them, which must end nothing else.
  m_revisions.Forget(m_backupPath, dataId);
  DropQueued(dataId);
  return true;
}

bool CDataBackupSender::ConfirmRecord(const Geo_string& dataId, std::uint32_t connection) {
  // A data id does not name its project, and one project may hold another's
  // data ids: the edit on its way says which project's record it is.
  const std::optional<RecordEdit> confirmed = m_sent.TakeFirst(dataId, connection);
  // A record edited again while it travelled has a newer revision: an answer to revision 4 ends
  // nothing once 5 is current, and the row stays for its own confirmation.
  if (!confirmed || confirmed->revision != m_revisions.Current(confirmed->backupPath, dataId))
    return false;
  if (confirmed->backupPath == m_backupPath) return DeleteRecord(dataId);
  if (!EndRowInClosedBackup(*confirmed, dataId)) {
    // The revision is not forgotten here, because EndRecordsConfirmedWhileClosed compares against
    // it later.
    m_confirmedWhileClosed.emplace_back(dataId, *confirmed);
    return false;
  }
  m_revisions.Forget(confirmed->backupPath, dataId);
  return true;
}

// Needs the project open, with its backup path, workspace and table set: DeleteRecord does nothing
// without the last two, yet the entry is dropped all the same. Entries of other projects are kept
// for their own opening.
void CDataBackupSender::EndRecordsConfirmedWhileClosed() {
  std::vector<std::pair<Geo_string, RecordEdit>> others;
  for (const auto& [dataId, edit] : m_confirmedWhileClosed) {
    // An entry of this project whose revision is no longer current is dropped without a delete, as
    // a later edit took its place.
    if (edit.backupPath != m_backupPath)
      others.emplace_back(dataId, edit);
    else if (edit.revision == m_revisions.Current(m_backupPath, dataId))
      DeleteRecord(dataId);
  }
  m_confirmedWhileClosed.swap(others);
}

// The row is marked, not deleted as DeleteRecord would do, while the pending entry and queued
// copies go just the same.
bool CDataBackupSender::MarkInPlaceSent(const Geo_string& dataId) {
  if (m_workspace) WriteBackup({backup_edit::MarkInPlaceSent{dataId}});
  m_pending.erase(dataId);
  DropQueued(dataId);
  return true;
}

// Queued items carry no data id, so it is worked out from each record's fields. The queueing
// methods call this before their push, which leaves only the latest edit waiting.
void CDataBackupSender::DropQueued(const Geo_string& dataId) {
  // A record queued while logged out would otherwise still go out at the
  // next login; one the sender thread holds goes on out, but is not put
  // back when the link drops under it.
  m_gatherQueue.removeIf(
      [&](const GatherSendItem& item) { return QueuedDataId(item.record) == dataId; });
  const auto isDefect = [&](const DefectSendItem& item) {
    return QueuedDataId(item.record) == dataId;
  };
  m_inspectQueue.removeIf(isDefect);
  m_repairQueue.removeIf(isDefect);
  m_inPlaceQueue.removeIf(
      [&](const Comm_Defect_InPlace& record) { return QueuedDataId(record) == dataId; });
}

// False also stands for a backup that is closed or cannot be read, so it does not prove that no
// report exists.
bool CDataBackupSender::HasInPlaceReport(const Geo_string& layerName, std::uint32_t featureId) {
  if (!m_dbOpen) return false;
  try {
    return m_db->HasInPlace(layerName, featureId);
  } catch (const CppSQLite3Exception&) {
    return false;
  }
}

// The result is true even when nothing could be read, so a caller cannot tell an unreadable backup
// from a layer without reports.
bool CDataBackupSender::GetLayerGeoIds(const Geo_string& layerName,
                                       std::vector<std::uint32_t>& ids) {
  if (!m_dbOpen) return true;
  try {
    m_db->InPlaceFeatureIds(layerName, ids);
  } catch (const CppSQLite3Exception&) {
  }
  return true;
}

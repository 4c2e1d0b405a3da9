/*
 * Turns defect edits and repairs into Comm_Defect records for the upload queue and brackets each
 * database write with a note. The write functions store the note, then run the caller's write; the
 * caller queues the record afterwards through QueueFaultUpload. RecoverFaultEdits goes through the
 * notes left over, compares each with the defect store and queues only what the database really
 * holds. Notes, queue and store are all reached through the IFaultWork passed in.
 */
#include "defects/fault_upload.h"

#include <optional>
#include <vector>

#include "defects/fault_store.h"
#include "defects/fault_work.h"
#include "geo_gbk_field.h"
#include "geo_path.h"
#include "map_comm.h"
#include "upload/backup_data_ids.h"
#include "upload/data_backup_sender.h"
#include "upload/upload_operation.h"
#include "upload/upload_photos.h"
#include "workspace/workspace_mgr.h"

FaultUpload FaultRecordUpload(const Geo_string& layerName, std::int32_t faultId,
                              const FaultRecord& record, std::int16_t operation) {
  return {layerName,
          static_cast<std::uint32_t>(record.featureId),
          static_cast<std::uint32_t>(faultId),
          JoinFaultText(record),
          operation,
          record.pictureName};
}

FaultUpload RepairRecordUpload(const Geo_string& layerName, std::int32_t faultId,
                               const Geo_string& pictureName) {
  const auto id = static_cast<std::uint32_t>(faultId);
  return {layerName, id, id, FaultStore::kRepaired, kOperationAdd, pictureName};
}

void QueueFaultUpload(IFaultWork& work, const FaultUpload& upload) {
  CWorkspaceMgr* workspace = work.GetFaultWorkspace();
  // Without a workspace there is neither a project name nor a photo folder, so nothing is queued.
  if (!workspace) return;
  Geo_string project;
  workspace->GetProjectName(project);
  std::vector<Geo_string> photos;
  if (!upload.pictureName.empty())
    photos.push_back(Geo_JoinPath(FaultPhotoFolder(*workspace), upload.pictureName));
  Comm_Defect record;
  record.geoId = upload.geoId;
  record.senderId = work.GetServerLink().getID();
  record.faultId = upload.faultId;
  Geo_FillGbkField(record.layerName, sizeof record.layerName, upload.layerName);
  Geo_FillGbkField(record.projectName, sizeof record.projectName, project);
  Geo_FillGbkField(record.faultInfo, sizeof record.faultInfo, upload.faultInfo);
  record.disType = static_cast<std::uint16_t>(upload.operation);
  // The size is taken from the same list the queue receives, so the announlength and the photos
  // sent agree; without a photo the list is empty.
  record.dataLength = GetPhotoPackSize(photos);
  work.GetUploadQueue().QueueInspectRecord(record, photos);
}

void SendFaultDelete(IFaultWork& work, const Geo_string& layerName, std::int32_t faultId) {
  const auto id = static_cast<std::uint32_t>(faultId);
  CDataBackupSender& queue = work.GetUploadQueue();
  // The operation is part of the data id, so a defect can have one row per operation: deleting
  // defect 1 drops its rows for operations 0 and 2, then queues one for operation 1.
  for (const std::int16_t superseded : {kOperationAdd, kOperationModify})
    queue.DeleteRecord(DefectDataId(layerName, id, superseded));
  FaultUpload upload;
  upload.layerName = layerName;
  upload.faultId = id;
  upload.operation = kOperationDelete;
  QueueFaultUpload(work, upload);
}

namespace {

// The note of `edit` made with `operation`.
DefectRow NoteOf(const FaultUpload& edit, std::int16_t operation) {
  DefectRow note;
  note.layerName = edit.layerName;
  note.featureId = edit.geoId;
  note.defectId = edit.faultId;
  note.operation = operation;
  note.faultInfo = edit.faultInfo;
  note.pictureNames = edit.pictureName;
  return note;
}

bool WriteNoted(IFaultWork& work, const DefectRow& note, const std::function<bool()>& write) {
  CDataBackupSender& queue = work.GetUploadQueue();
  // The note must come before the write: a death between the two would otherwise leave a changed
  // database with no trace of the unsent edit. After a successful write it stays, because the
  // record is not queued yet.
  queue.NoteDefectEdit(note);
  if (write()) return true;
  queue.DropEditNote(note.layerName);
  return false;
}

}  // namespace

bool WriteFaultEdit(IFaultWork& work, const FaultUpload& edit, const std::function<bool()>& write) {
  DefectRow note = NoteOf(edit, edit.operation);
  FaultStore* store = work.GetFaultStore();
  // A new row has no id yet, so the note keeps the layer's highest one. With 7 noted, the insert
  // gives a higher id, which recovery finds by asking for ids above 7; if the insert never
  // happened, it finds none.
  if (store && edit.operation == kOperationAdd)
    note.defectId = static_cast<std::uint32_t>(store->LastFaultId(edit.layerName));
  return WriteNoted(work, note, write);
}

bool WriteRepair(IFaultWork& work, const FaultUpload& repair, const std::function<bool()>& write) {
  return WriteNoted(work, NoteOf(repair, kRepairNoteOperation), write);
}

namespace {

// The defect as the defect database holds it; none when it holds no whole
// defect of that id.
std::optional<FaultUpload> StoredFault(FaultStore& store, const Geo_string& layerName,
                                       std::int32_t faultId, std::int16_t operation) {
  FaultRecord record;
  if (!store.ReadFault(layerName, faultId, record)) return std::nullopt;
  return FaultRecordUpload(layerName, faultId, record, operation);
}

// The repair the database holds when it took the noted one.
std::optional<FaultUpload> StoredRepair(FaultStore& store, const DefectRow& note) {
  const auto faultId = static_cast<std::int32_t>(note.defectId);
  Geo_string state, pictureName;
  // State and photo must both match the note: a row already repaired but with another photo does
  // not prove that this repair was written.
  if (!store.ReadRepair(note.layerName, faultId, state, pictureName) ||
      state != FaultStore::kRepaired || pictureName != note.pictureNames)
    return std::nullopt;
  return RepairRecordUpload(note.layerName, faultId, pictureName);
}

bool HoldsFault(FaultStore& store, const Geo_string& layerName, std::int32_t faultId) {
  // Ids come in ascending order, so the first one above faultId - 1 is the defect itself if it
  // exists. With ids 3 and 5, looking for 5 finds 5, while looking for 4 finds 5 and answers
  // false.
  const std::vector<std::int32_t> ids = store.FaultIdsAfter(layerName, faultId - 1);
  return !ids.empty() && ids.front() == faultId;
}

}  // namespace

void RecoverFaultEdits(IFaultWork& work) {
  FaultStore* store = work.GetFaultStore();
  if (!store || !store->IsOpen()) return;
  CDataBackupSender& queue = work.GetUploadQueue();
  for (const DefectRow& note : queue.DefectEditNotes()) {
    const auto faultId = static_cast<std::int32_t>(note.defectId);
    switch (note.operation) {
      case kOperationAdd:
        // Here faultId is the highest id before the insert, not the new defect's own.
        for (const std::int32_t added : store->FaultIdsAfter(note.layerName, faultId))
          if (const auto upload = StoredFault(*store, note.layerName, added, kOperationAdd))
            QueueFaultUpload(work, *upload);
        break;
      case kOperationDelete:
        // A defect still in the table means the deletion never took place, so the server must not
        // hear of it.
        if (!HoldsFault(*store, note.layerName, faultId))
          SendFaultDelete(work, note.layerName, faultId);
        break;
      case kRepairNoteOperation:
        if (const auto upload = StoredRepair(*store, note)) QueueFaultUpload(work, *upload);
        break;
      default:
        // A change the database never took would send the older form.
        if (const auto upload = StoredFault(*store, note.layerName, faultId, note.operation);
            upload && upload->faultInfo == note.faultInfo &&
            upload->pictureName == note.pictureNames)
          QueueFaultUpload(work, *upload);
        break;
    }
    // Dropped whether or not anything was queued, so an edit the database never took is not
    // examined again.
    queue.DropEditNote(note.layerName);
  }
}

// Edits noted before they reach their layers or the defect database, so
// that an edit kept there while the program died before its record was
// stored is queued at the next opening: after any stop, every saved edit is
// queued or was never saved. Collected features are recovered here, defects
// by the defect work (fault_upload.h), which reads the defect database.

#include <algorithm>

#include "engine_binding/engine_out.h"
#include "geo_datetime.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/data_backup_sender.h"
#include "upload/feature_upload.h"
#include "upload/upload_operation.h"
#include "upload/upload_photos.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// The ids a layer holds, in its order; none when it cannot be read.
std::vector<std::uint32_t> LayerIds(const CWorkspaceMgr& workspace, const Geo_string& layerName) {
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace.AttachLayerByName(layerName, agent)) return {};
  const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
  std::vector<std::uint32_t> result;
  for (std::uint32_t i = 0; ids && i < ids->GetCount(); ++i) {
    int id = 0;
    if (ids->GetAt(i, &id)) result.push_back(static_cast<std::uint32_t>(id));
  }
  return result;
}

Gis_ObjPtr<ITF_VectorFeature> LayerFeature(const CWorkspaceMgr& workspace,
                                           const Geo_string& layerName, std::uint32_t id) {
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace.AttachLayerByName(layerName, agent)) return {};
  return TakeOut<ITF_VectorFeature>(
      [&](ITF_VectorFeature** out) { agent->GetFeature(static_cast<int>(id), out); });
}

}  // namespace

std::uint32_t CDataBackupSender::RecordTime(std::uint32_t fixTime) {
  // The server keeps times in UTC; the fix time is local. Modulo 2^32 as
  // the field is.
  return fixTime - static_cast<std::uint32_t>(Geo_LocalTimeOffset());
}

bool CDataBackupSender::NoteGatherEdit(const Geo_string& layerName,
                                       const Gis_ObjPtr<ITF_VectorFeature>& feature,
                                       std::int16_t operation, std::uint32_t fixTime) {
  if (!m_workspace) return true;
  GatherRow row{L"", layerName, 0, 0, operation, RecordTime(fixTime), L""};
  GatherShape shape;
  const bool deletion = operation == kOperationDelete && feature;
  if (operation == kOperationAdd) {
    for (const std::uint32_t id : LayerIds(*m_workspace, layerName))
      row.featureId = std::max(row.featureId, id);
  } else if (feature) {
    row.featureId = feature->GetId();
  }
  if (deletion) {
    row.pictureNames = CollectPhotoNames(feature.get());
    if (!ReadFeatureForUpload(*m_workspace, layerName, feature.get(), shape)) return true;
  }
  std::optional<GatherShape> kept;
  if (deletion) kept = shape;
  if (WriteBackup({backup_edit::NoteGatherEdit{{row, kept}}}) != BackupWrite::kRefused) return true;
  // A note neither the backup nor its copy took waits in memory, and the
  // edit goes on. On a full card the edit is not made: its upload would
  // rest on memory alone, and the layer needs room as well.
  if ((m_refusal & 0xFF) != SQLITE_FULL) return true;
  m_refusedWrites.pop_back();
  return false;
}

void CDataBackupSender::DropEditNote(const Geo_string& layerName) {
  if (!m_workspace) return;
  WriteBackup({backup_edit::EndEditNotes{layerName}});
}

void CDataBackupSender::NoteDefectEdit(const DefectRow& note) {
  if (!m_workspace) return;
  WriteBackup({backup_edit::NoteDefectEdit{note}});
}

std::vector<DefectRow> CDataBackupSender::DefectEditNotes() {
  if (!m_dbOpen) return {};
  try {
    return m_db->DefectEditNotes();
  } catch (const CppSQLite3Exception&) {
    return {};
  }
}

void CDataBackupSender::RecoverGatherEdits() {
  std::vector<EditNote> notes;
  try {
    notes = m_db->EditNotes();
  } catch (const CppSQLite3Exception&) {
    return;
  }
  for (const EditNote& note : notes) {
    const GatherRow& row = note.row;
    const std::vector<std::uint32_t> ids = LayerIds(*m_workspace, row.layerName);
    const bool held = std::find(ids.begin(), ids.end(), row.featureId) != ids.end();
    switch (row.operation) {
      case kOperationAdd:
        // Features the layer gained after the note that no record names.
        for (const std::uint32_t id : ids)
          if (id > row.featureId && !m_db->HoldsGather(row.layerName, id))
            QueueLayerFeature(row.layerName, id, kOperationAdd, row.time);
        break;
      case kOperationDelete:
        if (!held && note.shape) QueueGatherShape(row, *note.shape);
        break;
      default:
        // Sent again as the layer holds it, made or not.
        if (held) QueueLayerFeature(row.layerName, row.featureId, row.operation, row.time);
        break;
    }
    DropEditNote(row.layerName);
  }
}

bool CDataBackupSender::QueueLayerFeature(const Geo_string& layerName, std::uint32_t id,
                                          std::int16_t operation, std::uint32_t recordTime) {
  const Gis_ObjPtr<ITF_VectorFeature> feature = LayerFeature(*m_workspace, layerName, id);
  GatherShape shape;
  if (!feature || !ReadFeatureForUpload(*m_workspace, layerName, id, shape)) return false;
  return QueueGatherShape(
      {L"", layerName, id, 0, operation, recordTime, CollectPhotoNames(feature.get())}, shape);
}

// Records handed in for upload: each is stored in the backup database,
// registered as pending and queued; a record the database refuses still
// goes out once from memory, and a row the card refuses (full, read-only)
// waits in memory until it takes it.

#include "engine_binding/engine_out.h"
#include "geo_gbk_field.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_data_ids.h"
#include "upload/data_backup_sender.h"
#include "upload/feature_upload.h"
#include "upload/upload_operation.h"
#include "upload/upload_photos.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

bool CDataBackupSender::QueueGatherFeature(Gis_ObjPtr<ITF_VectorFeature> feature,
                                           std::int16_t operation, std::uint32_t ledgerId,
                                           std::uint32_t fixTime) {
  if (!m_workspace || !feature) return false;
  const Gis_ObjPtr<ITF_Layer> layer =
      TakeOut<ITF_Layer>([&](ITF_Layer** out) { feature->GetLayer(out); });
  if (!layer) return false;
  const Geo_string layerName = layer->GetName();
  const std::uint32_t featureId = feature->GetId();
  GatherShape shape;
  // A deletion is queued once its feature left the layer, so it is read as
  // held; any other record reads the feature as the layer keeps it, so
  // nothing the layer lacks is sent.
  const bool read = operation == kOperationDelete
                        ? ReadFeatureForUpload(*m_workspace, layerName, feature.get(), shape)
                        : ReadFeatureForUpload(*m_workspace, layerName, featureId, shape);
  if (!read) return false;
  return QueueGatherShape({L"", layerName, featureId, ledgerId, operation, RecordTime(fixTime),
                           CollectPhotoNames(feature.get())},
                          shape);
}

bool CDataBackupSender::QueueGatherShape(const GatherRow& row, const GatherShape& shape) {
  GatherSendItem item;
  FillGatherRecord(row, shape, item);
  item.photoPaths = UploadPhotoPaths(m_projectFolder, row.pictureNames);
  item.record.photoSize = GetPhotoPackSize(item.photoPaths);
  // Stored before it can go out: a record the server took before its row
  // stood would be recovered from its edit note and sent again.
  const bool stored = StoreGatherRecord(item.record, row.pictureNames, shape);
  const Geo_string dataId = QueuedDataId(item.record);
  item.edit = NextEdit(dataId);
  DropQueued(dataId);
  m_gatherQueue.push(item);
  return stored;
}

void CDataBackupSender::FillGatherRecord(const GatherRow& row, const GatherShape& shape,
                                         GatherSendItem& item) const {
  GatherRecord& record = item.record;
  Geo_FillGbkField(record.layerName, sizeof record.layerName, row.layerName);
  Geo_FillGbkField(record.projectName, sizeof record.projectName, m_projectName);
  record.featureId = row.featureId;
  record.ledgerId = row.ledgerId;
  record.operation = row.operation;
  record.time = row.time;
  record.envelope = shape.envelope;
  record.geometry = shape.geometry;
  record.geometrySize = static_cast<std::uint32_t>(record.geometry.size());
  record.attributes.assign(shape.attributes.c_str(), shape.attributes.size() + 1);
  record.attributeSize = static_cast<std::uint32_t>(record.attributes.size());
}

namespace {

Geo_string LayerOf(const char (&field)[128]) {
  Geo_string layer;
  Geo_ReadGbkField(field, sizeof field, layer);
  return layer;
}

}  // namespace

Geo_string CDataBackupSender::QueuedDataId(const GatherRecord& record) {
  return GatherDataId(LayerOf(record.layerName), record.featureId, record.operation, record.time);
}

Geo_string CDataBackupSender::QueuedDataId(const Comm_Defect& record) {
  return DefectDataId(LayerOf(record.layerName), record.faultId,
                      static_cast<std::int16_t>(record.disType));
}

Geo_string CDataBackupSender::QueuedDataId(const Comm_Defect_InPlace& record) {
  return InPlaceDataId(LayerOf(record.layerName), record.geoId);
}

bool CDataBackupSender::StoreGatherRecord(const GatherRecord& record, const Geo_string& photoNames,
                                          const GatherShape& shape) {
  if (!m_workspace) return false;
  const Geo_string dataId = QueuedDataId(record);
  Geo_string layerName;
  Geo_ReadGbkField(record.layerName, sizeof record.layerName, layerName);
  AddPending(dataId, std::uint64_t{kGatherHeadBytes} + record.geometrySize + record.attributeSize);
  const GatherRow row{dataId,           layerName,   record.featureId, record.ledgerId,
                      record.operation, record.time, photoNames};
  // A deletion's feature is gone when it is sent again: what is sent is
  // kept beside the row.
  std::optional<GatherShape> kept;
  if (record.operation == kOperationDelete) kept = shape;
  return StoreRecordRow({backup_edit::StoreGather{row, kept}});
}

void CDataBackupSender::QueueInspectRecord(const Comm_Defect& record,
                                           const std::vector<Geo_string>& photoPaths) {
  if (!m_workspace) return;
  // Stored before it can go out: a record the server took before its row
  // stood would be recovered from its edit note and sent again.
  StoreDefectRecord(record, photoPaths);
  const Geo_string dataId = QueuedDataId(record);
  const RecordEdit edit = NextEdit(dataId);
  DropQueued(dataId);
  DefectQueue().push({record, photoPaths, edit});
}

bool CDataBackupSender::StoreDefectRecord(const Comm_Defect& record,
                                          const std::vector<Geo_string>& photoPaths) {
  DefectRow row;
  Geo_ReadGbkField(record.layerName, sizeof record.layerName, row.layerName);
  Geo_ReadGbkField(record.faultInfo, sizeof record.faultInfo, row.faultInfo);
  Geo_ReadGbkField(record.inspecter, sizeof record.inspecter, row.inspector);
  row.featureId = record.geoId;
  row.defectId = record.faultId;
  row.operation = static_cast<std::int16_t>(record.disType);
  row.senderId = record.senderId;
  row.pictureNames = JoinPhotoNames(photoPaths);
  row.dataId = QueuedDataId(record);
  AddPending(row.dataId, std::uint64_t{record.dataLength} + record.data.size() + kDefectHeadBytes);
  const char* table = m_table;
  if (!table) return false;  // a kind of work without defect records
  return StoreRecordRow({backup_edit::StoreDefect{table, row}});
}

void CDataBackupSender::QueueInPlace(const Comm_Defect_InPlace& record) {
  if (!m_workspace) return;
  m_inPlaceQueue.push(record);
  const Geo_string dataId = QueuedDataId(record);
  Geo_string layerName;
  Geo_ReadGbkField(record.layerName, sizeof record.layerName, layerName);
  AddPending(dataId, kInPlaceCountedBytes);
  StoreRecordRow({backup_edit::InsertInPlace{dataId, layerName, record.geoId}});
}

bool CDataBackupSender::StoreRecordRow(BackupEdit edit) {
  const BackupWrite written = WriteBackup(std::move(edit));
  TellRowRefused(written);
  return written != BackupWrite::kRefused;
}

#include "fault_upload.h"

#include <vector>

#include "backup_data_ids.h"
#include "data_backup_sender.h"
#include "fault_work.h"
#include "geo_gbk_field.h"
#include "geo_path.h"
#include "map_comm.h"
#include "upload_operation.h"
#include "upload_photos.h"
#include "workspace_mgr.h"

void QueueFaultUpload(IFaultWork& work, const FaultUpload& upload) {
  CWorkspaceMgr* workspace = work.GetFaultWorkspace();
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
  record.dataLength = GetPhotoPackSize(photos);
  work.GetUploadQueue().QueueInspectRecord(record, photos);
}

void SendFaultDelete(IFaultWork& work, const Geo_string& layerName, std::int32_t faultId) {
  const auto id = static_cast<std::uint32_t>(faultId);
  CDataBackupSender& queue = work.GetUploadQueue();
  for (const std::int16_t superseded : {kOperationAdd, kOperationModify})
    queue.DeleteRecord(DefectDataId(layerName, id, superseded));
  FaultUpload upload;
  upload.layerName = layerName;
  upload.faultId = id;
  upload.operation = kOperationDelete;
  QueueFaultUpload(work, upload);
}

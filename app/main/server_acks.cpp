// The server's acknowledgements: uploaded records it stored, arrival
// reports it took, submitted and approved tasks, and its configuration.
//
// The data id of an uploaded record is rebuilt from the acknowledgement's
// layer name and numbers in the form the upload queue stored it under
// (backup_data_ids.h); repair records are stored under the inspection form.
// The server answers a frame on the connection it came on: the upload
// queue matches the acknowledgement to the record sent there.

#include "comm_message_types.h"
#include "geo_gbk_field.h"
#include "main/main_frame.h"
#include "meters/meter_store.h"
#include "upload/backup_data_ids.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

namespace {

// The server stored the record.
bool IsStored(std::uint16_t result) { return result == 30 || result == 32; }

constexpr std::uint32_t kInPlaceConfirmed = 2;
constexpr std::uint32_t kSubmissionAccepted = 26;
constexpr DWORD kTaskNoticeMs = 15000;

}  // namespace

void CMainFrame::OnDataAck(const Comm_MsgConfirm* ack) {
  if (!ack || !IsStored(ack->result)) return;
  switch (ack->ackType) {
    case kMsgGeoMetry:
    case kMsgDefect:
    case kMsgDefectRepair: {
      Geo_string layer;
      if (!Geo_ReadGbkField(ack->layerName, sizeof ack->layerName, layer)) return;
      // The operation code went out as a signed 16-bit number.
      const auto operation = static_cast<std::int16_t>(ack->keyNumber2);
      m_backupSender.ConfirmRecord(
          ack->ackType == kMsgGeoMetry
              ? GatherDataId(layer, ack->keyNumber1, operation, ack->keyNumber3)
              : DefectDataId(layer, ack->keyNumber1, operation),
          m_mapComm.receivedConnection());
      break;
    }
    case kMsgMeter: {
      MeterStore store;
      store.MarkSent(static_cast<std::int32_t>(ack->keyNumber1));
      store.Close();
      break;
    }
    default:
      break;
  }
}

void CMainFrame::OnInPlaceAck(const Comm_Defect_InPlace* ack) {
  if (!ack || ack->state != kInPlaceConfirmed) return;
  Geo_string layer;
  if (!Geo_ReadGbkField(ack->layerName, sizeof ack->layerName, layer)) return;
  m_backupSender.MarkInPlaceSent(InPlaceDataId(layer, ack->geoId));
}

void CMainFrame::OnSubmitAck(const Comm_DownTaskAck* ack) {
  if (ack && ack->result == kSubmissionAccepted) ShowMessage(L"任务提交成功！", kTaskNoticeMs);
}

void CMainFrame::OnTaskApproved(const Comm_DownTaskAck* ack) {
  CKel_MapperView* view = GetView();
  if (!ack || !view) return;
  Geo_string task, project;
  if (!Geo_ReadGbkField(ack->taskName, sizeof ack->taskName, task) || task.empty()) return;
  view->GetWorkspaceMgr()->GetProjectName(project);
  if (task.toLower() == project.toLower()) ShowMessage(L"当前任务审核通过!", kTaskNoticeMs);
}

void CMainFrame::OnConfig(const Comm_Config* config) {
  // 0 keeps the interval: the report tick is a modulo of it.
  if (config && config->reportInterval != 0) m_reportInterval = config->reportInterval;
}

// The server's acknowledgements: uploaded records it stored, arrival
// reports it took, submitted and approved tasks, and its configuration.
//
// The data id of an uploaded record is rebuilt from the acknowledgement's
// stem and numbers in the form the upload sender stored it under:
// collected data stem_n1_n2_n3, inspection and repair records
// stem_n1_n2.insp, arrival reports layer_featureId.inplace.

#include "geo_gbk_field.h"
#include "kel_mapper_view.h"
#include "main_frame.h"
#include "meter_store.h"
#include "workspace_mgr.h"

namespace {

// Acknowledged message types.
constexpr std::uint16_t kAckCollected = 13;
constexpr std::uint16_t kAckInspection = 30;
constexpr std::uint16_t kAckRepair = 31;
constexpr std::uint16_t kAckMeter = 35;
// The server stored the record.
bool IsStored(std::uint16_t result) { return result == 30 || result == 32; }

constexpr std::uint32_t kInPlaceConfirmed = 2;
constexpr std::uint32_t kSubmissionAccepted = 26;
constexpr DWORD kTaskNoticeMs = 15000;

}  // namespace

void CMainFrame::OnDataAck(const Comm_MsgConfirm* ack) {
  if (!ack || !IsStored(ack->result)) return;
  switch (ack->ackType) {
    case kAckCollected:
    case kAckInspection:
    case kAckRepair: {
      Geo_string dataId;
      if (!Geo_ReadGbkField(ack->layerName, sizeof ack->layerName, dataId)) return;
      dataId += L"_" + Geo_string(ack->keyNumber1) + L"_" + Geo_string(ack->keyNumber2);
      dataId += ack->ackType == kAckCollected ? L"_" + Geo_string(ack->keyNumber3) : L".insp";
      m_backupSender.DeleteRecord(dataId);
      break;
    }
    case kAckMeter: {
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
  Geo_string dataId;
  if (!Geo_ReadGbkField(ack->layerName, sizeof ack->layerName, dataId)) return;
  m_backupSender.MarkInPlaceSent(dataId + L"_" + Geo_string(ack->geoId) + L".inplace");
}

void CMainFrame::OnSubmitAck(const Comm_DownTaskAck* ack) {
  if (ack && ack->result == kSubmissionAccepted) ShowMessage(L"任务提交成功！", kTaskNoticeMs);
}

void CMainFrame::OnTaskApproved(const Comm_DownTaskAck* ack) {
  CKel_MapperView* view = GetView();
  if (!ack || !view) return;
  Geo_string task, project;
  if (!Geo_ReadGbkField(ack->taskName, sizeof ack->taskName, task) || task.empty()) return;
  view->GetWorkspace()->GetProjectName(project);
  if (task.toLower() == project.toLower()) ShowMessage(L"当前任务审核通过!", kTaskNoticeMs);
}

void CMainFrame::OnConfig(const Comm_Config* config) {
  // 0 keeps the interval: the report tick is a modulo of it.
  if (config && config->reportInterval != 0) m_reportInterval = config->reportInterval;
}

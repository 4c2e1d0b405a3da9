// The sender thread: while the link is logged in, it takes the records of
// the task type's queues one at a time and sends each whole, photos
// included. What becomes of a record after it was sent (the server's
// acknowledgement, the re-queue timer) is the rest of the upload queue's.

#include <optional>

#include "comm_message_types.h"
#include "comm_msghead.h"
#include "map_comm.h"
#include "upload/data_backup_sender.h"
#include "upload/photo_pack.h"
#include "upload/server_requests.h"
#include "upload/upload_frames.h"

namespace {

// A step waits this long for its queue's next item.
constexpr std::uint32_t kPopWaitMs = 10;
// The arrival report is appended to the link's buffer under its send lock.
constexpr std::uint32_t kLockWaitMs = 1;

// Sends a record's frame, its edit noted in `sent` as on its way on the
// connection the frame goes on, and withdrawn when it does not go out
// whole.
template <class Wire>
bool SendRecordFrame(CMapComm& link, SentRevisions& sent, const Geo_string& dataId,
                     const RecordEdit& edit, std::uint16_t type, const Wire& wire,
                     PhotoPack& photos) {
  std::optional<std::uint32_t> connection;
  const UploadSend result = SendUploadFrame(link, Comm_AttachedLayoutFor<Wire>(), type, &wire,
                                            photos, [&](std::uint32_t goingOn) {
                                              connection = goingOn;
                                              sent.Begin(dataId, edit, goingOn);
                                            });
  if (result == UploadSend::kSent) return true;
  if (connection) sent.Withdraw(dataId, edit, *connection);
  return false;
}

}  // namespace

std::uint32_t CDataBackupSender::SendWorkerEntry(void* self) {
  static_cast<CDataBackupSender*>(self)->SendWorker();
  return 0;
}

void CDataBackupSender::SendWorker() {
  while (!m_stop) {
    if (!m_link->isLog()) {
      m_wakeEvent.waitFor(m_loggedOutSleepMs);
      continue;
    }
    const TaskTypeRow& kind = ProjectTaskTypeRow();
    // Arrival reports and the kind's records: both steps run in every pass.
    bool took = kind.backup.arrivals && SendInPlaceStep();
    switch (kind.records) {
      case TaskRecords::Features:
        took = SendGatherStep() || took;
        break;
      case TaskRecords::Defects:
        took = SendInspectStep() || took;
        break;
      case TaskRecords::Repairs:
        took = SendRepairStep() || took;
        break;
      case TaskRecords::None:
        break;
    }
    if (!took) m_wakeEvent.waitFor(m_loggedInSleepMs);
  }
}

// A record taken as the link went down goes back to the front of its
// queue and out first after the next login, unless it left the queue
// meanwhile (confirmed, taken out by the crew, its project closed); one
// that did not go out on a live link stays in its row and comes back
// with the re-queue timer.
template <class Item, class Send>
bool CDataBackupSender::SendStep(SendQueue<Item>& queue, Send send) {
  Item item;
  const auto ticket = queue.take(item, kPopWaitMs);
  if (!ticket) return false;
  if (!m_link->isLog() || (!send(item) && !m_link->isLog()))
    queue.putBack(ticket);
  else
    queue.release(ticket);
  return true;
}

bool CDataBackupSender::SendGatherStep() {
  return SendStep(m_gatherQueue,
                  [this](const GatherSendItem& item) { return SendDataRecord(item); });
}

bool CDataBackupSender::SendInPlaceStep() {
  Comm_Defect_InPlace record;
  if (!m_inPlaceQueue.pop(record, kPopWaitMs)) return false;
  // Not free: the report is left to the re-queue timer.
  if (m_link->lockSend(kLockWaitMs)) {
    SendInPlaceData(m_link, kCommServerId, kMsgDefectInPlace, record);
    m_link->unlockSend();
  }
  return true;
}

bool CDataBackupSender::SendInspectStep() { return SendDefectStep(m_inspectQueue, kMsgDefect); }

bool CDataBackupSender::SendRepairStep() { return SendDefectStep(m_repairQueue, kMsgDefectRepair); }

bool CDataBackupSender::SendDefectStep(SendQueue<DefectSendItem>& queue, std::uint16_t type) {
  return SendStep(
      queue, [this, type](const DefectSendItem& item) { return SendDefectRecord(item, type); });
}

bool CDataBackupSender::SendDataRecord(const GatherSendItem& item) {
  PhotoPack photos(item.photoPaths);
  const Comm_GeoMetry wire = GeoMetryRecord(item.record, static_cast<std::uint32_t>(photos.Size()));
  return SendRecordFrame(*m_link, m_sent, QueuedDataId(item.record), item.edit, kMsgGeoMetry, wire,
                         photos);
}

bool CDataBackupSender::SendDefectRecord(const DefectSendItem& item, std::uint16_t type) {
  PhotoPack photos(item.photoPaths);
  const Comm_Defect wire = DefectWireRecord(item.record, static_cast<std::uint32_t>(photos.Size()));
  return SendRecordFrame(*m_link, m_sent, QueuedDataId(item.record), item.edit, type, wire, photos);
}

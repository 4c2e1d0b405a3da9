/*
 * Notes each call by name, with its argument as text where it has one, and touches no database
 * row. The link is the only state, held from Start to Stop.
 */
#include "data_backup_sender.h"

#include <string>

#include "geo_string.h"
#include "stand_in_calls.h"

void CDataBackupSender::Start(CMapComm* link) {
  m_link = link;
  RecordStandInCall("CDataBackupSender::Start");
}

void CDataBackupSender::Stop() {
  m_link = nullptr;
  RecordStandInCall("CDataBackupSender::Stop");
}

void CDataBackupSender::OnTimer(std::uint32_t elapsedSeconds) {
  RecordStandInCall("CDataBackupSender::OnTimer " + std::to_string(elapsedSeconds));
}

bool CDataBackupSender::DeleteRecord(const Geo_string& dataId) {
  RecordStandInCall("CDataBackupSender::DeleteRecord " + Geo_ToUTF8(dataId));
  // An empty id is still recorded but answered with false.
  return !dataId.empty();
}

bool CDataBackupSender::MarkInPlaceSent(const Geo_string& dataId) {
  RecordStandInCall("CDataBackupSender::MarkInPlaceSent " + Geo_ToUTF8(dataId));
  return true;
}

// The upload queue's life: starting and stopping the sender thread
// (upload_sender.cpp), opening a project's backup, the pending map and the
// re-queue timer.

#include "data_backup_sender.h"

#include "backup_damage.h"
#include "cpp_sqlite3_exception.h"
#include "geo_message_box.h"
#include "geo_path.h"
#include "map_comm.h"
#include "workspace_mgr.h"

CDataBackupSender::~CDataBackupSender() { Stop(); }

void CDataBackupSender::Start(CMapComm* link) {
  if (m_threadRunning || !link) return;
  m_link = link;
  m_stop = false;
  m_wakeEvent.reset();
  Geo_CreateThread(&m_thread, &CDataBackupSender::SendWorkerEntry, this, 0, 0);
  m_threadRunning = true;
}

void CDataBackupSender::Stop() {
  m_stop = true;
  m_wakeEvent.set();
  // Nothing below may go while the thread can still reach it.
  if (m_threadRunning) Geo_JoinThread(m_thread);
  m_threadRunning = false;
  m_link = nullptr;
  m_workspace = nullptr;
  m_db.reset();
  m_dbOpen = false;
  m_gatherQueue.clear();
  m_inspectQueue.clear();
  m_inPlaceQueue.clear();
  m_repairQueue.clear();
  m_pending.clear();
  m_revisions.clear();
  m_sent.Clear();
}

void CDataBackupSender::OnLoggedIn() { m_wakeEvent.set(); }

void CDataBackupSender::SetIdleSleeps(std::uint32_t loggedInMs, std::uint32_t loggedOutMs) {
  m_loggedInSleepMs = loggedInMs;
  m_loggedOutSleepMs = loggedOutMs;
}

void CDataBackupSender::Open(CWorkspaceMgr* workspace) {
  if (!workspace) return;
  m_workspace = workspace;
  Geo_string projectsFolder;
  workspace->GetProjectsFolder(projectsFolder);
  workspace->GetProjectName(m_projectName);
  m_projectFolder = Geo_JoinPath(projectsFolder, m_projectName);
  m_workMode = workspace->GetTaskType();
  switch (m_workMode) {
    case kCollectionTask:
      m_table = CBackupDb::kGatherTable;
      break;
    case kInspectionTask:
      m_table = CBackupDb::kInspectTable;
      break;
    case kRepairTask:
      m_table = CBackupDb::kRepairTable;
      break;
    default:
      break;
  }
  m_db.reset();
  m_dbOpen = false;
  const Geo_string path = Geo_JoinPath(m_projectFolder, m_projectName + L".bak");
  if (IsDamagedBackup(path) && !SetDamagedBackupAside(path)) {
    LoadPending();
    return;
  }
  try {
    m_db = std::make_unique<CBackupDb>(path, m_workMode);
    m_dbOpen = true;
  } catch (const CppSQLite3Exception&) {
    // Records are still queued and sent from memory.
  }
  LoadPending();
  if (m_dbOpen && m_workMode == kCollectionTask) RecoverGatherEdits();
}

bool CDataBackupSender::SetDamagedBackupAside(const Geo_string& path) {
  const Geo_string aside = SetBackupAside(path);
  if (aside.empty()) {
    Geo_MessageBox(L"备份数据库已损坏，且无法移开，新数据将无法备份！", nullptr, MB_OK);
    return false;
  }
  Geo_string text;
  text.format(L"备份数据库已损坏，已另存为%ls，并新建备份数据库。", aside.c_str());
  Geo_MessageBox(text.c_str(), nullptr, MB_OK);
  return true;
}

void CDataBackupSender::LoadPending() {
  m_gatherQueue.clear();
  m_inspectQueue.clear();
  m_inPlaceQueue.clear();
  m_repairQueue.clear();
  m_pending.clear();
  m_revisions.clear();
  m_sent.Clear();
  if (!m_dbOpen) return;
  try {
    // Sent again once their first interval has passed, not at once: the
    // server may have them already.
    for (const Geo_string& id : m_db->DataIds(m_table)) AddPending(id, 0);
    if (m_workMode == kInspectionTask)
      for (const Geo_string& id : m_db->UnsentInPlaceIds()) AddPending(id, 0);
  } catch (const CppSQLite3Exception&) {
  }
}

void CDataBackupSender::AddPending(const Geo_string& dataId, std::uint64_t bytes) {
  m_pending.try_emplace(dataId, PendingEntry{RetryInterval(bytes), 0});
}

std::uint32_t CDataBackupSender::CurrentRevision(const Geo_string& dataId) const {
  const auto revision = m_revisions.find(dataId);
  return revision == m_revisions.end() ? 0 : revision->second;
}

void CDataBackupSender::UpdateInterval(const Geo_string& dataId, std::uint64_t bytes) {
  const auto entry = m_pending.find(dataId);
  if (entry != m_pending.end()) entry->second.interval = RetryInterval(bytes);
}

bool CDataBackupSender::IsIdle() {
  return m_gatherQueue.size() == 0 && m_inspectQueue.size() == 0 && m_inPlaceQueue.size() == 0 &&
         m_repairQueue.size() == 0 && !m_link->isSendSta();
}

void CDataBackupSender::OnTimer(std::uint32_t seconds) {
  // Without the link nothing goes out, so no record is due.
  if (!m_link || !m_link->isLog() || !IsIdle()) return;
  for (auto& [dataId, entry] : m_pending) {
    if (entry.elapsed >= entry.interval) {
      entry.elapsed = 0;
      Requeue(dataId);
    } else {
      entry.elapsed += seconds;
    }
  }
}

// The upload queue's life: starting and stopping the sender thread
// (upload_sender.cpp), opening a project's backup, the pending map and the
// re-queue timer.

#include "upload/data_backup_sender.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "geo_message_box.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "map_comm.h"
#include "settings/project_files.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_copy.h"
#include "upload/backup_damage.h"
#include "workspace/workspace_mgr.h"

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
  // A last chance for the writes the card refused.
  WriteRefused();
  m_refusedWrites.clear();
  m_workspace = nullptr;
  m_db.reset();
  m_dbOpen = false;
  m_onCopy = false;
  m_backupDamaged = false;
  m_backupIdentity = 0;
  m_backupPath.clear();
  m_copyPath.clear();
  ForgetRecords();
}

void CDataBackupSender::OnLoggedIn() { m_wakeEvent.set(); }

void CDataBackupSender::SetIdleSleeps(std::uint32_t loggedInMs, std::uint32_t loggedOutMs) {
  m_loggedInSleepMs = loggedInMs;
  m_loggedOutSleepMs = loggedOutMs;
}

void CDataBackupSender::Open(CWorkspaceMgr* workspace) {
  if (!workspace) return;
  if (!m_copiesLookedAfter) {
    m_copiesLookedAfter = true;
    LookAfterBackupCopies();
  }
  // The refused writes of the project open before are of its own database:
  // a last chance, then they go.
  WriteRefused();
  m_refusedWrites.clear();
  m_opening = true;
  m_workspace = workspace;
  Geo_string projectsFolder;
  workspace->GetProjectsFolder(projectsFolder);
  workspace->GetProjectName(m_projectName);
  m_projectFolder = Geo_JoinPath(projectsFolder, m_projectName);
  m_taskType = workspace->GetTaskType();
  m_table = ProjectTaskTypeRow().backup.records;
  m_db.reset();
  m_dbOpen = false;
  m_onCopy = false;
  m_backupDamaged = false;
  m_backupIdentity = 0;
  m_backupPath = ProjectFilePath(ProjectFile::kBackup, projectsFolder, m_projectName);
  m_copyPath.clear();
  if (IsDamagedBackup(m_backupPath) && !SetDamagedBackupAside()) {
    LoadPending();
    m_opening = false;
    return;
  }
  m_copyPath = BackupCopyPath(m_backupPath);
  if (!m_db && !m_backupDamaged) {
    try {
      m_db = std::make_unique<CBackupDb>(m_backupPath, m_taskType);
      m_dbOpen = true;
    } catch (const CppSQLite3Exception&) {
      // Records are still queued and sent from memory, their rows kept for
      // when the database can be opened.
    }
  }
  if (m_db) KnowBackupIdentity();
  if (!m_db || m_db->IsReadOnly()) Geo_MessageBox(kBackupReadOnly, nullptr, MB_OK);
  // A pipe or a folder where the copy should be is none.
  if (Geo_IsRegularFile(m_copyPath)) TakeUpCopy();
  TakeCopiesMadeUnderOtherPaths();
  LoadPending();
  if (m_dbOpen && ProjectTaskTypeRow().records == TaskRecords::Features) RecoverGatherEdits();
  EndRecordsConfirmedWhileClosed();
  m_opening = false;
}

// A copy that cannot be opened serves no more: the backup does, and the
// copy is moved aside, so that no later opening puts its old rows among
// the backup's newer ones.
void CDataBackupSender::TakeUpCopy() {
  if (IsDamagedBackup(m_copyPath) && !RescueDamagedCopy()) return;
  std::optional<BackupCopyRecord> record;
  try {
    record = ReadBackupCopyRecord(m_copyPath);
    if (record && m_db && m_db->TookCopyOf(record->identity)) {
      DeleteTakenCopy(m_copyPath, record->identity);
      return;
    }
  } catch (const CppSQLite3Exception&) {
    // Not known to be taken; not known to be another backup's.
  }
  if (record && !CopyIsOf(*record, m_backupPath, m_backupIdentity)) {
    SetCopyOfAnotherBackupAside(m_copyPath, *record);
    return;
  }
  if (WriteCopyBack()) return;
  try {
    m_db = std::make_unique<CBackupDb>(m_copyPath, m_taskType);
    m_onCopy = true;
    m_dbOpen = true;
  } catch (const CppSQLite3Exception&) {
    SetBackupAside(m_copyPath);
  }
}

void CDataBackupSender::TakeCopiesMadeUnderOtherPaths() {
  if (!m_db || m_onCopy || m_backupIdentity == 0 || m_db->IsReadOnly()) return;
  for (const Geo_string& copyPath : BackupCopyFiles()) {
    if (copyPath == m_copyPath) continue;
    try {
      const std::optional<BackupCopyRecord> record = ReadBackupCopyRecord(copyPath);
      if (!record || record->backupIdentity != m_backupIdentity) continue;
      if (!m_db->TookCopyOf(record->identity)) m_db->TakeCopy(copyPath);
      DeleteTakenCopy(copyPath, record->identity);
    } catch (const CppSQLite3Exception&) {
      // Not taken: it waits for the next opening.
    }
  }
}

bool CDataBackupSender::RescueDamagedCopy() {
  const Geo_string aside = SetBackupAside(m_copyPath);
  if (aside.empty()) return false;
  const std::optional<TakenRows> taken =
      RescueBackupCopy(aside, m_backupPath, m_copyPath, m_taskType);
  if (!taken) {
    // Nothing could be written: the damaged copy waits for the next opening.
    std::rename(Geo_PathToNative(aside).c_str(), Geo_PathToNative(m_copyPath).c_str());
    return false;
  }
  Geo_string text;
  text.format(taken->whole ? kCopyDamagedTaken : kCopyDamagedPartlyTaken, aside.c_str(),
              RecordsSentAgain(*taken));
  Geo_MessageBox(text.c_str(), nullptr, MB_OK);
  return true;
}

int CDataBackupSender::RecordsSentAgain(const TakenRows& taken) {
  if (taken.goneRead) return taken.records;
  // What the copy let go cannot be told: every record of the backup is
  // sent again with those read of the copy, each counted once.
  std::set<Geo_string> records;
  const auto add = [&](CBackupDb& db) {
    try {
      if (m_table)
        for (const Geo_string& id : db.DataIds(m_table)) records.insert(id);
      if (ProjectTaskTypeRow().backup.arrivals)
        for (const Geo_string& id : db.UnsentInPlaceIds()) records.insert(id);
    } catch (const CppSQLite3Exception&) {
    }
  };
  try {
    CBackupDb copy(m_copyPath, m_taskType);
    add(copy);
  } catch (const CppSQLite3Exception&) {
  }
  if (m_db) add(*m_db);
  return std::max(taken.records, static_cast<int>(records.size()));
}

bool CDataBackupSender::SetDamagedBackupAside() {
  // Its successor takes what can be read of it beside it first: a card
  // that takes no rows now (full, failing) leaves the damaged file, and
  // the rows it holds, where they are for the next opening, and the copy
  // takes what is saved meanwhile.
  const Geo_string successor = m_backupPath + L".rescue";
  Geo_DeleteFile(successor);
  TakenRows taken;
  bool written = false;
  try {
    taken = CBackupDb(successor, m_taskType).TakeReadableRows(m_backupPath);
    written = taken.written && Geo_SyncToDisk(Geo_PathToNative(successor));
  } catch (const CppSQLite3Exception&) {
  }
  if (!written) {
    Geo_DeleteFile(successor);
    m_backupDamaged = true;
    return true;
  }
  const Geo_string aside = SetBackupAside(m_backupPath);
  if (aside.empty() || std::rename(Geo_PathToNative(successor).c_str(),
                                   Geo_PathToNative(m_backupPath).c_str()) != 0) {
    Geo_DeleteFile(successor);
    Geo_MessageBox(L"备份数据库已损坏，且无法移开，新数据将无法备份！", nullptr, MB_OK);
    // Nothing is written into the damaged file.
    m_backupPath.clear();
    return false;
  }
  try {
    m_db = std::make_unique<CBackupDb>(m_backupPath, m_taskType);
    m_dbOpen = true;
  } catch (const CppSQLite3Exception&) {
  }
  Geo_string text;
  text.format(
      taken.whole
          ? L"备份数据库已损坏，已另存为%ls，并新建备份数据库；从中读出的%d条记录将重新发送。"
          : L"备份数据库已损坏，已另存为%ls，并新建备份数据库；从中读出的%d条记录将重新发"
            L"送，其余记录无法读出，未能发送。",
      aside.c_str(), taken.records);
  Geo_MessageBox(text.c_str(), nullptr, MB_OK);
  return true;
}

void CDataBackupSender::ForgetRecords() {
  m_gatherQueue.clear();
  m_inspectQueue.clear();
  m_inPlaceQueue.clear();
  m_repairQueue.clear();
  m_pending.clear();
}

void CDataBackupSender::LoadPending() {
  ForgetRecords();
  m_storedPendingUnread = true;
  if (m_dbOpen) AddStoredPending();
}

void CDataBackupSender::AddStoredPending() {
  try {
    // Sent again once their first interval has passed, not at once: the
    // server may have them already.
    if (m_table)
      for (const Geo_string& id : m_db->DataIds(m_table)) AddPending(id, 0);
    if (ProjectTaskTypeRow().backup.arrivals)
      for (const Geo_string& id : m_db->UnsentInPlaceIds()) AddPending(id, 0);
    m_storedPendingUnread = false;
  } catch (const CppSQLite3Exception&) {
    // Read once the database can be (a journal only a writer can roll back).
  }
}

void CDataBackupSender::AddPending(const Geo_string& dataId, std::uint64_t bytes) {
  m_pending.try_emplace(dataId, PendingEntry{RetryInterval(bytes), 0});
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
  WriteRefused();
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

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
  m_copyPath = BackupCopyPath(m_backupPath);
  // A rescue that a kill cut short between its two renames.
  FinishRescue(m_backupPath);
  FinishRescue(m_copyPath);
  // A damaged backup that could not be moved aside was told of already.
  const bool toldUnwritable = IsDamagedBackup(m_backupPath) && !SetDamagedBackupAside();
  if (!m_backupDamaged) {
    try {
      m_db = std::make_unique<CBackupDb>(m_backupPath, m_taskType);
      m_dbOpen = true;
    } catch (const CppSQLite3Exception&) {
      // Records are still queued and sent from memory, their rows kept for
      // when the database can be opened.
    }
  }
  if (m_db) KnowBackupIdentity();
  // A damaged backup whose successor took nothing yet: the identity its
  // copies name, which the copy made now names too.
  if (m_backupIdentity == 0) m_backupIdentity = IdentityNamedByCopies();
  TellRescue(m_backupPath, false);
  if (!toldUnwritable && (!m_db || m_db->IsReadOnly()))
    Geo_MessageBox(kBackupReadOnly, nullptr, MB_OK);
  if (IsDamagedBackup(m_copyPath)) RescueDamagedCopy();
  TellRescue(m_copyPath, true);
  TakeUpCopies();
  LoadPending();
  if (m_dbOpen && ProjectTaskTypeRow().records == TaskRecords::Features) RecoverGatherEdits();
  EndRecordsConfirmedWhileClosed();
  if (!m_copiesLookedAfter) {
    m_copiesLookedAfter = true;
    LookAfterBackupCopies(projectsFolder);
  }
  m_opening = false;
}

void CDataBackupSender::TakeUpCopies() {
  const std::vector<Geo_string> waiting = WaitingCopies(m_db.get(), m_backupIdentity);
  if (waiting.empty() || (m_db && JoinCopies(*m_db, waiting))) return;
  // The backup takes no write while they wait: the copy at its own path,
  // else the newest, takes them.
  const bool own = std::find(waiting.begin(), waiting.end(), m_copyPath) != waiting.end();
  const Geo_string copy = own ? m_copyPath : waiting.back();
  try {
    m_db = std::make_unique<CBackupDb>(copy, m_taskType);
    m_copyPath = copy;
    m_onCopy = true;
    m_dbOpen = true;
  } catch (const CppSQLite3Exception&) {
    // It stays where it is, for a later opening; the writes wait in
    // memory meanwhile (MoveToCopy leaves it be).
  }
}

std::vector<Geo_string> CDataBackupSender::WaitingCopies(CBackupDb* backup, std::int64_t identity) {
  // Taken by the backup, or, when that cannot be read now, as the lists
  // of copies taken say.
  const auto taken = [&](std::int64_t copy) {
    try {
      if (backup) return backup->TookCopyOf(copy);
    } catch (const CppSQLite3Exception&) {
    }
    try {
      return CopyWasTaken(nullptr, copy);
    } catch (const CppSQLite3Exception&) {
      return false;
    }
  };
  std::vector<Geo_string> waiting;
  for (const Geo_string& copyPath : CopiesOfBackup(m_backupPath, identity)) {
    // A damaged copy that could not be rescued waits for a later opening,
    // told of at the start; so does one that cannot say whose it is now.
    if (IsDamagedBackup(copyPath)) continue;
    std::optional<BackupCopyRecord> record;
    try {
      record = ReadBackupCopyRecord(copyPath);
    } catch (const CppSQLite3Exception&) {
      continue;
    }
    if (record && taken(record->identity)) {
      DeleteTakenCopy(copyPath, record->identity);
    } else if (record && !CopyIsOf(*record, m_backupPath, identity)) {
      SetCopyOfAnotherBackupAside(copyPath, *record);
    } else {
      waiting.push_back(copyPath);
    }
  }
  return waiting;
}

bool CDataBackupSender::JoinCopies(CBackupDb& backup, const std::vector<Geo_string>& copies) {
  if (m_backupDamaged || backup.IsReadOnly()) {
    m_refusal = SQLITE_READONLY;
    return false;
  }
  std::vector<std::int64_t> identities;
  try {
    for (const Geo_string& copy : copies) {
      const std::optional<BackupCopyRecord> record = ReadBackupCopyRecord(copy);
      identities.push_back(record ? record->identity : 0);
    }
    backup.TakeCopies(copies);
  } catch (const CppSQLite3Exception& error) {
    m_refusal = error.errorCode();
    return false;
  }
  // Taken, each is never taken again, deleted or not.
  for (std::size_t i = 0; i < copies.size(); ++i) DeleteTakenCopy(copies[i], identities[i]);
  return true;
}

void CDataBackupSender::RescueDamagedCopy() {
  const Geo_string damaged = m_copyPath;
  RescueDamagedFile(damaged, [&](const Geo_string& successor) {
    TakenRows taken = TakeRowsOfDamagedCopy(damaged, m_backupPath, successor, m_taskType);
    taken.records = RecordsSentAgain(taken, successor);
    return taken;
  });
}

int CDataBackupSender::RecordsSentAgain(const TakenRows& taken, const Geo_string& successor) {
  if (taken.editsRead) return taken.records;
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
    CBackupDb copy(successor, m_taskType);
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
  const Rescue rescue = RescueDamagedFile(m_backupPath, [&](const Geo_string& successor) {
    CBackupDb db(successor, m_taskType);
    // The damaged backup's identity, read of it where it can be, else the
    // one its copies name: they join the successor.
    if (const std::int64_t identity = IdentityNamedByCopies()) db.TakeIdentity(identity);
    return db.TakeReadableRows(m_backupPath);
  });
  // Nothing is written into a damaged file left in place: the copy takes
  // the writes, and joins its successor once a later opening made one.
  m_backupDamaged = rescue != Rescue::kDone;
  if (rescue != Rescue::kNotMoved) return true;
  Geo_MessageBox(kBackupDamagedNotMoved, nullptr, MB_OK);
  return false;
}

std::int64_t CDataBackupSender::IdentityNamedByCopies() {
  for (const Geo_string& copyPath : CopiesOfBackup(m_backupPath, 0)) {
    try {
      const std::optional<BackupCopyRecord> record = ReadBackupCopyRecord(copyPath);
      if (record && record->backupIdentity != 0 && CopyIsOf(*record, m_backupPath, 0))
        return record->backupIdentity;
    } catch (const CppSQLite3Exception&) {
    }
  }
  return 0;
}

void CDataBackupSender::TellRescue(const Geo_string& path, bool copy) {
  const std::optional<RescueNote> note = ReadRescueNote(path);
  if (!note) return;
  const wchar_t* format = copy ? (note->whole ? kCopyDamagedTaken : kCopyDamagedPartlyTaken)
                               : (note->whole ? kBackupDamagedTaken : kBackupDamagedPartlyTaken);
  Geo_string text;
  text.format(format, note->aside.c_str(), note->records);
  Geo_MessageBox(text.c_str(), nullptr, MB_OK);
  DropRescueNote(path);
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

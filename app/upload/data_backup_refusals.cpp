// Backup writes the card refuses: kept in memory, in their order, and made
// again every second until the card takes them; whatever the backup's
// error (read-only, full, failing, damaged), they go into its copy in the
// program folder (backup_copy.h) instead while the copy can be written,
// which goes back into the backup once it can be written.

#include <set>

#include "geo_message_box.h"
#include "geo_path.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_copy.h"
#include "upload/data_backup_sender.h"

CDataBackupSender::BackupWrite CDataBackupSender::WriteBackup(std::function<void(CBackupDb&)> write,
                                                              const Geo_string& dataId) {
  // A backup deleted or replaced under the program would take the write
  // into a file nobody reads again: the project's backup is the file at
  // its path.
  if (m_db && !m_onCopy && !m_db->IsAtItsPath()) {
    ReopenBackup();
    if (!m_db->IsAtItsPath()) {
      // None can be made there now: the copy takes the writes.
      m_db.reset();
      m_dbOpen = false;
    }
  }
  if (m_refusedWrites.empty() && m_db) {
    try {
      write(*m_db);
      return m_onCopy ? BackupWrite::kInCopy : BackupWrite::kMade;
    } catch (const CppSQLite3Exception& error) {
      // Whatever the backup's error (full, read-only, failing, damaged),
      // the write goes into the copy, or waits. A backup found damaged
      // takes no row until its next opening sets it aside: one written
      // meanwhile could sit on a page it cannot read.
      m_refusal = error.errorCode();
      if (!m_onCopy && error.isDamage()) m_backupDamaged = true;
    }
  }
  m_refusedWrites.push_back({std::move(write), dataId});
  if (!WriteRefused()) return BackupWrite::kRefused;
  return m_onCopy ? BackupWrite::kInCopy : BackupWrite::kMade;
}

bool CDataBackupSender::WriteRefused() {
  if (m_refusedWrites.empty() && !m_storedPendingUnread && !m_onCopy) return true;
  if (m_onCopy) {
    WriteCopyBack();
  } else if (!m_backupDamaged && (!m_db || m_db->IsReadOnly())) {
    ReopenBackup();
  }
  if (!MakeRefusedWrites() && !m_onCopy && MoveToCopy()) MakeRefusedWrites();
  if (!m_refusedWrites.empty()) return false;
  // Rows out of reach at the opening are pending now; those confirmed in
  // the meantime were deleted above, so none comes back.
  if (m_storedPendingUnread && m_db) AddStoredPending();
  return true;
}

bool CDataBackupSender::MakeRefusedWrites() {
  if (m_refusedWrites.empty()) return true;
  if (!m_db) {
    m_refusal = SQLITE_CANTOPEN;
    return false;
  }
  while (!m_refusedWrites.empty()) {
    try {
      m_refusedWrites.front().write(*m_db);
    } catch (const CppSQLite3Exception& error) {
      m_refusal = error.errorCode();
      if (!m_onCopy && error.isDamage()) m_backupDamaged = true;
      return false;
    }
    m_refusedWrites.pop_front();
  }
  return true;
}

void CDataBackupSender::ReopenBackup() {
  if (m_backupPath.empty()) return;
  try {
    auto db = std::make_unique<CBackupDb>(m_backupPath, m_taskType);
    if (m_db && db->IsReadOnly()) return;
    m_db = std::move(db);
    m_dbOpen = true;
    KnowBackupIdentity();
  } catch (const CppSQLite3Exception&) {
  }
}

void CDataBackupSender::KnowBackupIdentity() {
  try {
    if (const std::int64_t identity = m_db->Identity()) m_backupIdentity = identity;
  } catch (const CppSQLite3Exception&) {
    // The identity known before, if any, stands.
  }
}

bool CDataBackupSender::MoveToCopy() {
  if (m_copyPath.empty()) return false;
  // A copy still standing where this backup's goes (one taken that could
  // not be deleted is replaced) is another backup's: set aside first. A
  // pipe or a folder there is no copy; the new copy takes its place.
  if (Geo_IsRegularFile(m_copyPath)) {
    const CopyJudgement judgement = JudgeBackupCopy(m_copyPath);
    if (judgement.standing != CopyStanding::kTaken) {
      if (!judgement.record) return false;
      SetCopyOfAnotherBackupAside(m_copyPath, *judgement.record);
      if (Geo_FileExists(m_copyPath)) return false;
    }
  }
  // A backup that cannot be read gives an empty copy, whose rows join the
  // backup's when they go back.
  if (!MakeBackupCopy(m_backupDamaged ? nullptr : m_db.get(), m_backupPath, m_backupIdentity,
                      m_copyPath))
    return false;
  try {
    m_db = std::make_unique<CBackupDb>(m_copyPath, m_taskType);
  } catch (const CppSQLite3Exception&) {
    return false;
  }
  m_onCopy = true;
  m_dbOpen = true;
  return true;
}

bool CDataBackupSender::WriteCopyBack() {
  // A backup damaged under the program is set aside at the project's next
  // opening; its successor takes the copy then.
  if (m_backupDamaged) return false;
  std::unique_ptr<CBackupDb> backup;
  std::optional<BackupCopyRecord> record;
  try {
    backup = std::make_unique<CBackupDb>(m_backupPath, m_taskType);
    if (backup->IsReadOnly()) {
      m_refusal = SQLITE_READONLY;
      return false;
    }
    record = ReadBackupCopyRecord(m_copyPath);
    if (record && backup->TookCopyOf(record->identity)) {
      DeleteTakenCopy(m_copyPath, record->identity);
    } else if (record && !CopyIsOf(*record, m_backupPath, backup->Identity())) {
      // The backup was deleted or replaced meanwhile: the copy's rows are
      // not its rows.
      SetCopyOfAnotherBackupAside(m_copyPath, *record);
    } else {
      backup->TakeCopy(m_copyPath);
      // Taken, it is never taken again, deleted or not.
      DeleteTakenCopy(m_copyPath, record ? record->identity : 0);
    }
  } catch (const CppSQLite3Exception& error) {
    m_refusal = error.errorCode();
    return false;
  }
  m_db = std::move(backup);
  m_dbOpen = true;
  m_onCopy = false;
  KnowBackupIdentity();
  // The backup's own rows, which a copy begun empty did not hold.
  AddStoredPending();
  return true;
}

int CDataBackupSender::RecordsOnlyInMemory() {
  WriteRefused();
  std::set<Geo_string> records;
  for (const RefusedWrite& refused : m_refusedWrites)
    if (m_pending.count(refused.dataId)) records.insert(refused.dataId);
  return static_cast<int>(records.size());
}

bool CDataBackupSender::MayDropRecordsOnlyInMemory(const wchar_t* question) {
  const int records = RecordsOnlyInMemory();
  if (records == 0) return true;
  Geo_string text;
  text.format(question, records);
  return Geo_MessageBox(text.c_str(), nullptr, MB_YESNO | MB_ICONWARNING | MB_TOPMOST) == IDYES;
}

void CDataBackupSender::TellRowRefused(BackupWrite result) const {
  if (m_opening || result == BackupWrite::kMade) return;
  // In the copy or in memory, the row waits for the backup to take writes
  // again; the last refusal says what it waits for.
  switch (m_refusal & 0xFF) {
    case SQLITE_FULL:
      Geo_MessageBox(kRowRefusedCardFull, nullptr, MB_OK);
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      Geo_MessageBox(kRowRefusedReadOnly, nullptr, MB_OK);
      break;
    default:
      Geo_MessageBox(kRowRefused, nullptr, MB_OK);
      break;
  }
}

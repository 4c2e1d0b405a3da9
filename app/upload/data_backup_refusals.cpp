// Backup writes the card refuses: whatever the backup's error (read-only,
// full, failing, damaged), they go into its copy in the program folder
// (backup_copy.h) while the copy can be written, and go back into the
// backup, with every other copy of it, once it can be written; those the
// copy refuses as well are kept in memory, in their order, and made again
// every second until the card takes them.

#include <set>

#include "geo_message_box.h"
#include "geo_path.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_copy.h"
#include "upload/data_backup_sender.h"

CDataBackupSender::BackupWrite CDataBackupSender::WriteBackup(BackupEdit edit) {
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
      m_db->Make(edit);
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
  m_refusedWrites.push_back(std::move(edit));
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
      m_db->Make(m_refusedWrites.front());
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
  // A backup that cannot be read gives an empty copy, whose edits are made
  // on the backup's rows when they go back.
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
  std::int64_t identity = 0;
  try {
    backup = std::make_unique<CBackupDb>(m_backupPath, m_taskType);
    if (backup->IsReadOnly()) {
      m_refusal = SQLITE_READONLY;
      return false;
    }
    identity = backup->Identity();
  } catch (const CppSQLite3Exception& error) {
    m_refusal = error.errorCode();
    return false;
  }
  // The copy in use, when the backup was deleted or replaced meanwhile,
  // is another backup's: set aside, its rows not this backup's.
  if (!JoinCopies(*backup, WaitingCopies(backup.get(), identity))) return false;
  m_db = std::move(backup);
  m_dbOpen = true;
  m_onCopy = false;
  m_copyPath = BackupCopyPath(m_backupPath);
  KnowBackupIdentity();
  // The backup's own rows, which a copy begun empty did not hold.
  AddStoredPending();
  return true;
}

int CDataBackupSender::CountRecordsOnlyInMemory() const {
  std::set<Geo_string> records;
  for (const BackupEdit& refused : m_refusedWrites)
    if (const Geo_string dataId = StoredDataId(refused); m_pending.count(dataId))
      records.insert(dataId);
  return static_cast<int>(records.size());
}

int CDataBackupSender::RecordsOnlyInMemory() {
  WriteRefused();
  return CountRecordsOnlyInMemory();
}

bool CDataBackupSender::MayDropRecordsOnlyInMemory(const wchar_t* question) {
  const int records = RecordsOnlyInMemory();
  if (records == 0) return true;
  Geo_string text;
  text.format(question, records);
  return Geo_MessageBox(text.c_str(), nullptr, MB_YESNO | MB_ICONWARNING | MB_TOPMOST) == IDYES;
}

const BackupEdit* CDataBackupSender::RefusedStoreOf(const Geo_string& dataId) const {
  for (auto refused = m_refusedWrites.rbegin(); refused != m_refusedWrites.rend(); ++refused)
    if (StoredDataId(*refused) == dataId) return &*refused;
  return nullptr;
}

void CDataBackupSender::TellRowRefused(BackupWrite result) const {
  if (m_opening || result == BackupWrite::kMade) return;
  // In the copy or in memory, the row waits for the backup to take writes
  // again; the last refusal says what it waits for.
  const bool inCopy = result == BackupWrite::kInCopy;
  const wchar_t* format = inCopy ? kRowInCopy : kRowInMemory;
  switch (m_refusal & 0xFF) {
    case SQLITE_FULL:
      format = inCopy ? kRowInCopyCardFull : kRowInMemoryCardFull;
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      format = inCopy ? kRowInCopyReadOnly : kRowInMemoryReadOnly;
      break;
    default:
      break;
  }
  Geo_string text;
  text.format(format, CountRecordsOnlyInMemory());
  Geo_MessageBox(text.c_str(), nullptr, MB_OK);
}

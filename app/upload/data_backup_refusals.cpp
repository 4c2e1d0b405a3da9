// Backup writes the card refuses: kept in memory, in their order, and made
// again every second until the card takes them; whatever the backup's
// refusal (read-only, full, failing), they go into its copy in the program
// folder (backup_copy.h) instead while the copy can be written, which goes
// back into the backup once it can be written.

#include <set>

#include "geo_message_box.h"
#include "geo_path.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_copy.h"
#include "upload/data_backup_sender.h"

namespace {

// Codes of a card that does not take a write now (full, read-only, failing,
// busy) but may later; any other failure is the statement's own.
bool IsRefusal(int code) {
  switch (code & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return true;
    default:
      return false;
  }
}

}  // namespace

CDataBackupSender::BackupWrite CDataBackupSender::WriteBackup(std::function<void(CBackupDb&)> write,
                                                              const Geo_string& dataId) {
  if (m_refusedWrites.empty() && m_db) {
    try {
      write(*m_db);
      return m_onCopy ? BackupWrite::kInCopy : BackupWrite::kMade;
    } catch (const CppSQLite3Exception& error) {
      if (!IsRefusal(error.errorCode())) throw;
      m_refusal = error.errorCode();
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
  } else if (!m_db || m_db->IsReadOnly()) {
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
      if (IsRefusal(error.errorCode())) {
        m_refusal = error.errorCode();
        return false;
      }
      // Refused for good, by the statement itself: nothing to wait for.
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
  } catch (const CppSQLite3Exception&) {
  }
}

bool CDataBackupSender::MoveToCopy() {
  // A backup that cannot be read gives an empty copy, whose rows join the
  // backup's when they go back.
  if (m_copyPath.empty() || !MakeBackupCopy(m_db.get(), m_backupPath, m_copyPath)) return false;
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
  std::unique_ptr<CBackupDb> backup;
  try {
    backup = std::make_unique<CBackupDb>(m_backupPath, m_taskType);
    if (backup->IsReadOnly()) {
      m_refusal = SQLITE_READONLY;
      return false;
    }
    backup->TakeCopy(m_copyPath);
  } catch (const CppSQLite3Exception& error) {
    m_refusal = error.errorCode();
    return false;
  }
  m_db = std::move(backup);
  m_dbOpen = true;
  m_onCopy = false;
  // Taken, it is never taken again, deleted or not.
  Geo_DeleteFile(m_copyPath);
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

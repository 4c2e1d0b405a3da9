#include "upload/closed_backup_rows.h"

#include "geo_path.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_damage.h"
#include "upload/backup_db.h"

bool EndRowInClosedBackup(const RecordEdit& edit, const Geo_string& dataId) {
  const char* table = TaskTypeRowOf(edit.taskType).backup.records;
  // A backup that is gone is not made anew for a row that went.
  if (!table || edit.backupPath.empty() || !Geo_IsRegularFile(edit.backupPath) ||
      IsDamagedBackup(edit.backupPath))
    return false;
  try {
    CBackupDb backup(edit.backupPath, edit.taskType);
    // Until every copy of it that waits joined it, the backup takes no
    // write, under whatever path the copy was made.
    if (backup.IsReadOnly() || !CopiesOfBackup(edit.backupPath, backup.Identity()).empty())
      return false;
    backup.Make({backup_edit::DeleteRows{table, dataId}});
  } catch (const CppSQLite3Exception&) {
    return false;
  }
  return true;
}

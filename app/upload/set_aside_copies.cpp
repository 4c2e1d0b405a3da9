/*
 * Lists the set-aside copies of one backup that still hold readable unsent records.
 * SetAsideCopiesOf reads the backup's identity once, then walks the copies folder and filters by
 * name and file kind before it opens a copy to see what it was made of and how many records it
 * has.
 */
#include "upload/set_aside_copies.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <system_error>

#include "geo_path.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_copy.h"

namespace fs = std::filesystem;

namespace {

// "<copy>.aside", "<copy>.aside2", ... as SetBackupAside names them; not
// their journals.
bool IsSetAsideName(const Geo_string& name) {
  const Geo_string suffix(kSetAsideSuffix);
  const std::size_t at = name.rfind(suffix);
  // A name that is nothing but the suffix has no copy in front of it and is refused.
  if (at == Geo_string::npos || at == 0) return false;
  // An empty tail passes, so "a.aside" and "a.aside2" both match, while "a.aside2-journal" fails
  // at the hyphen.
  return std::all_of(name.begin() + std::ptrdiff_t(at + suffix.size()), name.end(),
                     [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// 0 when the backup is not there or cannot be read: its copies are then
// known by its path alone.
std::int64_t IdentityOf(const Geo_string& backupPath) {
  try {
    CppSQLite3DB backup;
    // Read-only, so that a backup that is not there raises an exception instead of being created
    // empty.
    backup.open(backupPath, SQLITE_OPEN_READONLY);
    return ReadBackupIdentity(backup);
  } catch (const CppSQLite3Exception&) {
    return 0;
  }
}

// Three ways to match: the same path text, the same file under another path, or the same identity,
// which still finds the copies of a backup that was moved. Identity 0 means unknown and must not
// match, or two unknown ones would pair up.
bool MadeOf(const BackupCopyRecord& record, const Geo_string& backupPath, std::int64_t identity) {
  return record.backupPath == backupPath || Geo_IsSameFile(record.backupPath, backupPath) ||
         (identity != 0 && record.backupIdentity == identity);
}

}  // namespace

std::vector<SetAsideCopy> SetAsideCopiesOf(const Geo_string& backupPath) {
  const std::int64_t identity = IdentityOf(backupPath);
  std::vector<SetAsideCopy> copies;
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened gives an empty range, and so an
  // empty list, instead of an exception.
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(BackupCopiesFolder()), error)) {
    const Geo_string path = Geo_PathFromNative(entry.path().string());
    if (!IsSetAsideName(Geo_PathFromNative(entry.path().filename().string())) ||
        entry.is_symlink(error) || !Geo_IsRegularFile(path))
      continue;
    // Inside the loop, so that one unreadable copy is passed over and the others are still listed.
    try {
      const std::optional<BackupCopyRecord> record = ReadBackupCopyRecord(path);
      if (!record || !MadeOf(*record, backupPath, identity)) continue;
    } catch (const CppSQLite3Exception&) {
      continue;  // whose copy it is cannot be read
    }
    if (const int records = ReadableUnsentRecords(path); records > 0)
      copies.push_back({path, records});
  }
  // Directory iteration has no specified order; sorting by path gives callers the same order each
  // time.
  std::sort(copies.begin(), copies.end(),
            [](const SetAsideCopy& a, const SetAsideCopy& b) { return a.path < b.path; });
  return copies;
}

#include "upload/backup_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "geo_path.h"
#include "geo_utf8.h"
#include "settings/project_files.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_db.h"

namespace {

// FNV-1a over the path's UTF-8 bytes: the same number in every build, so
// that a copy is found again after an update of the program.
std::uint64_t PathNumber(const std::string& path) {
  std::uint64_t number = 14695981039346656037ULL;
  for (const unsigned char byte : path) {
    number ^= byte;
    number *= 1099511628211ULL;
  }
  return number;
}

bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

Geo_string BackupCopyPath(const Geo_string& backupPath) {
  Geo_string folder, name;
  if (!Geo_SplitPath(backupPath, folder, name)) name = backupPath;
  char number[17];
  std::snprintf(number, sizeof number, "%016llx",
                static_cast<unsigned long long>(PathNumber(Geo_ToUTF8(backupPath))));
  // Named as the backup of a project "<project>-<number>" would be.
  return Geo_JoinPath(Geo_JoinPath(Geo_GetProgramFolder(), L"BackupCopies"),
                      ProjectFileName(ProjectFile::kBackup,
                                      Geo_RemoveExtension(name) + L"-" + Geo_FromUTF8(number)));
}

bool MakeBackupCopy(CBackupDb& backup, const Geo_string& copyPath) {
  const std::string copy = Geo_PathToNative(copyPath);
  const std::string part = copy + ".part";
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), error);
  // A part a death left behind; the copy is written anew.
  std::filesystem::remove(part, error);
  try {
    backup.CopyInto(Geo_PathFromNative(part));
  } catch (const CppSQLite3Exception&) {
    std::filesystem::remove(part, error);
    return false;
  }
  if (!SyncFile(part) || ::rename(part.c_str(), copy.c_str()) != 0) {
    std::filesystem::remove(part, error);
    return false;
  }
  return true;
}

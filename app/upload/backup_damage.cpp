#include "upload/backup_damage.h"

#include <filesystem>
#include <system_error>

#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_exception.h"

namespace {

std::filesystem::path FsPath(const Geo_string& path) { return Geo_ToUTF8(path); }

}  // namespace

bool IsDamagedBackup(const Geo_string& path) {
  if (!Geo_IsRegularFile(path)) return false;
  try {
    CppSQLite3DB db;
    db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE);
    // Reads every page of every table and index: a page cut off or
    // overwritten shows, where opening alone reads nothing.
    CppSQLite3Query check = db.execQuery("pragma quick_check");
    return check.eof() || std::string(check.getStringField(0)) != "ok";
  } catch (const CppSQLite3Exception& error) {
    return error.isDamage();
  }
}

Geo_string SetBackupAside(const Geo_string& path, const char* suffix) {
  const std::filesystem::path from = FsPath(path);
  std::error_code error;
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = from;
    aside += suffix + (n == 1 ? std::string() : Geo_IntText(n));
    if (std::filesystem::exists(aside, error)) continue;
    std::filesystem::rename(from, aside, error);
    if (error) return {};
    // A journal left by a kill belongs to the damaged file, not the new one.
    std::filesystem::path journal = from, journalAside = aside;
    journal += "-journal";
    journalAside += "-journal";
    if (std::filesystem::exists(journal, error))
      std::filesystem::rename(journal, journalAside, error);
    return Geo_FromUTF8(aside.string());
  }
  return {};
}

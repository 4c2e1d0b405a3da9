// A rescue's successor keeps beside its rows, until the user was told:
//
//   RESCUE_NOTE: one row. aside (the damaged file's new name, UTF-8),
//     records (the records read of it that go again), whole (1: every
//     record read).

#include "upload/backup_damage.h"

#include <filesystem>
#include <system_error>

#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "geo_utf8.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_exception.h"

namespace {

constexpr const char* kRescueNoteTable = "RESCUE_NOTE";

std::filesystem::path FsPath(const Geo_string& path) { return Geo_ToUTF8(path); }

// The first free name of "<path><suffix>", "<path><suffix>2", ...
std::filesystem::path FreeAsideName(const Geo_string& path, const char* suffix) {
  std::error_code error;
  for (int n = 1;; ++n) {
    std::filesystem::path aside = FsPath(path);
    aside += suffix + (n == 1 ? std::string() : Geo_IntText(n));
    if (!std::filesystem::exists(aside, error) || n >= 1000) return aside;
  }
}

bool WriteRescueNote(const Geo_string& successor, const std::filesystem::path& aside,
                     const TakenRows& taken) {
  try {
    CppSQLite3DB db;
    db.open(successor, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE);
    db.execDML(std::string("create table ") + kRescueNoteTable +
               "(aside TEXT,records INTEGER,whole INTEGER)");
    db.execDML(std::string("insert into ") + kRescueNoteTable + " values(?,?,?)",
               {aside.string(), std::int64_t{taken.records}, std::int64_t{taken.whole ? 1 : 0}});
  } catch (const CppSQLite3Exception&) {
    return false;
  }
  return Geo_SyncToDisk(aside.parent_path().string()) &&
         Geo_SyncToDisk(Geo_PathToNative(successor));
}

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
  const std::filesystem::path aside = FreeAsideName(path, suffix);
  std::error_code error;
  if (std::filesystem::exists(aside, error)) return {};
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

Rescue RescueDamagedFile(const Geo_string& path,
                         const std::function<TakenRows(const Geo_string& successor)>& take) {
  const Geo_string successor = path + Geo_FromUTF8(kRescueSuffix);
  DeleteDatabaseFile(successor);
  TakenRows taken;
  taken.written = false;
  try {
    taken = take(successor);
  } catch (const CppSQLite3Exception&) {
  }
  const std::filesystem::path aside = FreeAsideName(path, kDamagedSuffix);
  if (!taken.written || !WriteRescueNote(successor, aside, taken)) {
    DeleteDatabaseFile(successor);
    return Rescue::kNotTaken;
  }
  if (SetBackupAside(path).empty()) {
    DeleteDatabaseFile(successor);
    return Rescue::kNotMoved;
  }
  // A kill here leaves the successor whole beside the damaged file's new
  // name: FinishRescue gives it the name.
  FinishRescue(path);
  return Geo_IsRegularFile(path) ? Rescue::kDone : Rescue::kNotMoved;
}

void FinishRescue(const Geo_string& path) {
  const Geo_string successor = path + Geo_FromUTF8(kRescueSuffix);
  if (!Geo_IsRegularFile(successor)) return;
  std::error_code error;
  const bool damagedThere = std::filesystem::exists(FsPath(path), error);
  if (error) return;  // not to be told now: both stay
  // The damaged file is still there: the rescue was cut short before the
  // successor was whole, and is made anew from it.
  if (damagedThere) {
    DeleteDatabaseFile(successor);
    return;
  }
  std::filesystem::rename(FsPath(successor), FsPath(path), error);
  if (!error) {
    Geo_string folder, name;
    if (Geo_SplitPath(path, folder, name)) Geo_SyncToDisk(Geo_PathToNative(folder));
  }
}

std::optional<RescueNote> ReadRescueNote(const Geo_string& path) {
  try {
    // Writable where it can be: a journal a kill left is rolled back first.
    CppSQLite3DB db;
    db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE);
    if (!db.tableExists(kRescueNoteTable)) return std::nullopt;
    CppSQLite3Query query =
        db.execQuery(std::string("select aside,records,whole from ") + kRescueNoteTable);
    if (query.eof()) return std::nullopt;
    return RescueNote{Geo_FromUTF8(query.getStringField(0)), query.getIntField(1),
                      query.getIntField(2) != 0};
  } catch (const CppSQLite3Exception&) {
    return std::nullopt;
  }
}

void DropRescueNote(const Geo_string& path) {
  try {
    CppSQLite3DB db;
    db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE);
    db.execDML(std::string("drop table if exists ") + kRescueNoteTable);
  } catch (const CppSQLite3Exception&) {
    // The card refuses it now: told again at the next opening.
  }
}

void DeleteDatabaseFile(const Geo_string& path) {
  Geo_DeleteFile(path);
  Geo_DeleteFile(path + L"-journal");
}

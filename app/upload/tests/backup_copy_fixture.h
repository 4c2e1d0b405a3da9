#pragma once
// What the tests of the backup's copy share: project P1 whose backup and
// copies they look into with the sqlite3 tool, a page of a table overwritten
// as a card that damaged it would, and the card's stand-in cleared after
// each test.

#include <fstream>
#include <set>
#include <sstream>

#include "backup_fixture.h"
#include "card_faults.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "stores/backup_copy_file.h"
#include "temp_folder.h"
#include "ui/message_box.h"
#include "upload/backup_copy.h"

namespace backup_test::copy_test {

inline const Gis_PointXYZ kFrom{500000, 3000000, 0}, kTo{500100.5, 3000200.25, 0};

inline std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

inline std::string SqlOn(const fs::path& database, const std::string& sql) {
  return RunProgram({"sqlite3", database.string(), sql}).output;
}

// Overwrites the first page of `table` in the database file, as a card
// that damaged it would, and tells a connection that keeps the file open
// (by its change counter) that its pages are no longer what it read.
inline void DamageTable(const fs::path& database, const std::string& table) {
  const int page =
      std::stoi(SqlOn(database, "select rootpage from sqlite_master where name='" + table + "'"));
  const int size = std::stoi(SqlOn(database, "pragma page_size"));
  std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(std::streamoff(page - 1) * size);
  file << std::string(size, '\x5a');
  unsigned char counter[4];
  file.seekg(24);
  file.read(reinterpret_cast<char*>(counter), 4);
  ++counter[3];
  file.seekp(24);
  file.write(reinterpret_cast<const char*>(counter), 4);
}

inline bool Told(const std::wstring& start) {
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes())
    if (box.text.compare(0, start.size(), start) == 0) return true;
  return false;
}

class BackupCopyTest : public BackupTest {
 protected:
  void TearDown() override {
    CardFaults_Clear();
    BackupTest::TearDown();
  }
  Geo_string Backup() const { return PathText(BackupFile()); }
  fs::path Copy() const { return Geo_PathToNative(BackupCopyPath(Backup())); }
  std::set<std::string> PendingIds() const {
    std::set<std::string> ids;
    for (const auto& [dataId, entry] : sender.Pending()) ids.insert(Geo_ToUTF8(dataId));
    return ids;
  }
  // P1 open, `count` lines saved into its backup.
  std::set<std::string> SaveLines(int count, std::uint32_t firstTime) {
    for (int i = 0; i < count; ++i)
      EXPECT_TRUE(
          sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, firstTime + std::uint32_t(i)));
    return Lines(Sql("select dataid from BACKUP_GATHER"));
  }
  // Lines saved while the backup only reads: they go into its copy, which
  // the program leaves as it ends.
  void SaveLinesIntoTheCopyAndEnd(int count, std::uint32_t firstTime) {
    CardFaults_SetReadOnly(BackupFile().c_str());
    for (int i = 0; i < count; ++i)
      EXPECT_TRUE(
          sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, firstTime + std::uint32_t(i)));
    sender.Stop();
    CardFaults_Clear();
    ASSERT_TRUE(fs::exists(Copy()));
  }
};

}  // namespace backup_test::copy_test

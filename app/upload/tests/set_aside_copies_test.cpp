// The copies set aside in the program folder that are of the open
// project's backup, over a real project: by the path they name, by another
// name of that file, or by the backup's identity; not those of another
// backup, nor what only bears a set-aside name (a journal, a folder, a
// pipe, which is never waited on), nor a copy that holds no record.

#include <sys/stat.h>

#include "answer_in_child.h"
#include "backup_fixture.h"
#include "geo_path.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_db.h"
#include "upload/backup_copy.h"
#include "upload/set_aside_copies.h"

namespace backup_test::set_aside_test {

class SetAsideCopies : public BackupTest {
 protected:
  fs::path CopiesFolder() const { return Geo_PathToNative(BackupCopiesFolder()); }

  // A copy named `name` in the program folder's copies that says it was
  // made of the backup at `backupPath` carrying `backupIdentity`, holding
  // `records` collected records.
  void MakeCopy(const std::string& name, const Geo_string& backupPath, std::int64_t backupIdentity,
                int records) {
    fs::create_directories(CopiesFolder());
    const Geo_string path = PathText(CopiesFolder() / name);
    {
      CBackupDb rows(path, kCollectionTask);
      for (int i = 1; i <= records; ++i)
        rows.Make({backup_edit::StoreGather{
            {L"线路_" + Geo_string(i) + L"_0_900", kLayer, std::uint32_t(i), 0, 0, 900, L""}}});
    }
    CppSQLite3DB copy;
    copy.open(path);
    MarkBackupCopy(copy, {backupPath, 0, backupIdentity, false});
  }

  // What SetAsideCopiesOf finds, each "<name>:<records>".
  std::vector<std::string> Found(const Geo_string& backupPath) const {
    std::vector<std::string> found;
    for (const SetAsideCopy& copy : SetAsideCopiesOf(backupPath))
      found.push_back(fs::path(Geo_PathToNative(copy.path)).filename().string() + ":" +
                      std::to_string(copy.records));
    return found;
  }
};

TEST_F(SetAsideCopies, OnlyTheCopiesOfTheProjectsBackup) {
  OpenProject(1);
  ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({{500000, 3000000, 0}, {500100, 3000200, 0}}), 0,
                                        0, 100));
  const Geo_string backup = PathText(BackupFile());
  std::int64_t identity = 0;
  {
    CppSQLite3DB db;
    db.open(backup);
    identity = ReadBackupIdentity(db);
  }
  ASSERT_NE(identity, 0);
  // The project folder reached by a link, as a card under another mount
  // point is.
  fs::create_directory_symlink(ProjectFolder(), projects / "P1-link");
  const Geo_string linked = PathText(projects / "P1-link" / "P1.bak");
  const Geo_string other = PathText(projects / "P2" / "P2.bak");

  MakeCopy("a.bak.aside", backup, 0, 2);              // its path, identity not known
  MakeCopy("b.bak.aside2", backup, identity + 1, 1);  // its path, a backup made there before
  MakeCopy("c.bak.aside", linked, 0, 3);              // another name of the file
  MakeCopy("d.bak.aside", other, identity, 4);        // made under another path of its card
  MakeCopy("e.bak.aside", other, 0, 5);               // another backup's
  MakeCopy("f.bak.aside", backup, 0, 0);              // nothing waits in it
  MakeCopy("g.bak", backup, identity, 6);             // a copy not set aside
  MakeCopy("h.bak.aside.damaged", backup, 0, 7);      // a damaged one's rescue took it
  MakeCopy("i.bak.asidex", backup, 0, 8);
  fs::copy_file(CopiesFolder() / "a.bak.aside", CopiesFolder() / "j.bak.aside-journal");
  fs::create_directory(CopiesFolder() / "k.bak.aside");
  ASSERT_EQ(mkfifo((CopiesFolder() / "l.bak.aside").c_str(), 0600), 0);
  fs::create_symlink(CopiesFolder() / "a.bak.aside", CopiesFolder() / "m.bak.aside");

  const std::vector<std::string> expected{"a.bak.aside:2", "b.bak.aside2:1", "c.bak.aside:3",
                                          "d.bak.aside:4"};
  // A pipe among them holds nothing up.
  const std::optional<int> count =
      ombrix_test::AnswerInChild([&] { return int(Found(backup).size()); });
  EXPECT_EQ(count, int(expected.size()));
  EXPECT_EQ(Found(backup), expected);
  EXPECT_EQ(Found(linked), expected);
  // Another backup's: its own by its path, none by an identity it does not
  // carry (it is not there).
  EXPECT_EQ(Found(other), (std::vector<std::string>{"d.bak.aside:4", "e.bak.aside:5"}));
}

// With no copies folder at all, nothing is set aside.
TEST_F(SetAsideCopies, NoneWithoutTheCopiesFolder) {
  OpenProject(1);
  ASSERT_FALSE(fs::exists(CopiesFolder()));
  EXPECT_TRUE(Found(PathText(BackupFile())).empty());
}

}  // namespace backup_test::set_aside_test

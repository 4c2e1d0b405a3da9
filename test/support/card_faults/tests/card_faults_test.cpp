// The card's stand-in: a failing card refuses every change with EIO but
// lets files that are there open; rules of two paths hold together, and a
// new rule of a path takes the place of its old one; a damaged page makes
// SQLite answer that the file is damaged, even to a connection that held
// it before; the power fails right after the chosen deletion under a
// folder.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "card_faults.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class CardFaultsRules : public ::testing::Test {
 protected:
  void TearDown() override { CardFaults_Clear(); }
  std::string Path(const std::string& name) const { return (fs::path(dir.path()) / name).string(); }
  // A file of a few bytes.
  std::string Made(const std::string& name) const {
    std::ofstream(Path(name)) << "bytes";
    return Path(name);
  }
  const ombrix_test::TempFolder dir;
};

// The errno of a call, 0 when it went.
template <class Call>
int ErrorOf(Call call) {
  errno = 0;
  return call() < 0 ? errno : 0;
}

TEST_F(CardFaultsRules, AFailingCardRefusesEveryChangeWithEioAndOpensWhatIsThere) {
  const std::string file = Made("held.bin");
  const int fd = open(file.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  CardFaults_SetFailing(dir.path().c_str());
  const struct {
    const char* call;
    int (*run)(int fd, const std::string& folder);
    int error;
  } cases[] = {
      {"write", [](int fd, const std::string&) { return int(write(fd, "x", 1)); }, EIO},
      {"pwrite", [](int fd, const std::string&) { return int(pwrite(fd, "x", 1, 2)); }, EIO},
      {"fsync", [](int fd, const std::string&) { return fsync(fd); }, EIO},
      {"fdatasync", [](int fd, const std::string&) { return fdatasync(fd); }, EIO},
      {"ftruncate", [](int fd, const std::string&) { return ftruncate(fd, 1); }, EIO},
      {"open a new file",
       [](int, const std::string& folder) {
         return open((folder + "/new.bin").c_str(), O_RDWR | O_CREAT, 0644);
       },
       EIO},
      {"unlink",
       [](int, const std::string& folder) { return unlink((folder + "/held.bin").c_str()); }, EIO},
      {"rename",
       [](int, const std::string& folder) {
         return rename((folder + "/held.bin").c_str(), (folder + "/moved.bin").c_str());
       },
       EIO},
      {"open the file for writing",
       [](int, const std::string& folder) {
         const int again = open((folder + "/held.bin").c_str(), O_RDWR | O_CREAT, 0644);
         if (again >= 0) close(again);
         return again;
       },
       0},
      {"read",
       [](int fd, const std::string&) {
         char byte;
         return int(pread(fd, &byte, 1, 0));
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(ErrorOf([&] { return c.run(fd, dir.path()); }), c.error);
  }
  EXPECT_EQ(CardFaults_Refused(), 8u);
  EXPECT_FALSE(fs::exists(Path("new.bin")));
  close(fd);
}

TEST_F(CardFaultsRules, RulesOfTwoPathsHoldTogetherAndANewRuleOfAPathReplacesItsOld) {
  fs::create_directory(Path("copies"));
  const std::string backup = Made("p.bak");
  const std::string copy = Made("copies/c.bak");
  CardFaults_SetReadOnly(backup.c_str());
  CardFaults_SetFreeSpace(Path("copies").c_str(), 0);
  const auto append = [](const std::string& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND);
    const int error = fd < 0 ? errno : ErrorOf([&] { return int(write(fd, "more", 4)); });
    if (fd >= 0) close(fd);
    return error;
  };
  EXPECT_EQ(append(backup), EROFS);
  EXPECT_EQ(append(copy), ENOSPC);
  EXPECT_EQ(append(Made("free.bin")), 0);
  // The backup's card fails now instead: opened, its writes fail.
  CardFaults_SetFailing(backup.c_str());
  EXPECT_EQ(append(backup), EIO);
  EXPECT_EQ(append(copy), ENOSPC);
  CardFaults_Clear();
  EXPECT_EQ(append(backup), 0);
  EXPECT_EQ(append(copy), 0);
}

// The child deletes a file outside the folder, which does not count, then
// the folder's files in order: the power fails right after the second, and
// the third stays. A deletion refused by another rule counts neither.
TEST_F(CardFaultsRules, ThePowerFailsRightAfterTheNthDeletionUnderTheFolder) {
  fs::create_directory(Path("card"));
  const std::string outside = Made("outside.bin");
  const std::string kept = Made("card/kept.bin");
  const std::vector<std::string> files = {Made("card/a.bin"), Made("card/b.bin"),
                                          Made("card/c.bin")};
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CardFaults_KillAfterUnlink(Path("card").c_str(), 2);
    CardFaults_SetReadOnly(kept.c_str());
    if (unlink(kept.c_str()) == 0) _exit(1);
    unlink(outside.c_str());
    for (const std::string& file : files) unlink(file.c_str());
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "ended with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(files[0]));
  EXPECT_FALSE(fs::exists(files[1]));
  EXPECT_TRUE(fs::exists(files[2]));
}

// A database of two tables, a row in each, as a backup holds them.
void MakeDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "create table a(x text); create table b(y text);"
                         "insert into a values('one'); insert into b values('two');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

int RootPage(sqlite3* db, const char* table) {
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "select rootpage from sqlite_master where name=?", -1, &query, nullptr);
  sqlite3_bind_text(query, 1, table, -1, SQLITE_STATIC);
  const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
  sqlite3_finalize(query);
  return page;
}

// SQLite's answer to a write into table a, on the connection `db`.
int InsertInto(sqlite3* db) {
  return sqlite3_exec(db, "insert into a values('three')", nullptr, nullptr, nullptr) & 0xFF;
}

TEST_F(CardFaultsRules, ADamagedPageIsMetByAConnectionThatHeldTheFile) {
  const struct {
    const char* page;
    bool header;  // page 1, else table a's page
    int answer;
  } cases[] = {{"the header's page", true, SQLITE_NOTADB},
               {"a table's page", false, SQLITE_CORRUPT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string path = Path(std::string(c.header ? "header" : "table") + ".db");
    MakeDatabase(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Read once: the connection holds the pages.
    const int page = c.header ? 1 : RootPage(db, "a");
    ASSERT_GT(page, 0);
    ASSERT_EQ(InsertInto(db), SQLITE_OK);
    EXPECT_EQ(CardFaults_DamagePage(path.c_str(), unsigned(page)), 1);
    EXPECT_EQ(InsertInto(db), c.answer);
    sqlite3_close(db);
  }
  // No page 1000, no file: nothing damaged.
  EXPECT_EQ(CardFaults_DamagePage(Path("table.db").c_str(), 1000), 0);
  EXPECT_EQ(CardFaults_DamagePage(Path("none.db").c_str(), 1), 0);
}

}  // namespace

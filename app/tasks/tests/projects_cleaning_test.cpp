// Cleaning the projects folder for a downloaded task, with backup databases
// made by the sqlite3 tool in a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "answer_in_child.h"
#include "geo_path.h"
#include "peer_program.h"
#include "settings/project_files.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_db.h"
#include "tasks/projects_cleaning.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kTables =
    "create table BACKUP_GATHER(dataid TEXT,layername TEXT, geoid TEXT,ledgerid TEXT, "
    "distype TEXT, gpstime TEXT,picturenames TEXT);"
    "create table BACKUP_INSPECT(dataid TEXT,layername TEXT, geoid TEXT,faultid TEXT, "
    "distype TEXT, faultinfo TEXT,picturenames TEXT,senderid TEXT,inspecter TEXT);"
    "create table BACKUP_INPLACE(dataid TEXT,layername TEXT, geoid TEXT,bsendok INT);";

// A project folder with a file, and its backup made from `sql` (none when
// null).
void MakeProject(const fs::path& projects, const std::string& name, const char* sql) {
  fs::create_directories(projects / name);
  std::ofstream(projects / name / (name + ".xml")) << "<x/>";
  if (!sql) return;
  const ombrix_test::ProgramRun run =
      ombrix_test::RunProgram({"sqlite3", (projects / name / (name + ".bak")).string()}, sql);
  ASSERT_EQ(run.status, 0) << run.errors;
}

TEST(ProjectsCleaning, FoldersWithUnsentBackupRowsAndTheOpenProjectStay) {
  const struct {
    const char* name;
    std::string sql;  // "-": no backup database
    bool kept;
  } cases[] = {
      {"gather", std::string(kTables) + "insert into BACKUP_GATHER(dataid) values('l_1_0_5');",
       true},
      {"inspect", std::string(kTables) + "insert into BACKUP_INSPECT(dataid) values('l_2_0.insp');",
       true},
      {"repair",
       "create table BACKUP_REPAIR(dataid TEXT);insert into BACKUP_REPAIR values('l_3_1.insp');",
       true},
      {"edit noted",
       std::string(kTables) +
           "create table BACKUP_GATHER_EDIT(layername TEXT,geoid TEXT,ledgerid TEXT,distype TEXT,"
           "gpstime TEXT,picturenames TEXT,minx REAL,maxy REAL,maxx REAL,miny REAL,wkb TEXT,"
           "attributes TEXT);insert into BACKUP_GATHER_EDIT(layername,geoid) values('l','3');",
       true},
      {"inplace unsent",
       std::string(kTables) + "insert into BACKUP_INPLACE values('l_4.inplace','l','4',0);", true},
      {"inplace no flag",
       std::string(kTables) + "insert into BACKUP_INPLACE(dataid) values('l_4.inplace');", true},
      {"inplace sent",
       std::string(kTables) + "insert into BACKUP_INPLACE values('l_4.inplace','l','4',1);", false},
      {"empty tables", kTables, false},
      {"empty database", "", false},
      {"no backup", "-", false},
      {"not a database", "=", true},
      // A rescue a kill cut short: the damaged backup moved aside, its
      // successor beside it for the next opening.
      {"rescued", ">", true},
      {"open", "-", true},
      {"incoming", "-", true},
      {".unpack-任务", "-", true},
      {".replaced-任务", "-", true},
      {"任务", std::string(kTables) + "insert into BACKUP_GATHER(dataid) values('x');", true},
  };
  const ombrix_test::TempFolder temp;
  const fs::path projects = fs::path(temp.path()) / "NetProject";
  for (const auto& c : cases) {
    if (c.sql == "=") {
      MakeProject(projects, c.name, nullptr);
      std::ofstream(projects / c.name / (std::string(c.name) + ".bak")) << "not sqlite";
    } else if (c.sql == ">") {
      MakeProject(projects, c.name, kTables);
      const fs::path backup = projects / c.name / (std::string(c.name) + ".bak");
      fs::rename(backup, backup.string() + ".rescue");
    } else {
      MakeProject(projects, c.name, c.sql == "-" ? nullptr : c.sql.c_str());
    }
  }
  std::ofstream(projects / "loose.txt") << "x";
  // A link to a folder outside: the link goes, the folder stays whole.
  fs::create_directories(fs::path(temp.path()) / "outside");
  std::ofstream(fs::path(temp.path()) / "outside" / "keep.txt") << "x";
  fs::create_directory_symlink(fs::path(temp.path()) / "outside", projects / "link");

  CleanProjectsFolder(Geo_PathFromNative(projects.string()), {L"open", L"incoming"});

  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(projects / c.name), c.kept) << c.name;
    if (c.kept) {
      EXPECT_TRUE(fs::exists(projects / c.name / (std::string(c.name) + ".xml")));
    }
  }
  EXPECT_FALSE(fs::exists(projects / "loose.txt"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(projects / "link")));
  EXPECT_TRUE(fs::exists(fs::path(temp.path()) / "outside" / "keep.txt"));
}

// Rows that wait only in the backup's copy in the program folder keep
// their project, as rows in the backup do: a copy the backup has not
// taken, holding rows for the server or not to be read. A copy the backup
// took already, or one without rows, keeps nothing.
TEST(ProjectsCleaning, AProjectWhoseRowsWaitInItsBackupsCopyStays) {
  const struct {
    const char* name;
    const char* sql;  // made into the copy; "=": no database
    bool marked;      // the copy says whose copy it is
    bool taken;       // the backup took it
    bool kept;
  } cases[] = {
      {"rows in the copy", "insert into BACKUP_GATHER(dataid) values('l_1_0_5');", true, false,
       true},
      {"rows in a copy taken", "insert into BACKUP_GATHER(dataid) values('l_1_0_5');", true, true,
       false},
      {"rows in a copy from before copies said whose",
       "insert into BACKUP_GATHER(dataid) "
       "values('l_1_0_5');",
       false, false, true},
      {"an arrival unsent in the copy",
       "insert into BACKUP_INPLACE values('l_4.inplace','l','4',0);", true, false, true},
      {"a copy without rows", "", true, false, false},
      {"a copy that is no database", "=", false, false, true},
  };
  const ombrix_test::TempFolder temp;
  setenv("OMBRIX_PROGRAM_DIR", temp.path().c_str(), 1);
  const fs::path projects = fs::path(temp.path()) / "NetProject";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeProject(projects, c.name, kTables);
    const Geo_string backup = ProjectFilePath(
        ProjectFile::kBackup, Geo_PathFromNative(projects.string()), Geo_PathFromNative(c.name));
    const fs::path copy = Geo_PathToNative(BackupCopyPath(backup));
    fs::create_directories(copy.parent_path());
    if (std::string(c.sql) == "=") {
      std::ofstream(copy) << "not sqlite";
      continue;
    }
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", copy.string()}, std::string(kTables) + c.sql);
    ASSERT_EQ(run.status, 0) << run.errors;
    if (!c.marked) continue;
    CppSQLite3DB db;
    db.open(BackupCopyPath(backup));
    MarkBackupCopy(db, {backup, 0, 0, true});
    if (!c.taken) continue;
    CppSQLite3DB taker;
    taker.open(backup);
    RememberTakenCopy(taker, ReadBackupCopyRecord(db)->identity);
  }

  CleanProjectsFolder(Geo_PathFromNative(projects.string()), {});

  for (const auto& c : cases) EXPECT_EQ(fs::exists(projects / c.name), c.kept) << c.name;
  unsetenv("OMBRIX_PROGRAM_DIR");
}

// A project linked in from elsewhere whose backup holds records for the
// server stays, as a folder of its own does; a link to one without them
// goes, the folder it names left whole. A project whose backup is a pipe
// has none and goes, told without waiting on the pipe (in a child, so
// that a wait fails the test instead of hanging it).
TEST(ProjectsCleaning, LinkedProjectsStayAsFoldersDoAndAPipeIsNoBackup) {
  const ombrix_test::TempFolder temp;
  setenv("OMBRIX_PROGRAM_DIR", temp.path().c_str(), 1);
  const fs::path projects = fs::path(temp.path()) / "NetProject";
  const fs::path elsewhere = fs::path(temp.path()) / "elsewhere";
  MakeProject(
      elsewhere, "waiting",
      (std::string(kTables) + "insert into BACKUP_GATHER(dataid) values('l_1_0_5');").c_str());
  MakeProject(elsewhere, "sent", kTables);
  fs::create_directories(projects);
  fs::create_directory_symlink(elsewhere / "waiting", projects / "waiting");
  fs::create_directory_symlink(elsewhere / "sent", projects / "sent");
  MakeProject(projects, "piped", nullptr);
  ASSERT_EQ(mkfifo((projects / "piped" / "piped.bak").c_str(), 0600), 0);

  const std::optional<int> cleaned = ombrix_test::AnswerInChild([&] {
    CleanProjectsFolder(Geo_PathFromNative(projects.string()), {});
    return 0;
  });

  EXPECT_EQ(cleaned, 0);
  EXPECT_TRUE(fs::is_symlink(projects / "waiting"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(projects / "sent")));
  EXPECT_TRUE(fs::exists(elsewhere / "sent" / "sent.xml"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(projects / "piped")));
  unsetenv("OMBRIX_PROGRAM_DIR");
}

}  // namespace

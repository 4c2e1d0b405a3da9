// Cleaning the projects folder for a downloaded task, with backup databases
// made by the sqlite3 tool in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "geo_path.h"
#include "peer_program.h"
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

}  // namespace

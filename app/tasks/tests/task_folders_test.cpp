// Task folders moved to the completed tasks with a layer that a killed
// program left half written: a child process adds a feature to a real
// layer through the engine library and ends right after the row's commit,
// before the layer's index files commit, leaving their block journal
// beside them. The layer must open whole wherever the folder went.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "answer_in_child.h"
#include "carto_exports.h"
#include "engine_binding/engine_out.h"
#include "geo_gbk_field.h"
#include "geo_path.h"
#include "itf_arrays.h"
#include "platform_dll.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_db.h"
#include "tasks/layer_journals.h"
#include "tasks/task_folders.h"
#include "workspace/folder_tree.h"
#include "workspace_fixture.h"

namespace workspace_test {
namespace {

constexpr int kEndedAtStep = 77;
const char* const kJournal = "poles.gdx-journal";

void EndAfterRowCommit(const char* step) {
  if (std::strcmp(step, "row committed") == 0) _exit(kEndedAtStep);
}

Gis_ObjPtr<ITF_VectorLayerAgent> OpenLayer(const fs::path& base) {
  Gis_ObjPtr<ITF_Layer> layer;
  EngineLoadKelLayer(PathText(base).c_str(), layer, 0, 1);
  auto agent = NewObject<ITF_VectorLayerAgent>(L"Gis_VectorLayerAgent", L"ITF_VectorLayerAgent");
  if (!layer || !agent || !agent->Attach(layer.get())) return {};
  return agent;
}

// The layer poles in `folder` with one pole, then a second one added by a
// child that ends after the row's commit.
void MakeHalfWrittenLayer(const fs::path& folder) {
  fs::create_directories(folder);
  MakePointLayerFile(PathText(folder / "poles"), {{500000, 3000000, 0}});
  const pid_t child = fork();
  if (child == 0) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent = OpenLayer(folder / "poles");
    const auto setHook = reinterpret_cast<decltype(&set_WriteStepHook)>(
        GetProcAddress(static_cast<HMODULE>(EngineBinding::Slot(0)), "set_WriteStepHook"));
    if (!agent || !setHook) _exit(1);
    setHook(EndAfterRowCommit);
    StorePoint(agent.get(), {500010, 3000010, 0});
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), kEndedAtStep) << "the edit never reached the row's commit";
  ASSERT_TRUE(fs::exists(folder / kJournal));
}

// The layer opens with both poles, each with its geometry from the index,
// and leaves no journal when it closes.
void ExpectWhole(const fs::path& folder) {
  {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent = OpenLayer(folder / "poles");
    ASSERT_TRUE(agent);
    Gis_ObjPtr<ITF_IntArray> ids =
        TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
    ASSERT_TRUE(ids);
    ASSERT_EQ(ids->GetCount(), 2u);
    for (uint32_t i = 0; i < ids->GetCount(); ++i) {
      int id = 0;
      ids->GetAt(i, &id);
      Gis_ObjPtr<ITF_VectorFeature> feature =
          TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
      ASSERT_TRUE(feature) << id;
      Gis_ObjPtr<ITF_Geometry> geometry =
          TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
      EXPECT_TRUE(geometry) << "pole " << id << " without its index entry";
    }
  }
  EXPECT_FALSE(fs::exists(folder / kJournal));
}

// The file with its folders.
void PutFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  WriteBytes(path, bytes);
}

ino_t InodeOf(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A task's backup database holding one record for the server.
void MakeUnsentBackup(const fs::path& backup) {
  CppSQLite3DB db;
  db.open(PathText(backup));
  db.execDML(
      "create table BACKUP_GATHER(dataid TEXT,layername TEXT, geoid TEXT,ledgerid TEXT, "
      "distype TEXT, gpstime TEXT,picturenames TEXT)");
  db.execDML("insert into BACKUP_GATHER(dataid) values('l_1_0_5')");
}

// A task the server offers for download.
Comm_UpTaskAck OfferedTask(const wchar_t* name) {
  Comm_UpTaskAck task;
  Geo_FillGbkField(task.taskName, sizeof task.taskName, name);
  task.taskState = 24;
  return task;
}

class TaskFolders : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_NE(EngineBinding::Slot(0), nullptr) << "the engine library did not load";
  }
  fs::path Root() const { return folder / "VMapData"; }
};

// A task the server no longer lists goes to the completed tasks by
// renames: its layer files stay the same files, so the journal still
// repairs the layer there.
TEST_F(TaskFolders, ATaskMovesWithItsLayersJournalValid) {
  const fs::path task = Root() / "NetProject" / "T1";
  MakeHalfWrittenLayer(task);
  WriteBytes(task / "T1.xml", "<x/>");
  const ino_t index = InodeOf(task / "poles.gdx");

  TidyTaskFolders(PathText(Root()), {}, L"");
  const fs::path moved = Root() / "ProjectNetCompleted" / "T1";
  EXPECT_FALSE(fs::exists(task));
  EXPECT_EQ(InodeOf(moved / "poles.gdx"), index);
  EXPECT_TRUE(fs::exists(moved / kJournal));
  ExpectWhole(moved);
}

// Where the completed folder holds no task of its name, the task folder
// goes in one rename: a kill finds it whole in one place or the other.
TEST_F(TaskFolders, ATaskFolderGoesInOneRenameWhenTheCompletedFolderHasNoneOfItsName) {
  const fs::path task = Root() / "NetProject" / "T1";
  PutFile(task / "T1.xml", "<x/>");
  PutFile(task / "photos" / "1.jpg", "jpg");
  const ino_t folderItself = InodeOf(task);

  TidyTaskFolders(PathText(Root()), {}, L"");
  const fs::path moved = Root() / "ProjectNetCompleted" / "T1";
  EXPECT_FALSE(fs::exists(task));
  EXPECT_EQ(InodeOf(moved), folderItself);
  EXPECT_EQ(ReadBytes(moved / "photos" / "1.jpg"), "jpg");
}

// A move that a kill cut short after the project file went (or that an
// earlier version of the program split) leaves the rest of the task
// without its project file: it follows to the folder its name stands in.
// A folder of no task, whose name the completed folder does not hold,
// stays where it is.
TEST_F(TaskFolders, TheRestOfAMoveCutShortFollowsItsProjectFile) {
  const fs::path downloads = Root() / "NetProject";
  const fs::path completed = Root() / "ProjectNetCompleted";
  for (const char* file : {"T1.gdx", "T1.gdt", "T1.csv"}) PutFile(downloads / "T1" / file, file);
  for (const char* file : {"T1.xml", "T1.bak", "T1.db"}) PutFile(completed / "T1" / file, file);
  PutFile(downloads / "other" / "notes.txt", "notes");

  TidyTaskFolders(PathText(Root()), {}, L"");
  EXPECT_FALSE(fs::exists(downloads / "T1"));
  for (const char* file : {"T1.xml", "T1.bak", "T1.db", "T1.gdx", "T1.gdt", "T1.csv"})
    EXPECT_EQ(ReadBytes(completed / "T1" / file), file);
  EXPECT_EQ(ReadBytes(downloads / "other" / "notes.txt"), "notes");
  EXPECT_FALSE(fs::exists(completed / "other"));
}

// The hidden folders of a download's unpack (task_unpack.h) hold project
// files, but no task: they are neither listed nor moved.
TEST_F(TaskFolders, TheFoldersOfAnUnpackAreNoTasks) {
  const fs::path downloads = Root() / "NetProject";
  PutFile(downloads / ".unpack-T1" / "T1.xml", "<x/>");
  PutFile(downloads / ".replaced-T2" / "T2.xml", "<x/>");
  EXPECT_TRUE(LocalTaskRows(PathText(Root())).empty());
  TidyTaskFolders(PathText(Root()), {}, L"");
  EXPECT_TRUE(fs::exists(downloads / ".unpack-T1" / "T1.xml"));
  EXPECT_TRUE(fs::exists(downloads / ".replaced-T2" / "T2.xml"));
  EXPECT_TRUE(fs::is_empty(Root() / "ProjectNetCompleted"));
}

// Before a folder is copied (to another file system) its layers are
// opened once: the journal repairs the layer in place and goes, so the
// copies open whole.
TEST_F(TaskFolders, ReplayedJournalsLeaveLayersWholeForACopy) {
  const fs::path task = folder / "T1";
  MakeHalfWrittenLayer(task);
  EXPECT_TRUE(ReplayLayerJournals(PathText(task)));
  EXPECT_FALSE(fs::exists(task / kJournal));
  const fs::path copy = folder / "copy";
  ASSERT_TRUE(CopyFolder(PathText(task), PathText(copy), false));
  ExpectWhole(copy);
}

// A task folder linked in from elsewhere whose backup holds a record for
// the server is a downloaded task, as one in its own folder is: its
// download is not offered.
TEST_F(TaskFolders, ALinkedTaskFolderWhoseRecordsWaitIsDownloadedNotOffered) {
  const fs::path downloads = Root() / "NetProject";
  const fs::path elsewhere = folder / "elsewhere" / "T1";
  PutFile(elsewhere / "T1.xml", "<x/>");
  MakeUnsentBackup(elsewhere / "T1.bak");
  fs::create_directories(downloads);
  fs::create_directory_symlink(elsewhere, downloads / "T1");
  const SortedTasks sorted =
      SortTasksOnDevice({OfferedTask(L"T1"), OfferedTask(L"T2")}, PathText(Root()));
  ASSERT_EQ(sorted.offered.size(), 1u);
  EXPECT_EQ(sorted.offered[0].name, L"T2");
  ASSERT_EQ(sorted.downloaded.size(), 1u);
  EXPECT_EQ(sorted.downloaded[0].name, L"T1");
}

// A pipe where a task's backup or its copy should be is neither, and is
// told without waiting on it: the tasks are sorted as the list says. The
// sorting runs in a child, so that one that waits fails the test instead
// of hanging it.
TEST_F(TaskFolders, APipeWhereABackupOrItsCopyShouldBeIsNeither) {
  const fs::path downloads = Root() / "NetProject";
  PutFile(downloads / "T1" / "T1.xml", "<x/>");
  ASSERT_EQ(mkfifo((downloads / "T1" / "T1.bak").c_str(), 0600), 0);
  PutFile(downloads / "T2" / "T2.xml", "<x/>");
  const fs::path copy = Geo_PathToNative(BackupCopyPath(PathText(downloads / "T2" / "T2.bak")));
  fs::create_directories(copy.parent_path());
  ASSERT_EQ(mkfifo(copy.c_str(), 0600), 0);
  const std::optional<int> offered = ombrix_test::AnswerInChild([&] {
    return static_cast<int>(
        SortTasksOnDevice({OfferedTask(L"T1"), OfferedTask(L"T2")}, PathText(Root()))
            .offered.size());
  });
  EXPECT_EQ(offered, 2);
}

}  // namespace
}  // namespace workspace_test

// A copy of the sample program folder on a card that only reads (the
// card's stand-in refuses every write under it), whose configuration still
// names the data root of the folder it was copied from: the program runs
// on the copy's own root, holds the copy, refuses a second start on it,
// and writes nothing into the folder it was copied from.

#include "card_faults.h"
#include "folder_lock_holder.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "sample_copy.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

namespace program_test {
namespace {

class ReadOnlyCopy : public ProgramTest {
 protected:
  void TearDown() override {
    CardFaults_Clear();
    ProgramTest::TearDown();
  }
};

TEST_F(ReadOnlyCopy, TheProgramWorksOnTheCopysOwnRootAndNeverWritesTheOriginal) {
  CopiedSample sample;
  ASSERT_NO_FATAL_FAILURE(MakeCopiedSample(sample));

  CardFaults_SetReadOnly(sample.copy.c_str());
  UseProgramFolder(sample.copy);
  ScriptDialog(IDD_WORK_INIT, [](CDialog& dialog) { dialog.EndDialog(IDOK); });
  CMainFrame& frame = Start(QSize(480, 640));
  // The file keeps the old folder's paths: the crew is told the data
  // storage could not be set up, as on any card that only reads.
  ASSERT_FALSE(ShownMessageBoxes().empty());
  EXPECT_EQ(ShownMessageBoxes().back().text, L"初始化数据存储失败！");
  CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
  const auto folderOf = [](const fs::path& path) { return Geo_PathFromNative(path.string()); };
  Geo_string projects, baseMaps;
  workspace.GetProjectsFolder(projects);
  workspace.GetBaseMapPath(baseMaps);
  EXPECT_EQ(projects, folderOf(sample.copy / "VMapData" / "Project"));
  EXPECT_EQ(baseMaps, folderOf(sample.copy / "VMapData" / "Map"));
  // Held although it only reads: a second program on it is refused.
  EXPECT_FALSE(ombrix_test::FreeForAnotherProcess(sample.copy.string()));
  ClearMessageBoxScript();
  {
    CKel_MapperApp second;
    EXPECT_FALSE(second.InitInstance(QSize(480, 640)));
  }
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, CKel_MapperApp::kAlreadyRunning);

  // The last project, opened and collected in: the copy's own, whose
  // layers the card does not let open for writing.
  CKel_MapperView* view = frame.GetView();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(view->OpenProject(L"示例工程", errors));
  workspace.SetEditLayerByName(L"电杆");
  double centre[2] = {0, 0};
  workspace.GetDisplayTrans()->GetCenter(centre);
  ScriptDialog(IDD_TAB_ATTRITUTE, [](CDialog& dialog) { dialog.OnOK(); });
  view->AddFeature({{centre[0], centre[1], 0}});
  app.reset();
  CGlobalData::DestroyInstance();
  CardFaults_Clear();

  EXPECT_EQ(Changed(sample.before, ChecksumsOf(sample.original)), std::vector<std::string>());
}

}  // namespace
}  // namespace program_test

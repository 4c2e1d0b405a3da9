// The sample's data moved to a storage card, as a crew moves it, and the
// card chosen on the launcher's settings page: at the next start the sample
// project opens from the card with its base map and work layers, as it did
// from the machine's memory.

#include <QComboBox>
#include <algorithm>

#include "launcher/dlg_main.h"
#include "launcher/dlg_set.h"
#include "peer_program.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "sample_copy.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

namespace program_test {
namespace {

class StorageCardRoot : public ProgramTest {
 protected:
  void TearDown() override {
    ClearDialogScripts();
    unsetenv("OMBRIX_STORAGE_CARDS");
    ProgramTest::TearDown();
  }
  // The program started with its start-up dialog left, as the crew leaves
  // it to open a project by name.
  CKel_MapperView& StartLeavingTheStartUpDialog() {
    ScriptDialog(IDD_WORK_INIT, [](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    return *Start(QSize(480, 640)).GetView();
  }
};

TEST_F(StorageCardRoot, TheSampleOnTheChosenCardOpensWithItsBaseMapAndWorkLayers) {
  const ombrix_test::TempFolder run;
  const fs::path sample = fs::path(run.path()) / "demo";
  const fs::path card = fs::path(run.path()) / "存储卡";
  ASSERT_NO_FATAL_FAILURE(MakeSample(sample));
  fs::create_directory(card);
  ASSERT_EQ(
      ombrix_test::RunProgram({"cp", "-a", (sample / "VMapData").string(), card.string()}).status,
      0);
  setenv("OMBRIX_STORAGE_CARDS", card.c_str(), 1);
  UseProgramFolder(sample);

  CKel_MapperView& before = StartLeavingTheStartUpDialog();
  ScriptDialog(IDD_MAIN,
               [](CDialog& launcher) { launcher.OnCommand(CDlgMain::IDC_BUTTON_SETTINGS); });
  ScriptDialog(IDD_SET, [](CDialog& page) {
    auto* storage = page.findChild<QComboBox*>(QString::number(CDlgSet::IDC_COMBO_STORAGE));
    ASSERT_NE(storage, nullptr);
    storage->setCurrentText(QStringLiteral("存储卡"));
    page.OnCommand(CDlgSet::IDC_BUTTON_STORAGE);
    page.EndDialog(IDOK);
  });
  ClearMessageBoxScript();
  before.OnCommand(ID_VIEW_LAUNCHER);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, std::wstring(L"存储路径设置成功！"));
  app.reset();
  CGlobalData::DestroyInstance();
  ClearDialogScripts();

  CKel_MapperView& after = StartLeavingTheStartUpDialog();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(after.OpenProject(L"示例工程", errors));
  EXPECT_EQ(errors, std::vector<Geo_string>());
  CWorkspaceMgr& workspace = *after.GetWorkspaceMgr();
  Geo_string projects;
  workspace.GetProjectsFolder(projects);
  EXPECT_EQ(projects, Geo_PathFromNative((card / "VMapData" / "Project").string()));
  std::vector<CWorkspaceMgr::Layer> baseMaps;
  workspace.GetBaseLayers(baseMaps);
  ASSERT_EQ(baseMaps.size(), 1u);
  EXPECT_EQ(Geo_string(baseMaps[0]->GetName()), Geo_string(L"卫星影像"));
  std::vector<Geo_string> workLayers;
  workspace.GetWorkLayerNames(workLayers);
  std::sort(workLayers.begin(), workLayers.end());
  std::vector<Geo_string> sampleLayers{L"电杆", L"道路", L"地块"};
  std::sort(sampleLayers.begin(), sampleLayers.end());
  EXPECT_EQ(workLayers, sampleLayers);
}

}  // namespace
}  // namespace program_test

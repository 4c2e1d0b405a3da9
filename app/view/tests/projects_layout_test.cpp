// The three dialogs on both screens: every control inside its dialog, none
// over another, every text inside its control. With OMBRIX_UI_PICTURES
// naming a folder, each screen is also saved there as a PNG.

#include <optional>

#include "dialog_tidiness.h"
#include "projects/dlg_layer_list.h"
#include "projects/dlg_pro_list.h"
#include "projects/dlg_work_init.h"
#include "screen_mode.h"
#include "ui/list_ctrl_cl.h"
#include "ui_pictures.h"
#include "workspace_dialogs_fixture.h"

namespace projects_test {
namespace {

// Each test runs twice, once per screen mode, and inspects its dialogs from inside a script while
// they are shown. The mode is put in place after the projects fixture is set up and taken away
// before that fixture is torn down, so it covers the whole test body. Project, layer and settings
// data are prepared before the dialog opens, since its content is part of what is measured.
class ProjectsLayout : public ProjectsTest, public ::testing::WithParamInterface<bool> {
 protected:
  // After the fixture's fresh settings object is made.
  void SetUp() override {
    ProjectsTest::SetUp();
    m_mode.emplace(GetParam());
  }
  void TearDown() override {
    m_mode.reset();
    ProjectsTest::TearDown();
  }
  // Optional, so that the mode begins and ends in SetUp and TearDown and not with the construction
  // of the test object.
  std::optional<ScreenMode> m_mode;
  // Keeps the pictures of the two screen modes under different names, so that the second run does
  // not overwrite the first.
  QString Suffix() const { return "-" + Resolution(GetParam()); }
};

TEST_P(ProjectsLayout, WorkspaceDialogInItsNewAndOpenProjectViews) {
  MakeProject(L"测区一", {WorkLayer(L"井")});
  ScriptDialog(CDlgWorkInit::IDD, [&](CDialog& dialog) {
    ExpectTidy(dialog, CDlgWorkInit::IDC_EDIT_NAME);
    SaveUiPicture(OnScreen(dialog), "work-init-new" + Suffix());
  });
  CDlgWorkInit(nullptr).DoModal();
  std::vector<Geo_string> errors;
  // With a project open the same dialog shows its other view. The script is set again for the
  // second DoModal.
  ASSERT_TRUE(Workspace().OpenProject(L"测区一", errors));
  ScriptDialog(CDlgWorkInit::IDD, [&](CDialog& dialog) {
    ExpectTidy(dialog, CDlgWorkInit::IDC_EDIT_NAME);
    SaveUiPicture(OnScreen(dialog), "work-init-open-project" + Suffix());
  });
  CDlgWorkInit(nullptr).DoModal();
}

TEST_P(ProjectsLayout, ProjectList) {
  // Chinese names and a longer Latin one with digits and hyphens give the row texts different
  // widths to fit.
  for (const wchar_t* name : {L"测区一", L"VMap2013-5-6-10", L"巡检任务"})
    MakeProject(name, {WorkLayer(L"井")});
  ScriptDialog(CDlgProList::IDD, [&](CDialog& dialog) {
    int row = 1;
    Item<CListCtrlCl>(dialog, CDlgProList::IDC_LIST_PROJECTS)->SelectRow(row);
    ExpectTidy(dialog, CDlgProList::IDC_LIST_PROJECTS);
    // This dialog has to fill the screen exactly, so grabbing the dialog alone gives the full
    // screen's picture.
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    SaveUiPicture(dialog.grab().toImage(), "project-list" + Suffix());
  });
  CDlgProList dialog(nullptr);
  dialog.SetFolder(Geo_string(projects.string()));
  dialog.DoModal();
}

TEST_P(ProjectsLayout, ConfiguredBaseMapList) {
  for (const char* name : {"河流", "道路", "房屋", "影像"})
    WriteBytes(mapFolder / (std::string(name) + ".gdx"), "");
  // Four files are in the folder but one is configured, so the settings and the folder's content
  // differ when the list is shown.
  ASSERT_TRUE(CGlobalData::GetInstance()->WriteMapLayers({BaseMapLayer(L"道路")}));
  ScriptDialog(CDlgLayerList::IDD, [&](CDialog& dialog) {
    // A row is selected before the check, so the picture shows the list with a selection.
    int row = 0;
    Item<CListCtrlCl>(dialog, CDlgLayerList::IDC_LIST_LAYERS)->SelectRow(row);
    ExpectTidy(dialog, CDlgLayerList::IDC_LIST_LAYERS);
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    SaveUiPicture(dialog.grab().toImage(), "layer-list" + Suffix());
  });
  CDlgLayerList dialog(nullptr);
  dialog.SetKind(CDlgLayerList::kConfiguredBaseMap);
  dialog.DoModal();
}

INSTANTIATE_TEST_SUITE_P(Screens, ProjectsLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace projects_test

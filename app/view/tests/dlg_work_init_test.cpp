// The start-up workspace dialog over the map view's workspace manager and
// the real engine library: its opening views, the radio group, the
// generated name, creating and opening projects with their messages, and
// what config.xml keeps afterwards (xmllint).

#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "geometry/feature_geometry.h"
#include "projects/dlg_layer_list.h"
#include "projects/dlg_pro_list.h"
#include "projects/dlg_work_init.h"
#include "ui/list_ctrl_cl.h"
#include "ui/soft_input_panel.h"
#include "upload/data_backup_sender.h"
#include "workspace_dialogs_fixture.h"

namespace projects_test {
namespace {

using Dlg = CDlgWorkInit;

// 10 o'clock on 6 May 2013.
void May2013(SYSTEMTIME* time) {
  *time = {};
  // The whole struct is zeroed first, so minutes and seconds stay 0. Months count from 1 here, and
  // the generated name prints the numbers without padding: month 5 and day 6 give "2013-5-6-10".
  time->wYear = 2013;
  time->wMonth = 5;
  time->wDay = 6;
  time->wHour = 10;
}

// Adds the steps that drive the start-up dialog to the project fixture. A test hands its clicks
// and checks over as a function. It is registered before the dialog is made and runs while DoModal
// holds the test, so results, message boxes and files are looked at once Run has returned.
class WorkInitTest : public ProjectsTest {
 protected:
  // Runs the dialog with `driver`; its result.
  int Run(std::function<void(CDialog&)> driver) {
    // The script has to be in place before DoModal, which does not return until the dialog is
    // closed. A driver that leaves the dialog open, as the refusal tests do, ends with IDCANCEL as
    // the result.
    ScriptDialog(Dlg::IDD, std::move(driver));
    Dlg dialog(nullptr);
    // Set before DoModal, because the name made from the clock is already in the name box when the
    // driver starts.
    dialog.SetLocalClock(May2013);
    return dialog.DoModal();
  }
  // The message boxes shown so far, forgotten afterwards.
  static std::vector<std::wstring> Shown() {
    // The texts are copied before the clear, and the clear keeps the boxes of one run from being
    // counted in the next.
    std::vector<std::wstring> texts = Texts(ShownMessageBoxes());
    ClearMessageBoxScript();
    return texts;
  }
  std::string ProjectName() const {
    Geo_string name;
    Workspace().GetProjectName(name);
    return Geo_ToUTF8(name);
  }
  // Picks `name` in the list of "路径"; an empty name leaves it with "退出".
  static void PickProject(CDialog& dialog, const std::wstring& name) {
    // Pressing "路径" opens the list as a dialog of its own, so the list's script is registered
    // before the press below. The name is captured by value, which gives the script its own copy.
    ScriptDialog(CDlgProList::IDD, [name](CDialog& list) {
      auto* rows = Item<CListCtrlCl>(list, CDlgProList::IDC_LIST_PROJECTS);
      // Column 0 holds the project name. When no row matches, nothing is selected here and IDOK is
      // still pressed.
      for (int row = 0; row < rows->GetItemCount(); ++row)
        if (rows->GetItemText(row, 0) == name) rows->SelectRow(row);
      Press(list, name.empty() ? IDCANCEL : IDOK);
    });
    Press(dialog, Dlg::IDC_BUTTON_PATH);
  }
  // Opens `name` picked in the list of "路径"; the dialog's result.
  int OpenFromList(const std::string& name) {
    return Run([&name](CDialog& dialog) {
      // The open option comes first, because "路径" is disabled while a new project is chosen.
      Click(dialog, Dlg::IDC_CHECK_OPEN);
      PickProject(dialog, Geo_string(name.c_str()).toWString());
      // The picked name must reach the name box before IDOK is pressed.
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), QString::fromStdString(name));
      Press(dialog, IDOK);
    });
  }
  // Finishes a new project with the name box holding `name`.
  static void FinishNew(CDialog& dialog, const QString& name) {
    // With a last or open project the dialog starts on another option, so this one may have to be
    // chosen first. The text is set after the click because changing the option rewrites the name
    // box.
    if (!Checked(dialog, Dlg::IDC_CHECK_NEW)) Click(dialog, Dlg::IDC_CHECK_NEW);
    SetText(dialog, Dlg::IDC_EDIT_NAME, name);
    Press(dialog, IDOK);
  }
};

TEST_F(WorkInitTest, WithoutALastProjectItOpensOnANewProjectNamedFromTheLocalTime) {
  const int result = Run([](CDialog& dialog) {
    EXPECT_TRUE(Checked(dialog, Dlg::IDC_CHECK_NEW));
    // No last project is stored in this test, so the option to continue with it is hidden.
    EXPECT_FALSE(Item(dialog, Dlg::IDC_CHECK_LAST)->isVisible());
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), "VMap2013-5-6-10");
    EXPECT_EQ(Item<QLabel>(dialog, Dlg::IDC_STATIC_STORAGE)->text(), "机器内存");
    EXPECT_TRUE(Item(dialog, Dlg::IDC_CHECK_LOCAL_MAP)->isVisible());
    EXPECT_FALSE(Item(dialog, Dlg::IDC_BUTTON_PATH)->isEnabled());
    // The other options clear it; coming back shows the same name.
    Click(dialog, Dlg::IDC_CHECK_OPEN);
    EXPECT_FALSE(Checked(dialog, Dlg::IDC_CHECK_NEW));
    EXPECT_TRUE(Checked(dialog, Dlg::IDC_CHECK_OPEN));
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), "");
    EXPECT_FALSE(Item(dialog, Dlg::IDC_CHECK_LOCAL_MAP)->isVisible());
    // Clicked twice on purpose: the second click hits an option that is already checked and must
    // leave it so, as in a radio group. A plain check box would be cleared by it.
    Click(dialog, Dlg::IDC_CHECK_NEW);
    Click(dialog, Dlg::IDC_CHECK_NEW);
    EXPECT_TRUE(Checked(dialog, Dlg::IDC_CHECK_NEW));
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), "VMap2013-5-6-10");
    FinishNew(dialog, "测区一");
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(ProjectName(), "测区一");
  // A project is a folder with a settings file of the same name inside.
  EXPECT_TRUE(fs::is_regular_file(projects / "测区一" / "测区一.xml"));
  // The generated name is only a proposal; showing it must not create a folder.
  EXPECT_FALSE(fs::exists(projects / "VMap2013-5-6-10"));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(WorkInitTest, NamesThatAreNoFolderNameCreateNothing) {
  const struct {
    QString name;
    std::wstring message;
  } cases[] = {
      {"", L"新建工程路径为空！"},
      {"../x", L"项目创建失败！"},
      {"a/b", L"项目创建失败！"},
      {"..", L"项目创建失败！"},
  };
  // "../x" from the projects folder.
  fs::create_directories(dataRoot / "x");
  // The folder that "../x" leads to exists and holds a file, so a dialog that followed the name
  // would change or replace something the snapshot can see.
  WriteBytes(dataRoot / "x" / "keep.txt", "mine");
  // The snapshot covers the whole data root and not just the projects folder, because two of the
  // names point outside that folder.
  const auto before = Snapshot(dataRoot);
  for (const auto& c : cases) {
    const int result = Run([&](CDialog& dialog) {
      FinishNew(dialog, c.name);
      // A refused name leaves the dialog open for another try, and that is why the run ends with
      // IDCANCEL.
      EXPECT_TRUE(dialog.isVisible()) << c.name.toStdString();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Shown(), std::vector<std::wstring>{c.message}) << c.name.toStdString();
    EXPECT_TRUE(Workspace().IsProjectClosed());
    EXPECT_EQ(Changes(before, Snapshot(dataRoot)), std::vector<std::string>{})
        << c.name.toStdString();
  }
}

TEST_F(WorkInitTest, CreateAndOpenKeepTheProjectAsLastAndOpenItsTrackFile) {
  MakeProject(L"P1", {WorkLayer(L"井")});
  // Create: the configured default system (WGS 84) becomes the project's.
  EXPECT_EQ(Run([](CDialog& dialog) { FinishNew(dialog, "P2"); }), IDOK);
  EXPECT_EQ(ConfigValue("string(//VeltoLWS_Config/name)"), "P2");
  // A result of 0 from rfind with start position 0 means that the value begins with this text; the
  // rest of the stored definition is not compared.
  EXPECT_EQ(ConfigValue("string(//VeltoLSRef_Config/SpatialValue)").rfind("GCS_WGS_1984", 0), 0u);
  // The track file follows the project: it lies in the project's folder and bears its name, so
  // opening another project must move the recorder to another file.
  EXPECT_EQ(view->GetTrackRecorder().GetPath(), Geo_string((projects / "P2" / "P2.csv").string()));
  EXPECT_TRUE(fs::is_regular_file(projects / "P2" / "P2.csv"));
  // Open P1 by the list of "路径": its system becomes the default.
  EXPECT_EQ(OpenFromList("P1"), IDOK);
  EXPECT_EQ(ProjectName(), "P1");
  EXPECT_TRUE(Workspace().HasLayer(L"井"));
  EXPECT_EQ(ConfigValue("string(//VeltoLWS_Config/name)"), "P1");
  EXPECT_EQ(ConfigValue("string(//VeltoLSRef_Config/SpatialValue)"), Geo_ToUTF8(kGauss117));
  EXPECT_EQ(view->GetTrackRecorder().GetPath(), Geo_string((projects / "P1" / "P1.csv").string()));
  EXPECT_TRUE(Shown().empty());
}

// In network mode the projects folder is NetProject, for the workspace and
// the start-up dialog alike: a project made there is listed and opened by
// the dialog, and its upload queue keeps its backup in that project.
TEST_F(WorkInitTest, NetworkModeListsAndOpensTheProjectsOfItsOwnFolder) {
  // The old view goes before the mode is changed and a new one is made after the mode is loaded,
  // so the workspace used below belongs to network mode from its start.
  view.reset();
  CGlobalData* global = CGlobalData::GetInstance();
  ASSERT_TRUE(global->WriteVersionMode(1));
  global->LoadVersionMode();
  view = std::make_unique<CKel_MapperView>(nullptr);
  const fs::path netProjects = dataRoot / "NetProject";
  MakeProject(L"N1", {workspace_test::Item(L"井", FeatureKindPoint)});
  // Makes sure that the fixture's project went to the network folder; otherwise the dialog would
  // have nothing to list.
  ASSERT_TRUE(fs::is_regular_file(netProjects / "N1" / "N1.xml"));

  EXPECT_EQ(OpenFromList("N1"), IDOK);
  EXPECT_TRUE(Shown().empty());
  ASSERT_EQ(ProjectName(), "N1");
  EXPECT_EQ(view->GetTrackRecorder().GetPath(),
            Geo_string((netProjects / "N1" / "N1.csv").string()));

  CDataBackupSender queue;
  // Opened after the project, since the backup file is expected in the folder of the project that
  // is open.
  queue.Open(&Workspace());
  CWorkspaceMgr::Layer wells;
  ASSERT_TRUE(Workspace().FindLayer(L"井", wells));
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> well;
  ASSERT_TRUE(CreateVectorFeature(wells.get(), {{500010, 3480020, 0}}, well));
  // The feature is stored before it is queued. As the first one in the layer it has id 1, which is
  // the geoid read back from the backup below.
  ASSERT_EQ(well->Store(), 1);
  EXPECT_TRUE(queue.QueueGatherFeature(well, 0, 0, 0));
  EXPECT_EQ(SqliteRows(netProjects / "N1" / "N1.bak", "select geoid from BACKUP_GATHER;"), "1\n");
  EXPECT_FALSE(fs::exists(projects / "N1"));
}

TEST_F(WorkInitTest, OpenRefusesAnEmptyNameTheOpenProjectAndABrokenOne) {
  MakeProject(L"P1", {WorkLayer(L"井")});
  fs::create_directories(projects / "坏");
  // The settings file exists, so the project can be picked from the list, but its content is not
  // XML and loading it fails.
  WriteBytes(projects / "坏" / "坏.xml", "<not settings");
  // With a stored last project the dialog starts on that option, and its name box and settings
  // button are locked.
  ASSERT_TRUE(CGlobalData::GetInstance()->SaveLastWorkspace(L"P1"));
  // The last project, opened from the first view.
  EXPECT_EQ(Run([](CDialog& dialog) {
              EXPECT_TRUE(Checked(dialog, Dlg::IDC_CHECK_LAST));
              EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), "P1");
              EXPECT_FALSE(Item(dialog, Dlg::IDC_EDIT_NAME)->isEnabled());
              EXPECT_FALSE(Item(dialog, Dlg::IDC_BUTTON_CONFIG)->isEnabled());
              EXPECT_FALSE(Item(dialog, Dlg::IDC_CHECK_LOCAL_MAP)->isVisible());
              Press(dialog, IDOK);
            }),
            IDOK);
  ASSERT_EQ(ProjectName(), "P1");
  // The order matters. P1 must still be open for the second case, and the broken project comes
  // last because its failed load closes P1.
  const struct {
    std::wstring name;  // picked through the list of "路径"; empty: none picked
    std::wstring message;
  } cases[] = {
      {L"", L"打开工程路径为空！"},
      {L"P1", L"当前工程已经加载!"},
      {L"坏", L"工作空间加载失败!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run([&](CDialog& dialog) {
                Click(dialog, Dlg::IDC_CHECK_OPEN);
                PickProject(dialog, c.name);
                Press(dialog, IDOK);
                EXPECT_TRUE(dialog.isVisible());
              }),
              IDCANCEL);
    EXPECT_EQ(Shown(), std::vector<std::wstring>{c.message}) << Geo_ToUTF8(c.name);
  }
  // A failed open leaves no project open; the last one stays stored.
  EXPECT_TRUE(Workspace().IsProjectClosed());
  // Only a successful open replaces the stored name, so the broken project was not written there.
  EXPECT_EQ(ConfigValue("string(//VeltoLWS_Config/name)"), "P1");
  // A stored name that is no folder name is refused before it becomes a path.
  ASSERT_TRUE(CGlobalData::GetInstance()->SaveLastWorkspace(L"../Project/P1"));
  EXPECT_EQ(Run([](CDialog& dialog) { Press(dialog, IDOK); }), IDCANCEL);
  EXPECT_EQ(Shown(), std::vector<std::wstring>{L"工作空间加载失败!"});
  EXPECT_TRUE(Workspace().IsProjectClosed());
}

TEST_F(WorkInitTest, EveryLayerThatFailsIsReportedOnceAndTheProjectOpens) {
  // The files must exist while the project is made, and are removed only afterwards, so that the
  // failure comes from opening it.
  MakeBaseMapFile(L"河流");
  MakeBaseMapFile(L"道路");
  MakeProject(L"P1", {WorkLayer(L"井")}, {BaseMapLayer(L"河流"), BaseMapLayer(L"道路")});
  // Each layer loses a different file, one its .db and the other its .gdx.
  for (const char* file : {"河流.db", "道路.gdx"}) fs::remove(mapFolder / file);
  EXPECT_EQ(Run([](CDialog& dialog) {
              Click(dialog, Dlg::IDC_CHECK_OPEN);
              PickProject(dialog, L"P1");
              Press(dialog, IDOK);
            }),
            IDOK);
  std::vector<std::wstring> shown = Shown();
  // Sorted so that the order of the reports does not matter. The expected list is in code point
  // order, 河 (U+6CB3) before 道 (U+9053), and comparing whole lists also catches a layer reported
  // twice.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::wstring>{LayerFailure(L"河流"), LayerFailure(L"道路")}));
  EXPECT_TRUE(Workspace().HasLayer(L"井"));
}

TEST_F(WorkInitTest, CreatingOverAFolderThatHoldsSomethingAsksFirst) {
  MakeProject(L"P1", {WorkLayer(L"井")});
  fs::create_directories(projects / "任务");
  WriteBytes(projects / "任务" / "照片.jpg", "jpeg bytes");
  fs::create_directories(projects / "空");
  const auto before = Snapshot(projects);
  const struct {
    const char* name;
    bool asked;
  } cases[] = {{"P1", true}, {"任务", true}, {"空", false}};
  for (const auto& c : cases) {
    // Queued for the empty folder too, where no box may appear to use it up.
    QueueMessageBoxAnswer(IDNO);
    const int result = Run([&](CDialog& dialog) { FinishNew(dialog, c.name); });
    const std::vector<Geo_MessageBoxRecord> boxes = ShownMessageBoxes();
    ClearMessageBoxScript();
    if (!c.asked) {
      EXPECT_EQ(result, IDOK) << c.name;
      EXPECT_TRUE(boxes.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(result, IDCANCEL) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, L"工程已经存在，是否删除当前工程？");
    // The low four bits of the type hold the set of buttons; masking them leaves out the icon and
    // default-button flags.
    EXPECT_EQ(boxes[0].type & 0xF, UINT(MB_YESNO));
    EXPECT_TRUE(Workspace().IsProjectClosed());
  }
  auto after = Snapshot(projects);
  // The empty folder did become a project, so its files are dropped from the comparison. What
  // remains shows that answering No changed neither P1 nor 任务.
  std::erase_if(after, [](const auto& file) { return file.first.rfind("空/", 0) == 0; });
  EXPECT_EQ(Changes(before, after), std::vector<std::string>{});
  // Yes replaces the folder's content with the new project.
  Workspace().CloseProject();
  // No answer is queued for this run, so it goes by what a message box returns without a script.
  EXPECT_EQ(Run([](CDialog& dialog) { FinishNew(dialog, "任务"); }), IDOK);
  EXPECT_FALSE(fs::exists(projects / "任务" / "照片.jpg"));
  EXPECT_TRUE(fs::exists(projects / "任务" / "任务.xml"));
}

TEST_F(WorkInitTest, ReopenedOverTheOpenProjectFinishingKeepsItsLayers) {
  MakeProject(L"P1", {WorkLayer(L"井"), WorkLayer(L"杆")});
  std::vector<Geo_string> errors;
  ASSERT_TRUE(Workspace().OpenProject(L"P1", errors));
  std::vector<CWorkspaceMgr::Layer> before, after;
  // Kept for comparing pointers: the same address at the same index later means that the layer
  // stayed open and was not loaded again.
  ASSERT_TRUE(Workspace().GetWorkLayers(before));
  EXPECT_EQ(Run([](CDialog& dialog) {
              EXPECT_TRUE(Checked(dialog, Dlg::IDC_CHECK_LAST));
              // The option's label changes when a project is already open, and it then stands for
              // that project.
              EXPECT_EQ(Item<QCheckBox>(dialog, Dlg::IDC_CHECK_LAST)->text(), "当前打开项目");
              EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), "P1");
              for (int id : {Dlg::IDC_EDIT_NAME, Dlg::IDC_BUTTON_PATH, Dlg::IDC_BUTTON_CONFIG})
                EXPECT_FALSE(Item(dialog, id)->isEnabled()) << id;
              Press(dialog, IDOK);
            }),
            IDOK);
  ASSERT_TRUE(Workspace().GetWorkLayers(after));
  ASSERT_EQ(after.size(), 2u);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].get(), before[i].get());
  // Creating under the open project's name asks its own question.
  QueueMessageBoxAnswer(IDNO);
  EXPECT_EQ(Run([](CDialog& dialog) { FinishNew(dialog, "P1"); }), IDCANCEL);
  // This wording differs from the question about an existing folder that is not open, so the two
  // cases can be told apart.
  EXPECT_EQ(Shown(), std::vector<std::wstring>{L"当前工程已经加载，是否删除当前工程？"});
  ASSERT_TRUE(Workspace().GetWorkLayers(after));
  EXPECT_EQ(after[0].get(), before[0].get());
}

TEST_F(WorkInitTest, PendingSketchesKeepTheDialogOpen) {
  view->GetWorkspaceMgr()->GetCollectStatus().AddSketch(L"井");
  // One sketched vertex that is not yet stored is enough to hold the dialog back.
  view->GetWorkspaceMgr()->GetCollectStatus().AddVertex(L"井", {1, 2, 0});
  EXPECT_EQ(Run([](CDialog& dialog) {
              FinishNew(dialog, "P1");
              EXPECT_TRUE(dialog.isVisible());
            }),
            IDCANCEL);
  // The refusal comes before anything is written to disk.
  EXPECT_FALSE(fs::exists(projects / "P1"));
}

TEST_F(WorkInitTest, TheWebBaseMapMakesAMercatorProject) {
  EXPECT_EQ(Run([](CDialog& dialog) {
              Click(dialog, Dlg::IDC_CHECK_WEB_MAP);
              FinishNew(dialog, "网图");
            }),
            IDOK);
  // Type 1 marks web-map coordinates; the base map itself is added as a layer with a fixed name.
  EXPECT_EQ(Workspace().GetCoordType(), 1);
  EXPECT_TRUE(Workspace().HasLayer(L"网络底图"));
}

// The configured base map: the layer list of kind 2 stores its checked rows
// in their order, and a new project loads them.
TEST_F(WorkInitTest, TheLocalBaseMapIsTheConfiguredLayersInTheListsOrder) {
  for (const wchar_t* name : {L"河流", L"道路", L"房屋"}) MakeBaseMapFile(name);
  // The layers' system, taken by the new project.
  ASSERT_TRUE(CGlobalData::GetInstance()->SaveSpatialRef(kGauss117, kNoShift));
  // 不在 has no file. It is configured between the two others to show that the list leaves it out
  // and keeps the order of the rest.
  ASSERT_TRUE(CGlobalData::GetInstance()->WriteMapLayers(
      {BaseMapLayer(L"道路"), BaseMapLayer(L"不在"), BaseMapLayer(L"河流")}));
  std::vector<std::wstring> rows;
  // Clicking the local map option opens this list, so its script is registered before the start-up
  // dialog runs. The rows are recorded before they are changed: configured layers first and
  // checked, then the other files unchecked.
  ScriptDialog(CDlgLayerList::IDD, [&](CDialog& list) {
    auto* table = Item<CListCtrlCl>(list, CDlgLayerList::IDC_LIST_LAYERS);
    for (int row = 0; row < table->GetItemCount(); ++row)
      rows.push_back(table->GetItemText(row, 0) + (table->GetCheck(row) ? L"+" : L"-"));
    // 河流 to the top, 道路 unchecked.
    int row = 1;
    table->SelectRow(row);
    Press(list, CDlgLayerList::IDC_BUTTON_TOP);
    // After the move the rows are 河流, 道路, 房屋, so row 1 is now 道路.
    table->SetCheck(1, FALSE);
    Press(list, IDOK);
  });
  EXPECT_EQ(Run([](CDialog& dialog) {
              Click(dialog, Dlg::IDC_CHECK_LOCAL_MAP);
              FinishNew(dialog, "P1");
            }),
            IDOK);
  // The checks below index the rows, so a wrong count has to stop the test here.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], L"道路+");
  EXPECT_EQ(rows[1], L"河流+");
  EXPECT_EQ(rows[2], L"房屋-");
  EXPECT_EQ(ConfiguredMapLayers(), "河流");
  EXPECT_EQ(Workspace().IsBaseLayerName(L"河流"), 1);
  EXPECT_FALSE(Workspace().HasLayer(L"道路"));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(WorkInitTest, TheNameBoxRaisesTheSoftInputPanelAndTheDialogLowersIt) {
  Run([](CDialog& dialog) {
    // Lowered first, so that the panel seen after the click was raised by that click.
    SipShowIM(SIPF_OFF);
    QTest::mouseClick(Item(dialog, Dlg::IDC_EDIT_NAME), Qt::LeftButton);
    EXPECT_TRUE(SipIsShown());
    // The click goes to the label's parent near its corner, not to an input control, and so takes
    // the panel down again.
    QTest::mouseClick(Item(dialog, Dlg::IDC_STATIC_STORAGE)->parentWidget(), Qt::LeftButton, {},
                      QPoint(2, 2));
    EXPECT_FALSE(SipIsShown());
  });
}

TEST_F(WorkInitTest, BuildProjectNameKeepsKindsOneAndThree) {
  Dlg dialog(nullptr);
  int hour = 10;
  // Each reading of the clock is an hour later than the one before, so the hour in a name tells
  // which reading it came from.
  dialog.SetLocalClock([&](SYSTEMTIME* time) {
    May2013(time);
    time->wHour = std::uint16_t(hour++);
  });
  Geo_string folder, name;
  // Kind 2 is refused without reading the clock: the next call still gets the first hour, 10.
  EXPECT_FALSE(dialog.BuildProjectName(2, folder, name));
  ASSERT_TRUE(dialog.BuildProjectName(3, folder, name));
  EXPECT_EQ(name, L"VMap2013-5-6-10");
  ASSERT_TRUE(dialog.BuildProjectName(1, folder, name));
  EXPECT_EQ(name, L"VMap2013-5-6-11");
  // Kind 3 keeps the name of its first call. A new reading would give 12, and a name shared with
  // kind 1 would give 11.
  ASSERT_TRUE(dialog.BuildProjectName(3, folder, name));
  EXPECT_EQ(name, L"VMap2013-5-6-10");
}

}  // namespace
}  // namespace projects_test

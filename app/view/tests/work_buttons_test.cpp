// Band 0's work buttons and combo box in each kind of work, in the real
// frame: their pictures, the work layers of a collection project and the
// pick of another edit layer, the poles near the position in inspection
// work and the defect list of the current one, and in meter work the
// customer number read from the simulated RFID reader's tag, asked of the
// data-server simulator, which decodes the query.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <fstream>

#include "data_server.h"
#include "defects/dlg_fault_info.h"
#include "device_sound.h"
#include "frame/true_color_command_bar.h"
#include "map_comm.h"
#include "meters/dlg_fill_meter.h"
#include "meters/dlg_tab_meter.h"
#include "resources/resource_ids.h"
#include "ui/popup_menu.h"
#include "ui_pictures.h"
#include "vertex_edit_fixture.h"

namespace view_test {
namespace {

constexpr UINT kButtons[] = {ID_WORK_COLLECT_MODE, ID_WORK_GPS_COLLECT, ID_WORK_BUTTON};

class WorkButtons : public VertexEditTest {
 protected:
  void TearDown() override {
    ClearDialogScripts();
    ClearPopupScript();
    VertexEditTest::TearDown();
  }
  // The user picks the entry `text` of the combo box.
  void Pick(const std::wstring& text) {
    const int index = Combo()->findText(QString::fromStdWString(text));
    ASSERT_GE(index, 0);
    Combo()->setCurrentIndex(index);
    emit Combo()->activated(index);
  }
  std::vector<int> ButtonImages() {
    std::vector<int> images;
    for (UINT button : kButtons)
      images.push_back(frame->GetCmdBands().GetCommandBar(0)->GetButtonImage(button));
    return images;
  }
  int CurrentPole() {
    FaultFeatureRef current;
    return view->GetFaultStore().GetCurrentFeature(current) ? current.featureId : 0;
  }
  std::wstring Label(uint32_t id) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
    const auto pole = TakeOut<ITF_VectorFeature>(
        [&](ITF_VectorFeature** out) { agent->GetFeature(int(id), out); });
    return CKel_MapperView::FormatTowerLabel(pole.get());
  }
  // An inspection project shown 240 map units across round the fix; the
  // fix's position.
  Gis_PointXYZ StartInspection(QSize screen = QSize(480, 640)) {
    StartView(screen);
    OpenProject(CKel_MapperView::kInspectionTask);
    SetFix(1);
    const Gis_PointXYZ fix = FixPosition();
    ShowAround(fix, 240);
    return fix;
  }
};

// Rows: the project's task type, the band's pictures and what its combo
// box holds after opening (a collection project's mode button shows the
// edit layer's kind in GPS collection, 11 for points).
TEST_F(WorkButtons, OpeningAProjectSetsThePicturesAndTheComboOfItsWork) {
  const struct {
    int taskType;
    std::vector<int> images;
    std::vector<std::wstring> combo;
    bool storeOpen;
  } cases[] = {
      {1, {11, 2, 3}, {kPoleLayer}, false},
      {2, {16, 17, 19}, {}, true},
      // No defect table: repair work leaves the store closed.
      {3, {16, 17, 20}, {}, false},
      {4, {16, 17, 18}, {}, false},
  };
  StartView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taskType);
    frame->GetCmdBands().FillCombo({L"旧"}, L"旧");
    ReopenProject(c.taskType);
    EXPECT_EQ(ButtonImages(), c.images);
    EXPECT_EQ(ComboTexts(), c.combo);
    EXPECT_EQ(view->GetFaultStore().IsOpen(), c.storeOpen);
  }
  // Another task type leaves the pictures as they were.
  view->SetupTaskButtons(7);
  EXPECT_EQ(ButtonImages(), cases[3].images);
}

TEST_F(WorkButtons, ACollectionComboListsTheWorkLayersOnlyAndSelectsTheEditLayer) {
  StartView();
  Geo_string baseMaps;
  Workspace().GetBaseMapPath(baseMaps);
  fs::create_directories(Geo_ToUTF8(baseMaps));
  workspace_test::MakePointLayerFile(baseMaps + L"/底图", {{500000, 3400000, 0}});
  OpenProjectWith(1, {workspace_test::Item(kLineLayer, 3), workspace_test::Item(kAreaLayer, 4)},
                  {workspace_test::BaseItem(L"底图")});
  ASSERT_TRUE(Workspace().HasLayer(L"底图"));
  EXPECT_EQ(ComboTexts(), (std::vector<std::wstring>{kLineLayer, kAreaLayer, kPoleLayer}));
  EXPECT_EQ(ComboText(), EditLayerName().toWString());
  // The launcher's layer work selects what is now the edit layer.
  ASSERT_TRUE(Workspace().SetEditLayerByName(kAreaLayer));
  view->SelectEditLayer(Geo_string());
  EXPECT_EQ(ComboText(), kAreaLayer);
}

// Manual line collection with sketches on two layers; an unfinished
// vertex edit on the line layer is dropped by the pick.
TEST_F(WorkButtons, PickingAnotherLayerMovesManualCollectionToItAndDropsAVertexEdit) {
  StartEditing(kLineLayer);
  view->OnCommand(ID_COLLECT_MANUAL);
  ASSERT_EQ(view->GetCurrentTool(), int(ToolTapLine));
  Collect().AddVertex(kLineLayer, SketchVertex{1, 2, 0});
  Collect().AddVertex(kAreaLayer, SketchVertex{3, 4, 0});
  Pick(kAreaLayer);
  EXPECT_EQ(EditLayerName(), Geo_string(kAreaLayer));
  EXPECT_EQ(view->GetCurrentTool(), int(ToolTapArea));
  EXPECT_EQ(Collect().GetVertexCount(kLineLayer), 1);
  EXPECT_EQ(Collect().GetVertexCount(kAreaLayer), 1);

  const uint32_t line = AddShape(kLineLayer, {Part({{200, 200}, {280, 200}})});
  ASSERT_TRUE(Workspace().SetEditLayerByName(kLineLayer));
  view->OnCommand(kVertexCommands[4]);
  Tap({280, 200});
  ASSERT_EQ(view->GetVertexEditor().vertexIndex, 1);
  Pick(kPoleLayer);
  EXPECT_EQ(EditLayerName(), Geo_string(kPoleLayer));
  EXPECT_EQ(view->GetVertexEditMode(), VertexSubMode::None);
  EXPECT_EQ(view->GetVertexEditor().vertexIndex, -1);
  EXPECT_TRUE(view->GetVertexEditor().storedParts.empty());
  EXPECT_TRUE(SameParts(Stored(kLineLayer, line), {Part({{200, 200}, {280, 200}})}));

  // A layer removed since the combo was filled: nothing changes.
  view->SelectEditLayer(Geo_string());
  ASSERT_TRUE(Workspace().RemoveLayer(kAreaLayer));
  view->OnCommand(ID_COLLECT_MANUAL);
  const int tool = view->GetCurrentTool();
  Pick(kAreaLayer);
  EXPECT_EQ(EditLayerName(), Geo_string(kPoleLayer));
  EXPECT_EQ(view->GetCurrentTool(), tool);
  EXPECT_EQ(Collect().GetVertexCount(kLineLayer), 1);

  // The map-target tap collects nothing: it stays the tool.
  view->OnCommand(ID_NAVI_MAP_TARGET);
  ASSERT_EQ(view->GetCurrentTool(), int(ToolMapTarget));
  Pick(kLineLayer);
  EXPECT_EQ(EditLayerName(), Geo_string(kLineLayer));
  EXPECT_EQ(view->GetCurrentTool(), int(ToolMapTarget));
}

TEST_F(WorkButtons, InCollectionWorkTheWorkButtonOpensTheSketchPopupAtTheViewsTopRight) {
  StartInProject();
  ScriptPopupChoice(0);
  view->OnCommand(ID_WORK_BUTTON);
  ASSERT_EQ(ShownPopups().size(), 1u);
  std::vector<std::wstring> entries;
  for (const PopupItem& item : ShownPopups()[0].items) entries.push_back(item.text);
  EXPECT_EQ(entries, (std::vector<std::wstring>{L"保存采集", L"全部撤销", L"单步撤销"}));
  const QPoint topRight = view->mapToGlobal(QPoint(view->width() - 1, 0));
  EXPECT_EQ(ShownPopups()[0].geometry.right(), topRight.x());
  EXPECT_EQ(ShownPopups()[0].geometry.top(), topRight.y());
}

// Rows: the combo box as the last tick left it, and whether the tick
// refills it with the nearby poles, the first made current.
TEST_F(WorkButtons, TheNearbyTickRefillsTheComboOnlyWhenItsPoleIsNoLongerNear) {
  const Gis_PointXYZ fix = StartInspection();
  const uint32_t far = AddPole({fix.x + 500, fix.y, 0}, {L"10kV", L"", L"", L"", L"1"});
  while (AddPole({fix.x + 500, fix.y, 0}) < 11) {
  }
  // A line name holding parentheses of its own.
  const uint32_t north = AddPole({fix.x + 3, fix.y, 0}, {L"10kV(北)线", L"", L"", L"", L"7"});
  ASSERT_EQ(north, 12u);
  const uint32_t plain = AddPole({fix.x - 3, fix.y, 0}, {L"10kV", L"", L"", L"", L"8"});
  ASSERT_EQ(Label(north), L"10kV(北)线:7号杆塔(12)");
  const struct {
    const char* name;
    std::vector<std::wstring> entries;
    std::wstring shown;
    bool refilled;
  } cases[] = {
      {"no parenthesis: id 0", {kPoleLayer}, kPoleLayer, true},
      {"a pole still near", {L"别的(99)", Label(plain)}, Label(plain), false},
      {"a line name with parentheses", {L"别的(99)", Label(north)}, Label(north), false},
      {"a pole gone away", {Label(far)}, Label(far), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(view->GetFaultStore().Init(kPoleLayer, DefectWork::Inspection));
    frame->GetCmdBands().FillCombo(c.entries, c.shown);
    FireTimer(CKel_MapperView::kTimerInspection);
    ASSERT_EQ(view->GetNearbyFeatures().size(), 2u);
    if (!c.refilled) {
      EXPECT_EQ(ComboTexts(), c.entries);
      EXPECT_EQ(ComboText(), c.shown);
      EXPECT_EQ(CurrentPole(), 0);
      continue;
    }
    std::vector<std::wstring> labels;
    for (const auto& pole : view->GetNearbyFeatures()) labels.push_back(Label(pole->GetId()));
    EXPECT_EQ(ComboTexts(), labels);
    EXPECT_EQ(ComboText(), labels[0]);
    EXPECT_EQ(CurrentPole(), int(view->GetNearbyFeatures()[0]->GetId()));
  }

  // Opening the list refills it and keeps the pole shown; a pick makes
  // that pole current.
  frame->GetCmdBands().FillCombo({Label(plain)}, Label(plain));
  Combo()->showPopup();
  Combo()->hidePopup();
  EXPECT_EQ(ComboTexts().size(), 2u);
  EXPECT_EQ(ComboText(), Label(plain));
  Pick(Label(north));
  EXPECT_EQ(CurrentPole(), int(north));
}

// A repair task opened after an inspection task offers its own poles
// only: the list of the project before goes with it, also before the first
// tick, and repair work refills it as inspection work does.
TEST_F(WorkButtons, TheNearbyListBelongsToTheOpenProjectInInspectionAndRepairWork) {
  const Gis_PointXYZ fix = StartInspection();
  AddPole({fix.x + 3, fix.y, 0}, {L"巡检线", L"", L"", L"", L"1"});
  FireTimer(CKel_MapperView::kTimerInspection);
  ASSERT_EQ(ComboTexts().size(), 1u);

  ReopenProject(CKel_MapperView::kRepairTask);
  ShowAround(fix, 240);
  EXPECT_TRUE(view->GetNearbyFeatures().empty());
  Combo()->showPopup();
  Combo()->hidePopup();
  EXPECT_TRUE(ComboTexts().empty());

  // The defect table a repair task brings.
  Geo_string projects;
  Workspace().GetProjectsFolder(projects);
  const ombrix_test::ProgramRun table = ombrix_test::RunProgram(
      {"sqlite3", (fs::path(projects.toWString()) / "P1" / "P1-Fault.db").string(),
       "create table \"杆塔\"(faultID INTEGER PRIMARY KEY AUTOINCREMENT, featureID int,"
       " faultInfo text, repairResult text, picture_name text)"});
  ASSERT_EQ(table.status, 0) << table.errors;
  view->OpenFaultStore(CKel_MapperView::kRepairTask);
  ASSERT_TRUE(view->GetFaultStore().IsOpen());
  AddPole({fix.x + 40, fix.y, 0}, {L"抢修线", L"", L"", L"", L"8"});
  const uint32_t near = AddPole({fix.x - 3, fix.y, 0}, {L"抢修线", L"", L"", L"", L"9"});
  QAction* workButton = frame->GetCmdBands().GetCommandBar(0)->GetButton(ID_WORK_BUTTON);
  workButton->setEnabled(false);
  FireTimer(CKel_MapperView::kTimerInspection);
  EXPECT_EQ(ComboTexts(), std::vector<std::wstring>{Label(near)});
  EXPECT_EQ(CurrentPole(), int(near));
  EXPECT_TRUE(workButton->isEnabled());
}

// A pole of the sample task reads whole in the box, in two lines, on both
// screens. Pictures of the frame with it in the combo box and of its open
// list go to OMBRIX_UI_PICTURES.
TEST_F(WorkButtons, ANearbyPoleShowsInTheComboOnBothScreens) {
  for (const QSize screen : {QSize(480, 640), QSize(240, 320)}) {
    SCOPED_TRACE(screen.width());
    const Gis_PointXYZ fix = StartInspection(screen);
    const uint32_t pole = AddPole({fix.x + 3, fix.y, 0}, {L"10kV城关线", L"", L"", L"", L"101"});
    AddPole({fix.x - 3, fix.y, 0}, {L"35kV南郊线", L"", L"", L"", L"12"});
    FireTimer(CKel_MapperView::kTimerInspection);
    ASSERT_EQ(ComboTexts().size(), 2u);
    const std::vector<std::wstring> lines = frame->GetCmdBands().GetComboLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0] + lines[1], ComboText());
    const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());
    SaveUiPicture(frame->grab().toImage(), "nearby-combo-" + size);
    Combo()->showPopup();
    SaveUiPicture(Combo()->view()->window()->grab().toImage(), "nearby-combo-list-" + size);
    Combo()->hidePopup();
    const std::vector<std::wstring> labels = ComboTexts();
    EXPECT_NE(std::find(labels.begin(), labels.end(), Label(pole)), labels.end());
    Stop();
  }
}

// A label too long for the box shows in two lines, its line above the pole
// with its id; a line too long even for its own line loses its middle, and
// so does a label too long for the screen in the list, so the id that
// tells two poles of one line apart stays in sight. What the combo hands
// on (to the defect store, to the server) stays whole.
TEST_F(WorkButtons, ALongPoleLabelKeepsItsIdInSightOnBothScreens) {
  for (const QSize screen : {QSize(480, 640), QSize(240, 320)}) {
    SCOPED_TRACE(screen.width());
    const Gis_PointXYZ fix = StartInspection(screen);
    const uint32_t pole =
        AddPole({fix.x + 3, fix.y, 0}, {L"10kV(北)城关至南郊联络线", L"", L"", L"", L"107"});
    FireTimer(CKel_MapperView::kTimerInspection);
    const QString whole = QString::fromStdWString(Label(pole));
    ASSERT_EQ(ComboText(), whole.toStdWString());
    EXPECT_EQ(CurrentPole(), int(pole));

    const std::vector<std::wstring> lines = frame->GetCmdBands().GetComboLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], QString("107号杆塔(%1)").arg(pole).toStdWString());
    EXPECT_TRUE(lines[0].starts_with(L"10k") && lines[0].ends_with(L"联络线:") &&
                lines[0].find(L'…') != std::wstring::npos)
        << QString::fromStdWString(lines[0]).toStdString();

    // The list fits the screen and shortens its entries the same way.
    Combo()->showPopup();
    EXPECT_LE(Combo()->view()->window()->width(), frame->width());
    EXPECT_EQ(Combo()->view()->textElideMode(), Qt::ElideMiddle);
    Combo()->hidePopup();
    Stop();
  }
}

TEST_F(WorkButtons, TheWorkButtonOpensTheCurrentPolesDefectListAfterZoomingToIt) {
  const Gis_PointXYZ fix = StartInspection();
  const Gis_PointXYZ at{fix.x + 60, fix.y - 40, 0};
  const uint32_t pole = AddPole(at, {L"10kV", L"", L"", L"", L"7"});

  // No current pole: nothing.
  view->OnCommand(ID_WORK_BUTTON);
  EXPECT_TRUE(RunDialogIds().empty());
  EXPECT_NEAR(MapCentre().x, fix.x, 1e-6);

  ASSERT_TRUE(view->GetFaultStore().SelectListedFeature(Label(pole)));
  ShowAround(fix, 240);
  bool shown = false;
  ScriptDialog(CDlgFaultInfo::IDD, [&](CDialog& dialog) {
    auto& list = static_cast<CDlgFaultInfo&>(dialog);
    EXPECT_EQ(list.GetLayerName(), kPoleLayer);
    EXPECT_EQ(list.GetFeatureId(), int32_t(pole));
    // Editable: defects can be added.
    EXPECT_TRUE(dialog.GetDlgItem(CDlgFaultInfo::IDC_ADD)->isEnabled());
    EXPECT_NEAR(MapCentre().x, at.x, 1e-6);
    EXPECT_NEAR(MapCentre().y, at.y, 1e-6);
    shown = true;
    dialog.EndDialog(IDCANCEL);
  });
  view->OnCommand(ID_WORK_BUTTON);
  EXPECT_TRUE(shown);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{CDlgFaultInfo::IDD});
}

// Meter work on the simulated reader library in the program folder, its
// tags in the scenario file, the program online at the simulator.
class MeterWork : public WorkButtons {
 protected:
  void SetUp() override {
    WorkButtons::SetUp();
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    setenv("OMBRIX_RFID_SIM", Path("rfid.txt").c_str(), 1);
    fs::copy_file(RFID_LIBRARY_PATH, Path("libJuno3ERFID.so"));
  }
  void TearDown() override {
    WorkButtons::TearDown();
    unsetenv("OMBRIX_RFID_SIM");
    unsetenv("XDG_CONFIG_HOME");
  }
  void StartMeterWork(const std::string& tags) {
    std::ofstream(Path("rfid.txt")) << tags;
    WriteWorkingMode(1);
    StartView();
    frame->SetServerAddress(L"127.0.0.1", server.port());
    CMapComm& link = frame->GetServerLink();
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
    link.setLog(true);
    link.setIdFrom(0x0102);
    OpenProject(CKel_MapperView::kMeterTask);
    ClearPlayedSounds();
  }
  // The customer number the meter dialog opened with.
  std::wstring RunWorkButton() {
    std::wstring customer = L"(not opened)";
    ScriptDialog(CDlgTabMeter::IDD, [&](CDialog& dialog) {
      const CDlgFillMeter* page = static_cast<CDlgTabMeter&>(dialog).GetFillPage();
      customer = static_cast<QLineEdit*>(page->GetDlgItem(CDlgFillMeter::IDC_CUSTOMER))
                     ->text()
                     .toStdWString();
    });
    view->OnCommand(ID_WORK_BUTTON);
    return customer;
  }
  std::vector<std::string> Queries() {
    std::vector<std::string> queries;
    for (const std::string& line : server.framesIn())
      if (ombrix_test::JsonField(line, "type") == "37") queries.push_back(line);
    return queries;
  }

  DataServer server;
};

TEST_F(MeterWork, TheCustomerOnATagIsAskedOfTheServerAndOpensTheMeterDialog) {
  // "0012" in the first data block of a MIFARE card.
  StartMeterWork("tag 14443A 1A2B3C4D\nblock 1 30303132000000000000000000000000\n");
  ASSERT_TRUE(view->GetRfidReader().IsLoaded());
  EXPECT_EQ(RunWorkButton(), L"0012");
  EXPECT_EQ(PlayedSounds(), std::vector<int>{354});
  EXPECT_TRUE(Messages().empty());
  ASSERT_TRUE(program_test::Eventually([&] {
    FireTimerForTest(frame->GetSafeHwnd(), CMainFrame::kTimerServer);
    return !Queries().empty();
  }));
  ASSERT_EQ(Queries().size(), 1u);
  EXPECT_EQ(ombrix_test::JsonField(Queries()[0], "gid"), "0012");
}

TEST_F(MeterWork, WithoutATagTheMeterDialogOpensWithNoCustomer) {
  StartMeterWork("");
  EXPECT_EQ(RunWorkButton(), L"");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"用户编号获取失败！"});
  EXPECT_TRUE(PlayedSounds().empty());
  EXPECT_EQ(frame->GetServerLink().sendBuf.used, 0);
}

}  // namespace
}  // namespace view_test

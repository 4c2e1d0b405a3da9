// The view's commands and project work: the launcher and what its end
// codes lead to, opening projects, the texts the view makes for others,
// zooming and centring, and the buttons the idle handler refreshes.

#include <QPushButton>
#include <fstream>
#include <functional>
#include <iterator>

#include "frame/true_color_command_bar.h"
#include "frame_test_access.h"
#include "resources/resource_ids.h"
#include "ui/ce_button_st.h"
#include "ui/dialog_registry.h"
#include "ui/popup_menu.h"
#include "ui_pictures.h"
#include "view_fixture.h"
#include "wait_until.h"

namespace view_test {
namespace {

class ViewCommands : public ViewTest {
 protected:
  Geo_string EditLayerName() {
    CWorkspaceMgr::Layer layer;
    return Workspace().GetEditLayer(layer) ? Geo_string(layer->GetName()) : Geo_string();
  }
  Gis_PointXYZ VisibleCentre() {
    double xy[2] = {};
    view->GetDisplayTrans()->GetCenter(xy);
    return {xy[0], xy[1], 0};
  }
  void TearDown() override {
    RegisterDialog(IDD_MAIN, nullptr);
    ViewTest::TearDown();
  }
};

TEST_F(ViewCommands, TheLauncherRefusesWhileCollectionIsBusy) {
  StartView();
  Collect().SetCollecting(true);
  view->OnCommand(ID_VIEW_LAUNCHER);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"请先暂停采集！");
  EXPECT_TRUE(RunDialogIds().empty());
}

// Rows: the launcher's end code in a kind of work, and what follows it.
TEST_F(ViewCommands, TheLaunchersEndCodeDecidesWhatFollows) {
  const struct {
    int taskType;
    int code;
    std::vector<UINT> dialogs;
    bool layersListed;  // the combo box lists the work layers again
    bool endsMeasuring;
  } cases[] = {
      {1, 0, {IDD_MAIN, IDD_WORK_INIT}, false, false},
      {1, 7, {IDD_MAIN, IDD_LOGIN}, false, false},
      {1, 9, {IDD_MAIN}, true, true},
      {2, 9, {IDD_MAIN}, false, true},
      {2, 5, {IDD_MAIN}, false, false},
  };
  StartView();
  RegisterDialogDouble(IDD_MAIN);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.taskType) + "/" + std::to_string(c.code));
    if (Workspace().IsProjectClosed()) OpenProject(CKel_MapperView::kInspectionTask);
    // The task type is the project's: reopen it as the row's.
    if (Workspace().GetTaskType() != c.taskType) {
      Workspace().CloseProject();
      Geo_string projects;
      Workspace().GetProjectsFolder(projects);
      fs::remove_all(fs::path(projects.toWString()) / "P1");
      OpenProject(c.taskType);
    }
    const Geo_string editLayer = EditLayerName();
    ClearDialogScripts();
    view->GetMeasureTool().Clear();
    view->OnCommand(ID_MEASURE_AREA);
    frame->GetCmdBands().FillCombo({L"旧"}, L"旧");
    ScriptDialogResult(IDD_MAIN, c.code);
    view->OnCommand(ID_VIEW_LAUNCHER);
    EXPECT_EQ(RunDialogIds(), c.dialogs);
    EXPECT_EQ(ComboTexts(), c.layersListed ? std::vector<std::wstring>{kPoleLayer}
                                           : std::vector<std::wstring>{L"旧"});
    EXPECT_EQ(view->GetMeasureTool().IsActive(), !c.endsMeasuring);
    EXPECT_EQ(EditLayerName(), editLayer);
  }
}

TEST_F(ViewCommands, InInspectionWorkTheFirstWorkLayerThatIsNoOverlayBecomesTheEditLayer) {
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask, {L"RenderInplace", L"RenderFault"});
  std::vector<Geo_string> names;
  ASSERT_TRUE(Workspace().GetWorkLayerNames(names));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(EditLayerName(), Geo_string(kPoleLayer));
  EXPECT_EQ(view->GetFaultStore().GetLayerName(), kPoleLayer);
}

// A task lists its layers in any order: the one it marks editable is the
// inspected layer, the first work layer that is no overlay only when it
// marks none (or an overlay). The defect store and the nearby poles follow.
TEST_F(ViewCommands, InInspectionWorkTheLayerTheProjectMarksEditableIsInspected) {
  const struct {
    const char* name;
    std::vector<const wchar_t*> above;  // work layers listed above 杆塔, top first
    const wchar_t* marked;              // null: none
    const wchar_t* inspected;
  } cases[] = {
      {"the poles marked, parcels on top", {L"地块"}, kPoleLayer, kPoleLayer},
      {"none marked", {L"地块"}, nullptr, L"地块"},
      {"none marked, an overlay on top", {L"RenderInplace", L"地块"}, nullptr, L"地块"},
      {"an overlay marked", {L"RenderFault"}, L"RenderFault", kPoleLayer},
  };
  StartView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReopenProject(CKel_MapperView::kInspectionTask, c.above);
    // The stored marks, as a task brings them.
    Workspace().CloseProject();
    Geo_string projects;
    Workspace().GetProjectsFolder(projects);
    const fs::path settings = fs::path(projects.toWString()) / "P1" / "P1.xml";
    std::string xml;
    {
      std::ifstream in(settings, std::ios::binary);
      xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (std::size_t at; (at = xml.find("LayerEdit=\"1\"")) != std::string::npos;)
      xml.replace(at, 13, "LayerEdit=\"0\"");
    if (c.marked) {
      const std::string name = "LayerName=\"" + Geo_string(c.marked).toMultiByte() + "\"";
      const std::size_t at = xml.find("LayerEdit=\"0\"", xml.find(name));
      ASSERT_NE(at, std::string::npos);
      xml.replace(at, 13, "LayerEdit=\"1\"");
    }
    std::ofstream(settings, std::ios::binary) << xml;
    std::vector<Geo_string> errors;
    ASSERT_TRUE(view->OpenProject(L"P1", errors));

    EXPECT_EQ(EditLayerName(), Geo_string(c.inspected));
    EXPECT_EQ(view->GetFaultStore().GetLayerName(), c.inspected);
    SetFix(1);
    const uint32_t pole = AddPoint(c.inspected, FixPosition());
    FireTimer(CKel_MapperView::kTimerInspection);
    ASSERT_EQ(view->GetNearbyFeatures().size(), 1u);
    EXPECT_EQ(view->GetNearbyFeatures()[0]->GetId(), pole);
  }
}

TEST_F(ViewCommands, AnEmptyProjectNameChangesNothing) {
  StartView();
  std::vector<Geo_string> errors;
  EXPECT_FALSE(view->OpenProject(L"", errors));
  EXPECT_TRUE(Workspace().IsProjectClosed());
  EXPECT_TRUE(view->GetTrackRecorder().GetPath().empty());
  EXPECT_FALSE(view->OpenProject(L"没有的工程", errors));
  EXPECT_TRUE(Workspace().IsProjectClosed());
}

TEST_F(ViewCommands, TheTowerLabelJoinsValuesZeroAndFourWithTheId) {
  StartView();
  OpenProject(1, {L"备注层"});
  SetFix(1);
  const Gis_PointXYZ at = FixPosition();
  const uint32_t id = AddPole(at, {L"10kV甲线", L"b", L"c", L"d", L"12"});
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
  const auto feature = [&](uint32_t featureId) {
    return TakeOut<ITF_VectorFeature>(
        [&](ITF_VectorFeature** out) { agent->GetFeature(int(featureId), out); });
  };
  EXPECT_EQ(CKel_MapperView::FormatTowerLabel(feature(id).get()),
            L"10kV甲线:12号杆塔(" + std::to_wstring(id) + L")");
  // A feature of fewer than five values: the missing parts are empty.
  const uint32_t shortId = AddPoint(L"备注层", at, {L"甲"});
  ASSERT_TRUE(Workspace().AttachLayerByName(L"备注层", agent));
  EXPECT_EQ(CKel_MapperView::FormatTowerLabel(feature(shortId).get()),
            L"甲:号杆塔(" + std::to_wstring(shortId) + L")");
  EXPECT_EQ(CKel_MapperView::FormatTowerLabel(nullptr), L"");
}

TEST_F(ViewCommands, DateTimesPadEveryPartAfterTheYear) {
  const struct {
    int values[6];
    const wchar_t* text;
  } cases[] = {
      {{2024, 3, 5, 7, 8, 9}, L"2024-03-05/07:08:09"},
      {{2024, 12, 31, 23, 59, 10}, L"2024-12-31/23:59:10"},
      {{999, 10, 1, 0, 0, 0}, L"999-10-01/00:00:00"},
  };
  for (const auto& c : cases) {
    const int* v = c.values;
    EXPECT_EQ(CKel_MapperView::FormatDateTime(v[0], v[1], v[2], v[3], v[4], v[5]),
              Geo_string(c.text));
  }
}

TEST_F(ViewCommands, ZoomingToAFeatureAndTheGpsButtonCentreTheMap) {
  StartView();
  OpenProject();
  SetFix(1);
  const Gis_PointXYZ fix = FixPosition();
  const uint32_t id = AddPole({fix.x + 300, fix.y - 200, 0});
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
  const auto pole =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(int(id), out); });
  const Gis_PointXYZ before = VisibleCentre();
  view->ZoomToGeometry(nullptr);
  EXPECT_EQ(VisibleCentre().x, before.x);
  view->ZoomToGeometry(pole.get());
  EXPECT_NEAR(VisibleCentre().x, fix.x + 300, 1e-6);
  EXPECT_NEAR(VisibleCentre().y, fix.y - 200, 1e-6);

  // The GPS button centres on the last position a tick took, also when it
  // is on screen.
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  SignalGga();
  FireTimer(CKel_MapperView::kTimerGnss);
  view->GetGpsButton()->click();
  EXPECT_NEAR(VisibleCentre().x, fix.x, 1e-6);
  EXPECT_NEAR(VisibleCentre().y, fix.y, 1e-6);
  // Without a fix it does nothing.
  view->ZoomToGeometry(pole.get());
  SetFix(0);
  view->GetGpsButton()->click();
  EXPECT_NEAR(VisibleCentre().x, fix.x + 300, 1e-6);
}

// Rows: collection state and receiver; the buttons' states after idling.
TEST_F(ViewCommands, TheIdleUpdatesFollowTheCollectionState) {
  const struct {
    const char* name;
    bool collecting;
    bool inserting;
    bool gnssOpen;
    bool modeEnabled, collectEnabled, comboEnabled, insertShown, insertEnabled;
  } cases[] = {
      {"idle, receiver open", false, false, true, true, true, true, true, true},
      {"idle, receiver closed", false, false, false, true, false, true, true, false},
      {"collecting", true, false, true, false, true, false, false, true},
      {"inserting", false, true, true, false, false, false, true, false},
  };
  StartView();
  OpenProject(1, {L"线"}, 3);
  ASSERT_TRUE(Workspace().SetEditLayerByName(L"线"));
  CCmdBandHelper& bands = frame->GetCmdBands();
  const auto enabled = [&](UINT command) {
    return bands.GetCommandBar(0)->GetButton(command)->isEnabled();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Collect().SetCollecting(c.collecting);
    Collect().SetInserting(c.inserting);
    MainFrameTestAccess::SetGnssOpen(*frame, c.gnssOpen);
    for (ViewButton button : kIdleButtons) view->UpdateButton(button);
    EXPECT_EQ(enabled(ID_WORK_COLLECT_MODE), c.modeEnabled);
    EXPECT_EQ(enabled(ID_WORK_GPS_COLLECT), c.collectEnabled);
    EXPECT_EQ(view->GetInsertPointButton()->isVisibleTo(view), c.insertShown);
    EXPECT_EQ(view->GetInsertPointButton()->isEnabled(), c.insertEnabled);
    EXPECT_TRUE(bands.GetCommandBar(2)->GetButton(ID_TOOL_PICK_COORDINATE)->isEnabled());
  }
}

// Rows: the command, the navigation mode, the frame's bars; the popup's
// items, the command chosen in it, which the view runs (33016 opens the
// waypoint manager), and the navigation mode after.
TEST_F(ViewCommands, PopupsOpenAtTheViewsCornerAndRunTheChosenCommand) {
  const struct {
    UINT command;
    int naviMode;
    bool editBar;
    std::vector<PopupItem> items;
    UINT choice;
    int naviModeAfter;
  } cases[] = {
      {ID_VIEW_NAVI_POPUP,
       0,
       false,
       {{ID_NAVI_MAP_TARGET, L"地图刺点", false},
        {ID_NAVI_WAYPOINTS, L"航点导航", false},
        {ID_NAVI_OBJECT, L"对象导航", false}},
       ID_NAVI_WAYPOINTS,
       0},
      {ID_VIEW_NAVI_POPUP,
       1,
       false,
       {{ID_NAVI_COMPASS, L"罗经", false}, {ID_NAVI_END, L"结束导航", false}},
       ID_NAVI_END,
       0},
      {ID_VIEW_TOOL_BAR_POPUP,
       0,
       true,
       {{ID_VIEW_EDIT_TOOL_BAR, L"编辑工具栏", true}, {ID_VIEW_COORD_BAR, L"显示坐标", false}},
       0,
       0},
  };
  StartView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ClearPopupScript();
    view->GetNaviPointDb().SetNaviMode(c.naviMode);
    view->GetNaviPointDb().SetNavigating(c.naviMode == 1);
    if (frame->IsEditToolBarShown() != c.editBar) frame->ToggleEditToolBar();
    ClearDialogScripts();
    ScriptPopupChoice(c.choice);
    view->OnCommand(c.command);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].items, c.items);
    const QPoint corner = view->mapToGlobal(QPoint(view->width(), view->height()));
    const QRect shown = ShownPopups()[0].geometry;
    EXPECT_EQ(shown.topLeft() + QPoint(shown.width(), shown.height()), corner);
    EXPECT_EQ(RunDialogIds(), c.choice == ID_NAVI_WAYPOINTS
                                  ? std::vector<UINT>{IDD_NAVI_POINT_MANAGE}
                                  : std::vector<UINT>{});
    EXPECT_EQ(view->GetNaviPointDb().GetNaviMode(), c.naviModeAfter);
  }
  ClearPopupScript();
}

TEST_F(ViewCommands, TheCollectionModeButtonOffersTheModesInCollectionWorkOnly) {
  StartView();
  OpenProject(1);
  Collect().SetMode(CCollectStatus::kCollectManual);
  ScriptPopupChoice(ID_COLLECT_GPS);
  view->OnCommand(ID_WORK_COLLECT_MODE);
  ASSERT_EQ(ShownPopups().size(), 1u);
  EXPECT_EQ(ShownPopups()[0].items,
            (std::vector<PopupItem>{{ID_COLLECT_GPS, L"GPS采集", false},
                                    {ID_COLLECT_MANUAL, L"手动采集", false}}));
  EXPECT_EQ(Collect().GetMode(), CCollectStatus::kCollectGnss);
  EXPECT_TRUE(RunDialogIds().empty());
  ClearPopupScript();
  // In other work the inspection statistics run instead.
  Workspace().CloseProject();
  Geo_string projects;
  Workspace().GetProjectsFolder(projects);
  fs::remove_all(fs::path(projects.toWString()) / "P1");
  OpenProject(CKel_MapperView::kInspectionTask);
  RegisterDialogDouble(IDD_INSP_STAT);
  view->OnCommand(ID_WORK_COLLECT_MODE);
  EXPECT_TRUE(ShownPopups().empty());
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{IDD_INSP_STAT});
}

// Rows: the mode chosen before the popup opens, and the checks it shows.
TEST_F(ViewCommands, TheCollectionModePopupChecksTheCurrentMode) {
  StartView();
  OpenProject(1);
  const struct {
    UINT chosen;
    bool gps, manual;
  } cases[] = {
      {ID_COLLECT_GPS, true, false},
      {ID_COLLECT_MANUAL, false, true},  // manual, with the stylus tool of the edit layer's kind
      {ID_COLLECT_GPS, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    view->OnCommand(c.chosen);
    ClearPopupScript();
    view->OnCommand(ID_WORK_COLLECT_MODE);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].items,
              (std::vector<PopupItem>{{ID_COLLECT_GPS, L"GPS采集", c.gps},
                                      {ID_COLLECT_MANUAL, L"手动采集", c.manual}}));
  }
  ClearPopupScript();
}

TEST_F(ViewCommands, TheEditBandCommandsFlipTheFramesEditingBand) {
  StartView();
  for (const UINT command : {ID_VIEW_TOGGLE_EDIT_BAND, ID_VIEW_EDIT_BAND_BUTTON,
                             ID_VIEW_TOGGLE_EDIT_BAND, ID_VIEW_EDIT_BAND_BUTTON}) {
    SCOPED_TRACE(command);
    const bool shown = frame->IsEditBandShown();
    view->OnCommand(command);
    EXPECT_EQ(frame->IsEditBandShown(), !shown);
    EXPECT_EQ(frame->GetCmdBands().GetCommandBar(CCmdBandHelper::kEditBand)->isVisibleTo(frame),
              !shown);
  }
}

// Rows: a command in a kind of work and the dialog it runs by template.
TEST_F(ViewCommands, DialogCommandsRunTheirDialogsByTemplate) {
  const struct {
    UINT command;
    int taskType;
    UINT dialog;
  } cases[] = {
      {ID_WORK_GPS_COLLECT, 2, IDD_TASK_SCHEDULE},
      {ID_TASK_COMPLETION, 2, IDD_TASK_COMP_INFO},
      {ID_BAND_STATUS_TEXT, 2, IDD_SAT_STATUS},
      {ID_VIEW_ONLINE_STATUS, 2, IDD_LOGIN},
  };
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  for (UINT dialog : {IDD_TASK_SCHEDULE, IDD_TASK_COMP_INFO}) RegisterDialogDouble(dialog);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ClearDialogScripts();
    view->OnCommand(c.command);
    EXPECT_EQ(RunDialogIds(), std::vector<UINT>{c.dialog});
  }
  // In collection work 50016 is collection's own: without a fix it says so.
  Workspace().CloseProject();
  ClearDialogScripts();
  ClearMessageBoxScript();
  SetFix(0);
  view->OnCommand(ID_WORK_GPS_COLLECT);
  EXPECT_TRUE(RunDialogIds().empty());
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"采集失败，GPS未定位！");
}

// In the network working mode the online-status button sits on the first
// bar shown along the frame's bottom and keeps its size.
TEST_F(ViewCommands, TheOnlineButtonSitsOnTheFirstBarShown) {
  WriteWorkingMode(1);
  StartView();
  CCeButtonST* button = view->GetOnlineButton();
  const QSize size = button->size();
  const auto barTop = [&](QWidget* bar) {
    return view->mapFromGlobal(bar->mapToGlobal(QPoint())).y();
  };
  frame->ToggleCoordBar();
  EXPECT_EQ(button->geometry().bottom(), barTop(frame->GetGpsStatusBar()) - 1);
  frame->ToggleCoordBar();
  EXPECT_EQ(button->geometry().bottom(), barTop(frame->GetCommandBar()) - 1);
  EXPECT_EQ(button->size(), size);
  EXPECT_EQ(button->x(), 0);
}

// On both screens the online-status button shows the link's state: a
// green picture online, a red one offline, never a blank square.
TEST_F(ViewCommands, TheOnlineButtonShowsTheLinkState) {
  WriteWorkingMode(1);
  for (const QSize screen : {QSize(480, 640), QSize(240, 320)}) {
    SCOPED_TRACE(screen.width());
    StartView(screen);
    CCeButtonST* button = view->GetOnlineButton();
    for (const bool online : {true, false}) {
      view->ShowOnlineState(online);
      const QImage picture = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
      SaveUiPicture(frame->grab().toImage(), QStringLiteral("online_button_%1_%2")
                                                 .arg(online ? "online" : "offline")
                                                 .arg(screen.width()));
      int green = 0, red = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          const QRgb pixel = picture.pixel(x, y);
          if (qGreen(pixel) > qRed(pixel) + 60) ++green;
          if (qRed(pixel) > qGreen(pixel) + 60) ++red;
        }
      const int side = picture.width();
      EXPECT_GT(online ? green : red, side * side / 20) << online;
      EXPECT_EQ(online ? red : green, 0) << online;
    }
    app.reset();
    CGlobalData::DestroyInstance();
  }
}

// A bar appearing under the map (coordinates, measures) or a tool bar above
// it leaves every map point on the window pixel it was on: a tap aimed at
// the map before the bar showed still lands on the same place.
class MapPlace : public ViewCommands, public ::testing::WithParamInterface<QSize> {};

TEST_P(MapPlace, StaysWhenABarAppears) {
  StartInProject(GetParam());
  const Gis_PointXYZ point = MapAt(view->width() / 3, view->height() / 3);
  const auto onWindow = [&] {
    const POINT at = Device(point);
    return view->mapTo(frame, QPoint(at.x, at.y));
  };
  const QPoint before = onWindow();
  const struct {
    const char* bar;
    std::function<void()> show;
  } cases[] = {
      {"coordinate bar", [&] { frame->ToggleCoordBar(); }},
      {"measure bar", [&] { frame->ShowMeasureBar(L"周长：12.00 m"); }},
      {"edit tool bar", [&] { frame->ToggleEditToolBar(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bar);
    const QRect shown = view->geometry();
    c.show();
    ASSERT_TRUE(ombrix_test::WaitUntil(
        [&] {
          QCoreApplication::processEvents();
          return view->geometry() != shown;
        },
        std::chrono::seconds(10)));
    // The frame may lay its bars out in more than one pass under load: the
    // place is what the view shows once they are done.
    EXPECT_TRUE(ombrix_test::WaitUntil(
        [&] {
          QCoreApplication::processEvents();
          return onWindow() == before;
        },
        std::chrono::seconds(10)))
        << onWindow().x() << "," << onWindow().y() << " for " << before.x() << "," << before.y();
  }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, MapPlace,
                         ::testing::Values(QSize(480, 640), QSize(240, 320)));

}  // namespace
}  // namespace view_test

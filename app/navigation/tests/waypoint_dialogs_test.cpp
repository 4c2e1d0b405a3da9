// The waypoint manager and editor over the view's real store (a SQLite file
// in the temporary program folder, read back with the sqlite3 tool):
// entry and its refusals, the degrees-minutes-seconds form, the plane of a
// Beijing 1954 project, the file import, choosing a target, starting and
// ending navigation with the tile server stand-in, the map pick, deleting
// and clearing.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <fstream>

#include "dialog_pictures.h"
#include "geo_mercator.h"
#include "navigation/dlg_edit_nav_point.h"
#include "navigation/dlg_navi_point_manage.h"
#include "resources/resource_ids.h"
#include "tile_server.h"
#include "ui/ce_button_st.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl_cl.h"
#include "ui/screen_metrics.h"
#include "ui/soft_input_panel.h"
#include "view_fixture.h"
#include "workspace/web_layer.h"

namespace view_test {
namespace {

using Manager = CDlgNaviPointManage;
using Editor = CDlgEditNavPoint;

template <typename Widget>
Widget* Item(CDialog& dialog, int id) {
  Widget* item = dynamic_cast<Widget*>(dialog.GetDlgItem(id));
  EXPECT_TRUE(item) << id;
  return item;
}
QString Text(CDialog& dialog, int id) {
  if (auto* edit = dynamic_cast<QLineEdit*>(dialog.GetDlgItem(id))) return edit->text();
  return Item<QLabel>(dialog, id)->text();
}
void Type(CDialog& dialog, int id, const QString& text) {
  Item<QLineEdit>(dialog, id)->setText(text);
}
CListCtrlCl& List(CDialog& manager) {
  return *Item<CListCtrlCl>(manager, Manager::IDC_LIST_WAYPOINTS);
}
void Select(CDialog& manager, int row) { List(manager).SelectRow(row); }
// The editor's entry, then OK.
void Enter(CDialog& editor, const QString& name, const QString& x, const QString& y) {
  Type(editor, Editor::IDC_EDIT_NAME, name);
  Type(editor, Editor::IDC_EDIT_X, x);
  Type(editor, Editor::IDC_EDIT_Y, y);
  editor.OnCommand(IDOK);
}
std::vector<std::wstring> Texts() {
  std::vector<std::wstring> texts;
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
  return texts;
}

class WaypointDialogs : public OfflineViewTest {
 protected:
  void OpenBeijing() { OpenIn(L"B1", {workspace_test::kBeijing117, workspace_test::kShifted, 0}); }
  void OpenUnprojected() { OpenIn(L"G1", {kGeographic, workspace_test::kNoShift, 0}); }
  CNaviPointDB& Store() { return view->GetNaviPointDb(); }
  // The sqlite3 tool's answer on the store's file, in UTF-8: the store
  // keeps names in the code page.
  std::string Sql(const std::string& query) {
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
        {"/usr/bin/sqlite3", (fs::path(folder.path()) / "naviPoints.npt").string(), query});
    EXPECT_EQ(run.status, 0) << run.errors;
    return Geo_ToUTF8(Geo_string(run.output));
  }
  std::string Count() { return Sql("SELECT count(*) FROM NaviPointsTable;"); }
  // A manager run with `driver`; its result.
  int RunManager(DialogDriver driver) {
    ScriptDialog(Manager::IDD, std::move(driver));
    Manager manager(view, view);
    return manager.DoModal();
  }
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = (fs::path(folder.path()) / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// A new waypoint is proposed the next number's name; each refusal keeps
// the editor open and stores nothing; a stored one refills the list.
TEST_F(WaypointDialogs, TheEditorStoresAWaypointOrSaysWhyNot) {
  StartView();
  OpenBeijing();
  ScriptDialog(Editor::IDD, [](CDialog& editor) {
    EXPECT_EQ(Text(editor, Editor::IDC_EDIT_NAME), QStringLiteral("航点_1"));
    EXPECT_TRUE(SipIsShown());
    EXPECT_TRUE(Item<QRadioButton>(editor, Editor::IDC_RADIO_WGS84)->isChecked());
    Enter(editor, QStringLiteral("仓库"), "116.39123456789", "39.9076543");
  });
  RunManager([](CDialog& manager) {
    manager.OnCommand(Manager::IDC_BUTTON_ADD);
    ASSERT_EQ(List(manager).GetItemCount(), 1);
    EXPECT_EQ(List(manager).GetItemText(0, 1), L"116.3912346");
    EXPECT_EQ(List(manager).GetItemText(0, 2), L"39.9076543");
  });
  EXPECT_FALSE(SipIsShown());
  EXPECT_EQ(Sql("SELECT PointName, x, y, ID FROM NaviPointsTable;"),
            "仓库|116.391234568|39.9076543|1\n");

  const struct {
    const char* name;
    const char* x;
    const char* y;
    const wchar_t* message;
  } refused[] = {
      {"仓库", "116.5", "39.5", L"航点重名！"},    {"", "116.5", "39.5", L"请输入航点名称！"},
      {"P2", "abc", "39.5", L"坐标输入有误！"},    {"P2", "116.5", "95", L"坐标输入有误！"},
      {"P2", "-180.5", "39.5", L"坐标输入有误！"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    ClearMessageBoxScript();
    ScriptDialog(Editor::IDD, [&](CDialog& editor) {
      EXPECT_EQ(Text(editor, Editor::IDC_EDIT_NAME), QStringLiteral("航点_2"));
      Enter(editor, QString::fromUtf8(c.name), c.x, c.y);
      EXPECT_TRUE(editor.isVisible());
    });
    RunManager([](CDialog& manager) { manager.OnCommand(Manager::IDC_BUTTON_ADD); });
    EXPECT_EQ(Texts(), std::vector<std::wstring>{c.message});
    EXPECT_EQ(Count(), "1\n");
  }

  // Renaming onto another's name is refused; the editor closes.
  ASSERT_EQ(Store().InsertPoint(L"P2", 116.5, 39.5), CNaviPointDB::kInserted);
  ClearMessageBoxScript();
  ScriptDialog(Editor::IDD, [](CDialog& editor) {
    EXPECT_EQ(Text(editor, Editor::IDC_EDIT_NAME), QStringLiteral("P2"));
    EXPECT_FALSE(Item<QWidget>(editor, Editor::IDC_BUTTON_MAP_PICK)->isVisible());
    Enter(editor, QStringLiteral("仓库"), "116.6", "39.6");
    EXPECT_FALSE(editor.isVisible());
  });
  RunManager([](CDialog& manager) {
    Select(manager, 1);
    Manager& dialog = dynamic_cast<Manager&>(manager);
    NaviPoint selected;
    ASSERT_TRUE(dialog.GetSelectedWaypoint(selected));
    EXPECT_EQ(selected.name, L"P2");
    Item<CListCtrlCl>(manager, Manager::IDC_LIST_WAYPOINTS)->GetRowButton(1)->click();
  });
  EXPECT_EQ(Texts(), std::vector<std::wstring>{L"存在同名航点！"});
  EXPECT_EQ(Sql("SELECT PointName, x FROM NaviPointsTable ORDER BY ID;"),
            "仓库|116.391234568\nP2|116.5\n");
}

// The input panel follows the taps: up on an edit, down elsewhere and on
// Cancel.
TEST_F(WaypointDialogs, TheInputPanelFollowsTheTaps) {
  StartView();
  OpenBeijing();
  ScriptDialog(Editor::IDD, [](CDialog& editor) {
    EXPECT_TRUE(SipIsShown());
    QTest::mouseClick(Item<QWidget>(editor, Editor::IDC_CHECK_DMS), Qt::LeftButton);
    EXPECT_FALSE(SipIsShown());
    QTest::mouseClick(Item<QWidget>(editor, Editor::IDC_EDIT_Y), Qt::LeftButton);
    EXPECT_TRUE(SipIsShown());
    editor.OnCommand(IDCANCEL);
  });
  RunManager([](CDialog& manager) { manager.OnCommand(Manager::IDC_BUTTON_ADD); });
  EXPECT_FALSE(SipIsShown());
}

// Degrees, minutes and seconds over the decimal edits, and back; the plane
// has no such form.
TEST_F(WaypointDialogs, DegreesMinutesAndSecondsGoBothWays) {
  StartView();
  OpenBeijing();
  ScriptDialog(Editor::IDD, [](CDialog& editor) {
    Type(editor, Editor::IDC_EDIT_X, "116.3912345");
    Type(editor, Editor::IDC_EDIT_Y, "-39.9076543");
    auto* dms = Item<QCheckBox>(editor, Editor::IDC_CHECK_DMS);
    dms->click();
    EXPECT_FALSE(editor.GetDlgItem(Editor::IDC_EDIT_X)->isVisible());
    EXPECT_EQ(Text(editor, Editor::IDC_EDIT_X_DEGREES), "116");
    EXPECT_EQ(Text(editor, Editor::IDC_EDIT_X_MINUTES), "23");
    EXPECT_NEAR(Text(editor, Editor::IDC_EDIT_X_SECONDS).toDouble(), 28.4442, 1e-4);
    EXPECT_EQ(Text(editor, Editor::IDC_EDIT_Y_DEGREES), "-39");
    // A third of the decimal edit less the gap each, side by side over it.
    const QRect decimal = editor.GetDlgItem(Editor::IDC_EDIT_X)->geometry();
    const int width = decimal.width() / 3 - 5;
    const int ids[] = {Editor::IDC_EDIT_X_DEGREES, Editor::IDC_EDIT_X_MINUTES,
                       Editor::IDC_EDIT_X_SECONDS};
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(editor.GetDlgItem(ids[i])->isVisible());
      EXPECT_EQ(editor.GetDlgItem(ids[i])->geometry(),
                QRect(decimal.left() + i * (width + 5), decimal.top(), width, decimal.height()));
    }
    dms->click();
    EXPECT_NEAR(Text(editor, Editor::IDC_EDIT_X).toDouble(), 116.3912345, 1e-6);
    EXPECT_NEAR(Text(editor, Editor::IDC_EDIT_Y).toDouble(), -39.9076543, 1e-6);

    dms->click();
    Item<QRadioButton>(editor, Editor::IDC_RADIO_TARGET)->click();
    EXPECT_FALSE(dms->isVisible());
    EXPECT_FALSE(dms->isChecked());
    EXPECT_TRUE(editor.GetDlgItem(Editor::IDC_EDIT_X)->isVisible());
    EXPECT_FALSE(editor.GetDlgItem(Editor::IDC_EDIT_X_DEGREES)->isVisible());
    Item<QRadioButton>(editor, Editor::IDC_RADIO_WGS84)->click();
    EXPECT_TRUE(dms->isVisible());
  });
  RunManager([](CDialog& manager) { manager.OnCommand(Manager::IDC_BUTTON_ADD); });
}

// The target coordinates are offered when the project names transformation
// parameters, projected or not: without a parameter text (a project just
// made so; one read from its file always has one) both dialogs and the
// map's tap offer WGS 84 only; with one, a waypoint entered on the plane
// is stored as its longitude and latitude.
TEST_F(WaypointDialogs, TheTargetPlaneNeedsTransformationParameters) {
  StartView();
  const struct {
    const wchar_t* project;
    const wchar_t* refPara;
    bool offered;
  } cases[] = {{L"G0", L"", false}, {L"G1", workspace_test::kNoShift, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offered);
    std::vector<Geo_string> errors;
    ASSERT_TRUE(Workspace().CreateProject(c.project, {kGeographic, c.refPara, 0},
                                          {workspace_test::Item(kPoleLayer)}, {}, errors));
    ASSERT_EQ(Workspace().IsProjected(), 0);
    ClearDialogScripts();
    ScriptDialog(Editor::IDD, [&](CDialog& editor) {
      EXPECT_EQ(Item<QWidget>(editor, Editor::IDC_RADIO_TARGET)->isEnabled(), c.offered);
    });
    RunManager([&](CDialog& manager) {
      EXPECT_EQ(Item<QWidget>(manager, Manager::IDC_RADIO_TARGET)->isEnabled(), c.offered);
      manager.OnCommand(Manager::IDC_BUTTON_ADD);
    });
    // The map's tap opens the editor in the target coordinates when they
    // are offered.
    view->PickWaypointOnMap();
    ScriptDialog(Editor::IDD, [&](CDialog& editor) {
      EXPECT_EQ(Item<QRadioButton>(editor, Editor::IDC_RADIO_TARGET)->isChecked(), c.offered);
    });
    ScriptDialog(Manager::IDD, [](CDialog& manager) {
      manager.grab();
      QCoreApplication::processEvents();
    });
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(240, 320));
    EXPECT_EQ(RunDialogIds(),
              (std::vector<UINT>{Manager::IDD, Editor::IDD, Manager::IDD, Editor::IDD}));
  }

  OpenBeijing();
  ScriptDialog(Editor::IDD, [](CDialog& editor) {
    EXPECT_TRUE(Item<QRadioButton>(editor, Editor::IDC_RADIO_TARGET)->isChecked());
    EXPECT_FALSE(Item<QWidget>(editor, Editor::IDC_CHECK_DMS)->isVisible());
    Enter(editor, QStringLiteral("塔"), "500123.45", "4400123.50");
  });
  RunManager([](CDialog& manager) {
    Item<QRadioButton>(manager, Manager::IDC_RADIO_TARGET)->click();
    manager.OnCommand(Manager::IDC_BUTTON_ADD);
    ASSERT_EQ(List(manager).GetItemCount(), 1);
    EXPECT_EQ(List(manager).GetItemText(0, 1), L"500123.45");
    EXPECT_EQ(List(manager).GetItemText(0, 2), L"4400123.50");
  });
  double lon = 0, lat = 0, h = 0;
  ASSERT_TRUE(Workspace().PlaneToGeo(500123.45, 4400123.50, 0, lon, lat, h));
  const std::string row = Sql("SELECT x || ' ' || y FROM NaviPointsTable;");
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(row.c_str(), "%lf %lf", &x, &y), 2) << row;
  EXPECT_NEAR(x, lon, 1e-9);
  EXPECT_NEAR(y, lat, 1e-9);
}

// Files in the code page or in UTF-16 give the same waypoint; bad lines and
// taken names are skipped; a file that cannot be read leaves the list.
TEST_F(WaypointDialogs, ImportReadsTheWaypointFile) {
  StartView();
  OpenBeijing();
  const std::string gbk = Geo_string(
                              L"名称,经度,纬度\r\n仓库,116.3912345,39.9076543\r\n"
                              L"P2,abc,39\r\nP3,116\r\n")
                              .toMultiByte();
  const std::u16string wide = u"\uFEFF名称,经度,纬度\n仓库,116.3912345,39.9076543\n";
  const std::string files[] = {
      File("gbk.csv", gbk),
      File("wide.csv", std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)),
  };
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Store().DeleteAll());
    QueueFileDialogChoice(Geo_string(path.c_str()).toWString());
    RunManager([](CDialog& manager) {
      manager.OnCommand(Manager::IDC_BUTTON_IMPORT);
      ASSERT_EQ(List(manager).GetItemCount(), 1);
      EXPECT_EQ(List(manager).GetItemText(0, 0), L"仓库");
    });
    EXPECT_EQ(Sql("SELECT PointName, x, y FROM NaviPointsTable;"), "仓库|116.3912345|39.9076543\n");
  }
  EXPECT_TRUE(ShownMessageBoxes().empty());

  // A header alone, and a taken name again, add nothing and say nothing.
  QueueFileDialogChoice(Geo_string(File("header.csv", "name,x,y\n").c_str()).toWString());
  QueueFileDialogChoice(
      Geo_string(File("again.csv", Geo_string(L"n,x,y\n仓库,1,2\n").toMultiByte()).c_str())
          .toWString());
  RunManager([](CDialog& manager) {
    manager.OnCommand(Manager::IDC_BUTTON_IMPORT);
    manager.OnCommand(Manager::IDC_BUTTON_IMPORT);
  });
  EXPECT_EQ(Sql("SELECT PointName, x FROM NaviPointsTable;"), "仓库|116.3912345\n");
  EXPECT_TRUE(ShownMessageBoxes().empty());

  // A folder by the name cannot be read: the list stays as it was.
  fs::create_directory(fs::path(folder.path()) / "x.csv");
  QueueFileDialogChoice((fs::path(folder.path()) / "x.csv").wstring());
  RunManager([this](CDialog& manager) {
    ASSERT_EQ(Store().InsertPoint(L"新", 116, 39), CNaviPointDB::kInserted);
    EXPECT_FALSE(Store().ImportCsv((fs::path(folder.path()) / "x.csv").wstring(), true));
    manager.OnCommand(Manager::IDC_BUTTON_IMPORT);
    EXPECT_EQ(List(manager).GetItemCount(), 1);
  });

  // Without projection the store warns once, then imports.
  OpenUnprojected();
  ASSERT_TRUE(Store().DeleteAll());
  ClearMessageBoxScript();
  QueueFileDialogChoice(Geo_string(files[0].c_str()).toWString());
  RunManager([](CDialog& manager) { manager.OnCommand(Manager::IDC_BUTTON_IMPORT); });
  EXPECT_EQ(Texts(), std::vector<std::wstring>{L"当前系统没有设置参数，只能导入84大地坐标！"});
  EXPECT_EQ(Count(), "1\n");
}

// "启用  >>" fills the group and makes the waypoint the only target;
// "开始导航" needs one; a later manager asks before replacing it and ends
// navigation with "结束".
TEST_F(WaypointDialogs, AWaypointBecomesTheTargetAndNavigationStartsAndEnds) {
  StartView();
  OpenBeijing();
  ASSERT_EQ(Store().InsertPoint(L"仓库", 116.3912345, 39.9076543), CNaviPointDB::kInserted);
  ASSERT_EQ(Store().InsertPoint(L"P2", 117.25, 31.5), CNaviPointDB::kInserted);
  NaviPoint onMap;
  ASSERT_TRUE(Store().GetPointForMap(L"P2", onMap));

  EXPECT_EQ(RunManager([](CDialog& manager) {
              EXPECT_FALSE(Item<QWidget>(manager, Manager::IDC_BUTTON_END)->isEnabled());
              EXPECT_FALSE(Item<QWidget>(manager, Manager::IDC_BUTTON_ENABLE)->isEnabled());
              manager.OnCommand(Manager::IDC_BUTTON_START);
              EXPECT_EQ(Texts(), std::vector<std::wstring>{L"您没有选择航点！"});
              EXPECT_EQ(ShownMessageBoxes()[0].type, UINT(MB_OK | MB_ICONINFORMATION));
              Item<QRadioButton>(manager, Manager::IDC_RADIO_TARGET)->click();
              Select(manager, 1);
              EXPECT_TRUE(Item<QWidget>(manager, Manager::IDC_BUTTON_ENABLE)->isEnabled());
              manager.OnCommand(Manager::IDC_BUTTON_ENABLE);
              EXPECT_EQ(Text(manager, Manager::IDC_STATIC_NAME), "P2");
              EXPECT_EQ(Text(manager, Manager::IDC_STATIC_EAST),
                        QString::fromStdWString(List(manager).GetItemText(1, 1)));
              manager.OnCommand(Manager::IDC_BUTTON_START);
            }),
            1);
  ASSERT_EQ(Store().TargetCount(), 1);
  NaviTarget target;
  ASSERT_TRUE(Store().GetTarget(0, target));
  EXPECT_EQ(target.name, L"P2");
  EXPECT_NEAR(target.x, onMap.x, 1e-6);
  EXPECT_NEAR(target.y, onMap.y, 1e-6);
  EXPECT_TRUE(Store().IsNavigating());
  EXPECT_EQ(Store().GetNaviMode(), 1);

  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDNO);
  RunManager([](CDialog& manager) {
    Select(manager, 0);
    manager.OnCommand(Manager::IDC_BUTTON_ENABLE);
    EXPECT_EQ(Texts(), std::vector<std::wstring>{L"是否停止当前导航！"});
    EXPECT_FALSE(Item<QWidget>(manager, Manager::IDC_BUTTON_ENABLE)->isEnabled());
    EXPECT_TRUE(Text(manager, Manager::IDC_STATIC_NAME).isEmpty());
  });
  ASSERT_TRUE(Store().GetTarget(0, target));
  EXPECT_EQ(target.name, L"P2");
  EXPECT_TRUE(Store().IsNavigating());

  RunManager([](CDialog& manager) {
    Select(manager, 0);
    manager.OnCommand(Manager::IDC_BUTTON_ENABLE);
    EXPECT_FALSE(Text(manager, Manager::IDC_STATIC_NAME).isEmpty());
    ASSERT_TRUE(Item<QWidget>(manager, Manager::IDC_BUTTON_END)->isEnabled());
    manager.OnCommand(Manager::IDC_BUTTON_END);
    for (int id : {Manager::IDC_STATIC_NAME, Manager::IDC_STATIC_EAST, Manager::IDC_STATIC_NORTH})
      EXPECT_TRUE(Text(manager, id).isEmpty());
    EXPECT_FALSE(Item<QWidget>(manager, Manager::IDC_BUTTON_END)->isEnabled());
    EXPECT_TRUE(Item<QWidget>(manager, Manager::IDC_BUTTON_START)->isEnabled());
  });
  EXPECT_FALSE(Store().IsNavigating());
  EXPECT_EQ(Store().TargetCount(), 0);
}

// The map pick ends both dialogs and leaves the next tap to reopen them,
// the editor once, at the tapped place.
TEST_F(WaypointDialogs, TheMapPickReopensTheEditorAtTheTap) {
  StartView();
  OpenBeijing();
  EXPECT_EQ(RunManager([this](CDialog& manager) {
              Editor editor(&manager, view);
              ScriptDialog(Editor::IDD,
                           [](CDialog& dialog) { dialog.OnCommand(Editor::IDC_BUTTON_MAP_PICK); });
              EXPECT_EQ(editor.DoModal(), Editor::kPickedOnMap);
            }),
            1);
  EXPECT_EQ(view->GetCurrentTool(), ToolAddWaypoint);

  ShowAround({500000, 3500000, 0}, 240);
  const Gis_PointXYZ tapped = MapAt(200, 300);
  ClearDialogScripts();
  ScriptDialog(Editor::IDD, [&](CDialog& editor) {
    EXPECT_FALSE(Item<QWidget>(editor, Editor::IDC_BUTTON_MAP_PICK)->isVisible());
    EXPECT_FALSE(Item<QWidget>(editor, Editor::IDC_RADIO_WGS84)->isEnabled());
    EXPECT_TRUE(Item<QRadioButton>(editor, Editor::IDC_RADIO_TARGET)->isChecked());
    EXPECT_NEAR(Text(editor, Editor::IDC_EDIT_X).toDouble(), tapped.x, 1e-6);
    EXPECT_NEAR(Text(editor, Editor::IDC_EDIT_Y).toDouble(), tapped.y, 1e-6);
  });
  ScriptDialog(Manager::IDD, [](CDialog& manager) {
    for (int paint = 0; paint < 2; ++paint) {
      manager.grab();
      QCoreApplication::processEvents();
    }
  });
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 300));
  EXPECT_EQ(view->GetCurrentTool(), ToolNone);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{Manager::IDD, Editor::IDD}));
}

// Delete and clear ask first; No keeps the rows.
TEST_F(WaypointDialogs, DeleteAndClearAskFirst) {
  StartView();
  OpenBeijing();
  for (const wchar_t* name : {L"A", L"B", L"C"}) Store().InsertPoint(name, 117, 31);
  for (int answer : {IDNO, IDYES}) {
    QueueMessageBoxAnswer(answer);
    RunManager([](CDialog& manager) {
      Select(manager, 1);
      List(manager).GetRowButton(0)->click();
    });
  }
  EXPECT_EQ(Sql("SELECT PointName FROM NaviPointsTable ORDER BY ID;"), "A\nC\n");
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"是否删除选择点！", L"是否删除选择点！"}));
  ClearMessageBoxScript();
  for (int answer : {IDNO, IDYES}) {
    QueueMessageBoxAnswer(answer);
    RunManager([answer](CDialog& manager) {
      manager.OnCommand(Manager::IDC_BUTTON_CLEAR);
      EXPECT_EQ(List(manager).GetItemCount(), answer == IDNO ? 2 : 0);
    });
  }
  EXPECT_EQ(Texts().front(), L"是否确认清空所有航点？");
  EXPECT_EQ(Count(), "0\n");
}

// Both dialogs filled, on each screen: every control inside its dialog.
class WaypointPictures : public WaypointDialogs, public ::testing::WithParamInterface<QSize> {};

TEST_P(WaypointPictures, BothDialogsShowWhole) {
  StartView(GetParam());
  OpenBeijing();
  ASSERT_EQ(Store().InsertPoint(L"仓库", 116.3912345, 39.9076543), CNaviPointDB::kInserted);
  ASSERT_EQ(Store().InsertPoint(L"北京西站", 116.3214, 39.8947), CNaviPointDB::kInserted);
  Store().SetNavigating(true);
  ScriptDialog(Editor::IDD, [](CDialog& editor) {
    SavePicture(editor, "waypoint_editor");
    Item<QRadioButton>(editor, Editor::IDC_RADIO_WGS84)->click();
    Type(editor, Editor::IDC_EDIT_X, "116.3912345");
    Type(editor, Editor::IDC_EDIT_Y, "39.9076543");
    Item<QCheckBox>(editor, Editor::IDC_CHECK_DMS)->click();
    SavePicture(editor, "waypoint_editor_dms");
    // Placed higher than centred on the assumed screen.
    const QSize screen = AssumedScreenSize();
    const int top = std::max(TitleStripHeight(), (screen.height() - editor.height()) / 2) - 20;
    EXPECT_EQ(editor.pos() - AssumedScreenOrigin(),
              QPoint((screen.width() - editor.width()) / 2, top));
  });
  RunManager([](CDialog& manager) {
    Select(manager, 1);
    QueueMessageBoxAnswer(IDYES);
    manager.OnCommand(Manager::IDC_BUTTON_ENABLE);
    SavePicture(manager, "waypoint_manager");
    Item<QRadioButton>(manager, Manager::IDC_RADIO_TARGET)->click();
    manager.OnCommand(Manager::IDC_BUTTON_ADD);
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, WaypointPictures,
                         ::testing::Values(QSize(480, 640), QSize(240, 320)));

class WaypointRoutes : public WaypointDialogs {
 protected:
  void SetUp() override {
    setenv("OMBRIX_DIRECTIONS_HOST", Geo_ToUTF8(m_server.Host()).c_str(), 1);
    WaypointDialogs::SetUp();
  }
  void TearDown() override {
    WaypointDialogs::TearDown();
    unsetenv("OMBRIX_DIRECTIONS_HOST");
  }
  size_t Routes() {
    size_t routes = 0;
    for (const auto& request : m_server.Requests())
      routes += request.path.rfind("/maps/api/directions/xml", 0) == 0;
    return routes;
  }
  korvath_map::test::TileServer m_server;
};

// On the web base map the target is in Mercator metres, a start with a fix
// asks one route, and "结束" in a later manager clears it.
TEST_F(WaypointRoutes, OnTheWebBaseMapAStartAsksARouteAndTheEndClearsIt) {
  StartView();
  OpenIn(L"W1", workspace_test::Gauss117(1));
  SetFix(1);
  ASSERT_EQ(Store().InsertPoint(L"P2", 117.26, 31.51), CNaviPointDB::kInserted);
  RunManager([](CDialog& manager) {
    Select(manager, 0);
    manager.OnCommand(Manager::IDC_BUTTON_ENABLE);
    manager.OnCommand(Manager::IDC_BUTTON_START);
  });
  NaviTarget target;
  ASSERT_TRUE(Store().GetTarget(0, target));
  double x = 0, y = 0;
  LonLatToMercator(117.26, 31.51, x, y);
  EXPECT_NEAR(target.x, x, 1e-3);
  EXPECT_NEAR(target.y, y, 1e-3);
  EXPECT_EQ(Routes(), 1u);
  Gis_ObjPtr<ITF_RemoteLayer> web = FindWebLayer(view->GetMap());
  ASSERT_TRUE(web);
  EXPECT_FALSE(web->GetRoute().empty());

  RunManager([](CDialog& manager) { manager.OnCommand(Manager::IDC_BUTTON_END); });
  EXPECT_TRUE(web->GetRoute().empty());
  EXPECT_FALSE(Store().IsNavigating());
  EXPECT_EQ(Routes(), 1u);
}

// In a web base map project the tap's Mercator metres reach the editor as
// the project's plane.
TEST_F(WaypointDialogs, OnTheWebBaseMapTheTapReachesTheEditorOnThePlane) {
  StartView();
  OpenIn(L"W1", workspace_test::Gauss117(1));
  view->PickWaypointOnMap();
  const Gis_PointXYZ tapped = MapAt(240, 320);
  double lon = 0, lat = 0, x = 0, y = 0, z = 0;
  MercatorToLonLat(tapped.x, tapped.y, lon, lat);
  ASSERT_TRUE(Workspace().GeoToPlane(lon, lat, 0, x, y, z));
  ScriptDialog(Editor::IDD, [&](CDialog& editor) {
    EXPECT_NEAR(Text(editor, Editor::IDC_EDIT_X).toDouble(), x, 1e-6);
    EXPECT_NEAR(Text(editor, Editor::IDC_EDIT_Y).toDouble(), y, 1e-6);
  });
  ScriptDialog(Manager::IDD, [](CDialog& manager) {
    manager.grab();
    QCoreApplication::processEvents();
  });
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(240, 320));
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{Manager::IDD, Editor::IDD}));
}

// The command drops the map-target tool before the manager opens.
TEST_F(WaypointDialogs, TheCommandOpensTheManager) {
  StartView();
  OpenBeijing();
  view->OnCommand(ID_NAVI_MAP_TARGET);
  ASSERT_EQ(view->GetCurrentTool(), ToolMapTarget);
  view->OnCommand(ID_NAVI_WAYPOINTS);
  EXPECT_EQ(view->GetCurrentTool(), ToolNone);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{Manager::IDD});
}

}  // namespace
}  // namespace view_test

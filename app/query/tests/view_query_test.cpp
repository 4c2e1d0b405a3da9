// The attribute query from the map view and the launcher: the query dialog
// over a project of real work layers and a base-map vector layer, its
// conditions matched by the layer (whose table the sqlite3 tool reads
// afterwards), the hit list's pages, and what the list's buttons do.

#include <QTest>
#include <algorithm>
#include <ostream>

#include "defects/dlg_fault_info.h"
#include "dialog_driving.h"
#include "dialog_pictures.h"
#include "dialog_tidiness.h"
#include "launcher/dlg_main.h"
#include "query/dlg_query.h"
#include "query/dlg_query_result.h"
#include "resources/resource_ids.h"
#include "ui/list_ctrl_cl.h"
#include "ui/spin_button_ctrl.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using Result = CDlgQueryResult;
using workspace_test::Field;

// The edit layer of each test project and the one most tests query; it holds all 25 devices.
constexpr wchar_t kDevices[] = L"设备";
// Its single field must serve all three condition rows of the query dialog; it stays empty unless
// a test adds a point.
constexpr wchar_t kOneField[] = L"单字段";
// Made with one field like 单字段, but EditSettings strips that field from the settings file before
// the project is opened.
constexpr wchar_t kNoFields[] = L"无字段";
constexpr wchar_t kRoads[] = L"道路";
// Two full pages of twelve and a third with one row, so the paging test meets a full, a middle and
// a short page.
constexpr int kDeviceCount = 25;

// 备注 of device i + 1; the devices after these hold "rest".
const std::wstring kNotes[] = {
    L"it's",                    // 1
    L"a\"b",                    // 2
    L"50%",                     // 3
    L"50 off",                  // 4
    L"x_y",                     // 5
    L"xzy",                     // 6
    L"C:\\tmp",                 // 7
    L"C:tmp",                   // 8
    L"ab\ncd",                  // 9: its only n is the stored escape of the line break
    L"'; drop table prop; --",  // 10
    L"Ten",                     // 11
};

// Each id gets a place of its own, so a map position tells which feature was reached: device 3
// lies at (500030, 3490015).
Gis_PointXYZ DeviceAt(int id) { return {500000.0 + 10 * id, 3490000.0 + 5 * id, 0}; }

// What a run of the hit list showed on its first page.
struct Shown {
  // Both members stay empty when no hit list runs, which is how a query without hits shows in the
  // comparisons.
  std::wstring pageText;
  std::vector<int> ids;
};

CListCtrlCl& List(CDialog& dialog) { return *Item<CListCtrlCl>(dialog, Result::IDC_LIST); }

// Column 0 of the hit list holds the feature id as text. A cell that is no number makes stoi
// throw, so the test fails instead of comparing a wrong id.
std::vector<int> ListedIds(CDialog& dialog) {
  std::vector<int> ids;
  for (int row = 0; row < List(dialog).GetItemCount(); ++row)
    ids.push_back(std::stoi(List(dialog).GetItemText(row, 0)));
  return ids;
}

// Both ends are included: Range(13, 24) gives the twelve ids of the second page.
std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// A click on the spin's upper (+1, previous page) or lower (-1) arrow.
void Step(CDialog& dialog, int delta) {
  auto* spin = Item<CSpinButtonCtrl>(dialog, Result::IDC_PAGE_SPIN);
  // The point lies one pixel inside the top or bottom edge, in the middle of the width, so it hits
  // the arrow meant whatever the size of the spin.
  const QPoint at(spin->width() / 2, delta > 0 ? 1 : spin->height() - 2);
  QTest::mouseClick(spin, Qt::LeftButton, {}, at);
}

// The fixture shared by these tests. A test first opens project Q1, then queues a script for each
// dialog it expects, and last issues the view's command. The dialogs run nested inside that
// command, so when it returns their scripts have run and the variables they captured can be
// checked.
class ViewQuery : public ViewTest {
 protected:
  void TearDown() override {
    // Scripts may hold references to locals of the finished test, so those left over are dropped
    // before the view is taken down.
    ClearDialogScripts();
    ViewTest::TearDown();
  }
  // A project Q1 of task type `taskType`: 设备 with 25 devices, 单字段,
  // 无字段 (whose field list the settings file lacks), in the map in this
  // order, so that inspection work takes its poles from 设备, and the base
  // map 道路.
  void Start(int taskType = CKel_MapperView::kCollectionTask, QSize screen = QSize(480, 640)) {
    StartView(screen);
    OpenQ1(taskType);
  }
  // Builds the project in an order that matters: the base map file exists before CreateProject
  // names it, and the settings file is changed before OpenProject reads it. Points are added last,
  // since they need the open layers.
  void OpenQ1(int taskType) {
    Geo_string baseFolder;
    Workspace().GetBaseMapPath(baseFolder);
    fs::create_directories(Geo_ToUTF8(baseFolder));
    // One feature is enough to tell a base map hit list, which then holds id 1, from that of the
    // 25 devices.
    workspace_test::MakePointLayerFile(baseFolder + L"/" + kRoads, {DeviceAt(1)});
    // Listed in the order wanted in the map, top layer first. 名称 of 设备 carries the value list
    // \"a,b,,d\", whose empty third entry must survive as a choice of its own.
    std::vector<LayerItem> layers = {
        workspace_test::Item(kDevices, 1,
                             {FieldDef{L"名称", L"字符型", L"", L"a,b,,d"}, Field(L"编号", L"整型"),
                              Field(L"备注", L"字符型")}),
        workspace_test::Item(kOneField, 1, {Field(L"名称", L"字符型")}),
        workspace_test::Item(kNoFields, 1, {Field(L"名称", L"字符型")}),
    };
    // Each layer made goes on top.
    std::reverse(layers.begin(), layers.end());
    std::vector<Geo_string> errors;
    ASSERT_TRUE(Workspace().CreateProject(L"Q1", workspace_test::Gauss117(), layers,
                                          {workspace_test::BaseItem(kRoads)}, errors));
    // Has to come between creating and opening the project: the file is there to edit, and the
    // view has not yet read it.
    EditSettings(taskType);
    ASSERT_TRUE(view->OpenProject(L"Q1", errors));
    ASSERT_TRUE(errors.empty());
    for (int id = 1; id <= kDeviceCount; ++id) {
      // Ids count from 1 and the array from 0: device 11 takes the last note, \"Ten\", and devices
      // 12 to 25 take \"rest\".
      const std::wstring note = id <= int(std::size(kNotes)) ? kNotes[id - 1] : L"rest";
      // The returned id is checked on each insert, because the tests use device number and feature
      // id as the same thing.
      ASSERT_EQ(AddPoint(kDevices, DeviceAt(id),
                         {L"item" + std::to_wstring(id), std::to_wstring(id), note}),
                uint32_t(id));
    }
    // Without a feature here, browsing the layer that has no field list could not be told from
    // finding nothing.
    ASSERT_EQ(AddPoint(kNoFields, DeviceAt(1), {L"bare"}), 1u);
    // The query dialog offers the edit layer first, so tests that choose no layer work on 设备.
    ASSERT_TRUE(Workspace().SetEditLayerByName(kDevices));
    // Drops what the setup may have recorded, so that Messages() reports the boxes of the test
    // alone.
    ClearMessageBoxScript();
  }
  // The task type into Q1's settings file, and 无字段's field list out of it.
  void EditSettings(int taskType) {
    const std::string file = SettingsFile();
    // The file is GBK text. The script cuts off the XML declaration at the first \"?>\" and puts
    // it back unchanged, since ElementTree writes none for unicode output, then encodes the result
    // as GBK again. Only the children of the matching name element go; the element itself stays,
    // so the layer is still listed.
    const std::string script =
        "import sys, xml.etree.ElementTree as ET\n"
        "path = sys.argv[1]\n"
        "declaration, body = open(path, 'rb').read().decode('gbk').split('?>', 1)\n"
        "root = ET.fromstring(body.strip())\n"
        "for name in root.iter('name'):\n"
        "    if name.get('LayerName') == sys.argv[2]:\n"
        "        for child in list(name): name.remove(child)\n"
        "text = declaration + '?>\\n' + ET.tostring(root, encoding='unicode') + '\\n'\n"
        "open(path, 'wb').write(text.encode('gbk'))\n";
    const ombrix_test::ProgramRun strip =
        ombrix_test::RunProgram({"/usr/bin/python3", "-c", script, file, Geo_ToUTF8(kNoFields)});
    ASSERT_EQ(strip.status, 0) << strip.errors;
    // Runs after the field list is removed and works on the same file, so both changes are in it
    // when the project opens.
    const ombrix_test::ProgramRun edit = ombrix_test::RunProgram(
        {"/usr/bin/python3",
         std::string(OMBRIX_SOURCE_DIR) + "/test/support/project_xml/project_xml_edit.py", file,
         "task_type", std::to_string(taskType)});
    ASSERT_EQ(edit.status, 0) << edit.errors;
  }
  std::string SettingsFile() {
    Geo_string projects;
    Workspace().GetProjectsFolder(projects);
    return (fs::path(Geo_ToUTF8(projects)) / "Q1" / "Q1.xml").string();
  }
  // The sqlite3 tool's answer on 设备's table.
  std::string Sql(const std::string& query) {
    // The layer's database is found by its file name anywhere below the test folder, so the tests
    // do not depend on the project's folder layout.
    std::string database;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
      if (entry.path().filename() == Geo_ToUTF8(kDevices) + ".db") database = entry.path();
    // A separate process reads the table, so the answer is what reached the database file and not
    // what the layer objects hold in memory.
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram({"sqlite3", database, query});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
  }

  // The conditions' field and text into the query dialog, then "查询"; what
  // the hit list showed, empty when none came.
  Shown Query(const std::vector<std::pair<const wchar_t*, std::wstring>>& conditions,
              const wchar_t* layer = kDevices) {
    // The lambda refers to this call's parameters. That holds because RunHitList below runs the
    // dialog before Query returns.
    ScriptDialog(DlgQuery::IDD, [&](CDialog& query) {
      // The layer is chosen before the fields, as choosing a layer refills the field and value
      // boxes of the condition rows.
      Choose(query, DlgQuery::IDC_LAYER, QString::fromWCharArray(layer));
      for (std::size_t i = 0; i < conditions.size(); ++i) {
        Choose(query, DlgQuery::IDC_FIELD[i], QString::fromWCharArray(conditions[i].first));
        // The text is typed into the editable box and need not be among the values offered for the
        // field.
        Item<QComboBox>(query, DlgQuery::IDC_VALUE[i])
            ->setEditText(QString::fromStdWString(conditions[i].second));
      }
      Press(query, DlgQuery::IDC_QUERY);
    });
    return RunHitList(ID_QUERY);
  }
  // The view's command; the first page of the hit list it led to.
  Shown RunHitList(UINT command) {
    // Filled from inside the hit list while it is open; its controls are not read after the
    // command has returned.
    Shown shown;
    ScriptDialog(Result::IDD, [&](CDialog& result) {
      shown = {TextOf(result, Result::IDC_PAGE_TEXT).toStdWString(), ListedIds(result)};
    });
    view->OnCommand(command);
    return shown;
  }
  std::vector<std::wstring> Messages() {
    std::vector<std::wstring> texts;
    for (const auto& box : ShownMessageBoxes()) texts.push_back(box.text);
    // Reading also empties the record, so in a loop of queries each case sees its own messages and
    // not those of the case before.
    ClearMessageBoxScript();
    return texts;
  }
};

TEST_F(ViewQuery, ConditionsMatchTheirTextsLiterallyAndLeaveTheLayerAsItWas) {
  Start();
  // An unrestricted query finds all 25 devices, but the list shows twelve at a time, so the first
  // page is what can be compared.
  const std::vector<int> every = Range(1, 12);
  // The notes come in pairs that differ if a character is taken as a pattern or an escape: \"50%\"
  // must find device 3 and not 4, \"x_y\" 5 and not 6, \"C:\\tmp\" 7 and not 8. The \"n\" row must
  // find \"Ten\" and skip device 9, where an n stands only in the stored escape. A condition
  // matches part of a value: number \"1\" with note \"rest\" gives 12 to 19 and 21.
  const struct {
    std::vector<std::pair<const wchar_t*, std::wstring>> conditions;
    std::vector<int> ids;  // of the first page; none: no hit
  } cases[] = {
      {{{L"备注", L"it's"}}, {1}},
      {{{L"备注", L"a\"b"}}, {2}},
      {{{L"备注", L"50%"}}, {3}},
      {{{L"备注", L"x_y"}}, {5}},
      {{{L"备注", L"C:\\tmp"}}, {7}},
      {{{L"备注", L"\n"}}, {9}},
      {{{L"备注", L"'; drop table prop; --"}}, {10}},
      {{{L"备注", L"n"}}, {11}},
      {{{L"备注", L"absent"}}, {}},
      // A number column matches its text; conditions join with "and".
      {{{L"编号", L"1"}, {L"备注", L"rest"}}, {12, 13, 14, 15, 16, 17, 18, 19, 21}},
      {{{L"名称", L"item2"}, {L"编号", L"5"}, {L"备注", L"rest"}}, {25}},
      // Only conditions with a field and a text count.
      {{{L"编号", L""}, {L"备注", L"it's"}}, {1}},
      {{{L"编号", L""}, {L"备注", L""}}, every},
  };
  for (const auto& row : cases) {
    const Shown shown = Query(row.conditions);
    // The last condition's text labels a failure; in the rows with several conditions it is not
    // the whole query.
    const std::wstring first = row.conditions.back().second;
    EXPECT_EQ(shown.ids, row.ids) << "the text " << Geo_ToUTF8(first);
    // A query without hits must say so, and one with hits must show no box at all.
    EXPECT_EQ(Messages(), row.ids.empty() ? std::vector<std::wstring>{L"没有符合条件的数据！"}
                                          : std::vector<std::wstring>{})
        << Geo_ToUTF8(first);
  }
  // Queried after all the cases, including the one whose text reads as an SQL statement: the table
  // still exists with its 25 rows.
  EXPECT_EQ(Sql("select count(*) from prop;"), "25\n");
  // The same text comes back character for character, so it was stored and matched as data.
  EXPECT_EQ(Sql("select \"备注\" from prop where F_id = 10;"), "'; drop table prop; --\n");
}

// The command is tried in three states of one view: without a project, while collecting and with
// collecting paused. Only the last may open the dialog, so the list of run dialogs stays empty
// until then.
TEST_F(ViewQuery, TheQueryCommandWaitsForLayersAndForCollectionToPause) {
  StartView();
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{}) << "no project, no layer";
  OpenQ1(CKel_MapperView::kCollectionTask);
  Collect().SetCollecting(true);
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{}) << "while collecting";
  // The same project and layers as in the refused call; the collecting state is all that changed.
  Collect().SetCollecting(false);
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{DlgQuery::IDD});
}

// Checks the default choices and then each change of layer or field, all in one run of the dialog,
// since what is tested is how one choice refills the boxes below it.
TEST_F(ViewQuery, FieldsAndValuesFollowTheLayerChosen) {
  Start();
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) {
    EXPECT_EQ(EntriesOf(query, DlgQuery::IDC_KIND), QStringList({"工作图层", "底图"}));
    EXPECT_EQ(TextOf(query, DlgQuery::IDC_LAYER), "设备") << "the edit layer comes first";
    EXPECT_EQ(TextOf(query, DlgQuery::IDC_FIELD[0]), "名称");
    EXPECT_EQ(TextOf(query, DlgQuery::IDC_FIELD[1]), "编号");
    EXPECT_EQ(TextOf(query, DlgQuery::IDC_FIELD[2]), "备注");
    // The list \"a,b,,d\" is split at its commas into four entries, and the empty third one is
    // kept.
    EXPECT_EQ(EntriesOf(query, DlgQuery::IDC_VALUE[0]), QStringList({"a", "b", "", "d"}));
    EXPECT_EQ(TextOf(query, DlgQuery::IDC_VALUE[0]), "") << "offered, not chosen";
    // 编号 was defined without a value list, so its box offers nothing but can still be typed into.
    EXPECT_EQ(EntriesOf(query, DlgQuery::IDC_VALUE[1]), QStringList());
    // Another field takes its own values; the first field brings them back.
    Choose(query, DlgQuery::IDC_FIELD[0], "备注");
    EXPECT_EQ(EntriesOf(query, DlgQuery::IDC_VALUE[0]), QStringList());
    Choose(query, DlgQuery::IDC_FIELD[0], "名称");
    EXPECT_EQ(EntriesOf(query, DlgQuery::IDC_VALUE[0]).size(), 4);

    Choose(query, DlgQuery::IDC_LAYER, "单字段");
    // With one field in the layer, rows 2 and 3 have no second or third field to start on and show
    // the first as well.
    for (int id : DlgQuery::IDC_FIELD) EXPECT_EQ(TextOf(query, id), "名称") << id;
    Choose(query, DlgQuery::IDC_LAYER, "无字段");
    // The field boxes must be emptied too, or a field of the layer shown before could be queried
    // in this one.
    for (int id : DlgQuery::IDC_FIELD) EXPECT_EQ(EntriesOf(query, id), QStringList()) << id;
  });
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{DlgQuery::IDD});
}

TEST_F(ViewQuery, ALayerWithoutFieldsIsNotQueriedButListed) {
  Start();
  // The empty id list means that no hit list came up; the message below gives the reason.
  EXPECT_EQ(Query({}, kNoFields).ids, std::vector<int>{});
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"没有查询条件，查询失败！"});
  // Browsing needs no condition, so the same layer that refused the query must still list its
  // single feature.
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) {
    Choose(query, DlgQuery::IDC_LAYER, "无字段");
    Press(query, DlgQuery::IDC_BROWSE_ALL);
  });
  EXPECT_EQ(RunHitList(ID_QUERY).ids, std::vector<int>{1});
}

TEST_F(ViewQuery, TheBaseMapKindListsTheBaseMapLayersAlone) {
  Start(CKel_MapperView::kInspectionTask);
  ASSERT_TRUE(view->SetupInspectionOverlays(kDevices));
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) {
    // In collection work 设备 leads as the edit layer; with the inspection overlays set up on it, it
    // is expected at the end of the list.
    EXPECT_EQ(EntriesOf(query, DlgQuery::IDC_LAYER), QStringList({"单字段", "无字段", "设备"}));
    Choose(query, DlgQuery::IDC_KIND, "底图");
    // Changing the kind replaces the work layers instead of adding to them.
    EXPECT_EQ(EntriesOf(query, DlgQuery::IDC_LAYER), QStringList({"道路"}));
    EXPECT_EQ(TextOf(query, DlgQuery::IDC_FIELD[0]), "名称");
    Press(query, DlgQuery::IDC_BROWSE_ALL);
  });
  // The base map file was made with one point, so the hit list shows id 1.
  EXPECT_EQ(RunHitList(ID_QUERY).ids, std::vector<int>{1});
}

// 25 hits at twelve a page give three pages of 12, 12 and 1 rows. The steps go past both ends, to
// show that the list stays where it is there, and then back one page from the last.
TEST_F(ViewQuery, HitsArePagedByTwelve) {
  Start();
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) { Press(query, DlgQuery::IDC_BROWSE_ALL); });
  ScriptDialog(Result::IDD, [](CDialog& result) {
    const auto page = [&] { return TextOf(result, Result::IDC_PAGE_TEXT).toStdWString(); };
    // The first page also names the total number of hits; the later pages show just their number
    // and the page count.
    EXPECT_EQ(page(), L"第1页(共3页)/共25条记录");
    EXPECT_EQ(ListedIds(result), Range(1, 12));
    Step(result, +1);
    EXPECT_EQ(page(), L"第1页(共3页)/共25条记录") << "no page before the first";
    Step(result, -1);
    EXPECT_EQ(page(), L"第2页 共3页");
    EXPECT_EQ(ListedIds(result), Range(13, 24));
    Step(result, -1);
    EXPECT_EQ(page(), L"第3页 共3页");
    // The last page holds one row; rows kept from the page before would show up here as extra ids.
    EXPECT_EQ(ListedIds(result), std::vector<int>{25});
    Step(result, -1);
    EXPECT_EQ(page(), L"第3页 共3页") << "no page after the last";
    EXPECT_EQ(ListedIds(result), std::vector<int>{25});
    Step(result, +1);
    EXPECT_EQ(ListedIds(result), Range(13, 24));
  });
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{DlgQuery::IDD, Result::IDD}));
}

TEST_F(ViewQuery, NavigationGoesToTheCentreOfTheFeatureAndClosesBothDialogs) {
  Start();
  int queryResult = 0;
  ScriptDialog(DlgQuery::IDD, [&](CDialog& query) {
    Press(query, DlgQuery::IDC_BROWSE_ALL);
    // The hit list runs inside Press, so by this line it has closed and the query dialog has
    // received its result.
    queryResult = query.result();
  });
  ScriptDialog(Result::IDD, [](CDialog& result) {
    // Navigation mode offers the navigate button in place of the attribute and locate buttons; the
    // locate test checks the opposite.
    EXPECT_FALSE(Item<QWidget>(result, Result::IDC_VIEW_ATTRIBUTES)->isVisible());
    EXPECT_FALSE(Item<QWidget>(result, Result::IDC_LOCATE)->isVisible());
    EXPECT_TRUE(Item<QWidget>(result, Result::IDC_NAVIGATE)->isVisible());
    // The third row on the first page is device 3, whose position is compared after the command.
    int row = 2;
    List(result).SelectRow(row);
    Press(result, Result::IDC_NAVIGATE);
    // The result is read right after the press, while the script still runs and the dialog object
    // still exists.
    EXPECT_FALSE(result.isVisible());
    EXPECT_EQ(result.result(), IDOK);
  });
  view->OnCommand(ID_NAVI_OBJECT);
  EXPECT_EQ(queryResult, IDOK);
  CNaviPointDB& navigation = view->GetNaviPointDb();
  ASSERT_TRUE(navigation.IsNavigating());
  NaviTarget target;
  ASSERT_TRUE(navigation.GetTarget(0, target));
  EXPECT_EQ(target.name, Geo_string(L"地图刺点"));
  // The envelope of a point has no extent, so its centre is the point itself, here (500030,
  // 3490015).
  EXPECT_DOUBLE_EQ(target.x, DeviceAt(3).x);
  EXPECT_DOUBLE_EQ(target.y, DeviceAt(3).y);
}

TEST_F(ViewQuery, LocatingZoomsToTheFeatureAndEndsTheListTheQueryAndTheLauncher) {
  Start();
  // Three modal dialogs nest here: the launcher's button runs the query, whose button runs the hit
  // list. Each press returns after the dialog it opened has ended, so all three scripts are set
  // before the command.
  ScriptDialog(CDlgMain::IDD,
               [](CDialog& launcher) { Press(launcher, CDlgMain::IDC_BUTTON_QUERY); });
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) {
    // Only the third row gets a text; the other two have a field but no text and so do not
    // restrict the query.
    Choose(query, DlgQuery::IDC_FIELD[2], "备注");
    Item<QComboBox>(query, DlgQuery::IDC_VALUE[2])->setEditText("rest");
    Press(query, DlgQuery::IDC_QUERY);
  });
  ScriptDialog(Result::IDD, [](CDialog& result) {
    EXPECT_TRUE(Item<QWidget>(result, Result::IDC_VIEW_ATTRIBUTES)->isVisible());
    EXPECT_TRUE(Item<QWidget>(result, Result::IDC_LOCATE)->isVisible());
    EXPECT_FALSE(Item<QWidget>(result, Result::IDC_NAVIGATE)->isVisible());
    EXPECT_EQ(Item<QPushButton>(result, Result::IDC_VIEW_ATTRIBUTES)->text(), "查看属性");
    // Notes \"rest\" start at device 12, so row 0 is device 12 and row 1 device 13.
    int row = 1;  // device 13
    List(result).SelectRow(row);
    // The dialogs are reached through the parent chain, which is also the chain that locating has
    // to end.
    auto* query = dynamic_cast<CDialog*>(result.parentWidget());
    auto* launcher = query ? dynamic_cast<CDialog*>(query->parentWidget()) : nullptr;
    // Leaves this lambda alone when it fails, not the test; it keeps the loop below from using a
    // null dialog.
    ASSERT_TRUE(query && launcher);
    Press(result, Result::IDC_LOCATE);
    // All three must have ended with IDOK by the time the press returns, not merely be hidden
    // behind one another.
    for (CDialog* ended : {static_cast<CDialog*>(&result), query, launcher}) {
      EXPECT_FALSE(ended->isVisible()) << ended->GetTemplateId();
      EXPECT_EQ(ended->result(), IDOK) << ended->GetTemplateId();
    }
  });
  view->OnCommand(ID_VIEW_LAUNCHER);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{});
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{CDlgMain::IDD, DlgQuery::IDD, Result::IDD}));
  // The view centres on device 13 at (500130, 3490065); the small tolerance allows for rounding in
  // the display transformation.
  double centre[2] = {};
  view->GetDisplayTrans()->GetCenter(centre);
  EXPECT_NEAR(centre[0], DeviceAt(13).x, 1e-6);
  EXPECT_NEAR(centre[1], DeviceAt(13).y, 1e-6);
  CWorkspaceMgr::Layer devices;
  ASSERT_TRUE(Workspace().FindLayer(kDevices, devices));
  // Exactly one: the located feature is highlighted and no other stays selected.
  EXPECT_EQ(devices->GetSelectionCount(), 1);
}

TEST_F(ViewQuery, TheAttributeTableShowsTheChosenFeatureAndItsRowFollowsTheChange) {
  Start();
  ScriptDialog(IDD_TAB_ATTRITUTE, [this](CDialog& attributes) {
    EXPECT_EQ(view->GetIdentifiedLayer(), Geo_string(kDevices));
    ASSERT_TRUE(view->GetIdentifiedFeature());
    // Row 2 of the first page is feature 3, so the view must have identified that one before the
    // attribute dialog opened.
    EXPECT_EQ(view->GetIdentifiedFeature()->GetId(), 3u);
    // Value 2, counted from 0, is 备注. The hit list shows it in column 3, because the id takes
    // column 0.
    view->GetIdentifiedFeature()->SetValueText(2, "changed");
    attributes.EndDialog(IDOK);
  });
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) { Press(query, DlgQuery::IDC_BROWSE_ALL); });
  ScriptDialog(Result::IDD, [](CDialog& result) {
    int row = 2;
    List(result).SelectRow(row);
    Press(result, Result::IDC_VIEW_ATTRIBUTES);
    // Read after the attribute dialog has closed: the row must be refreshed in place, without a
    // new query, and keep its selection.
    EXPECT_EQ(List(result).GetItemText(2, 3), L"changed");
    EXPECT_EQ(List(result).GetSelectedRow(), 2);
    EXPECT_TRUE(result.isVisible());
  });
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{DlgQuery::IDD, Result::IDD, IDD_TAB_ATTRITUTE}));
}

// Inspection (2) and repair (3) work name the attribute button after it.
struct WorkCaption {
  int taskType;
  const char* work;     // in the test's name
  const char* caption;  // UTF-8
};

// The test's name holds the work, not the addresses of the texts.
void PrintTo(const WorkCaption& c, std::ostream* out) { *out << c.work; }

class QueryTaskTypes : public ViewQuery, public ::testing::WithParamInterface<WorkCaption> {};

// The button keeps its id and place in the list for each kind of work; what changes with the task
// type is its text.
TEST_P(QueryTaskTypes, TheAttributeButtonIsNamedAfterTheWork) {
  Start(GetParam().taskType);
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) { Press(query, DlgQuery::IDC_BROWSE_ALL); });
  QString caption;
  ScriptDialog(Result::IDD, [&](CDialog& result) {
    // Copied out of the dialog, which is gone by the time the comparison is made.
    caption = Item<QPushButton>(result, Result::IDC_VIEW_ATTRIBUTES)->text();
  });
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(caption, QString::fromUtf8(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(
    Work, QueryTaskTypes,
    ::testing::Values(WorkCaption{CKel_MapperView::kInspectionTask, "inspection", "设备巡检"},
                      WorkCaption{CKel_MapperView::kRepairTask, "repair", "设备抢修"}));

TEST_F(ViewQuery, InInspectionWorkTheChosenPolesDefectListOpensReadOnly) {
  Start(CKel_MapperView::kInspectionTask);
  // The defect list belongs to a pole of the inspected layer, so the overlays are set up on 设备
  // before the query; the defect store must then be open.
  ASSERT_TRUE(view->SetupInspectionOverlays(kDevices));
  ASSERT_TRUE(view->GetFaultStore().IsOpen());
  struct {
    QString layer, feature;
    // Starts as true, so a defect list that never opened fails the check below instead of passing
    // it.
    bool addEnabled = true;
  } shown;
  ScriptDialog(CDlgFaultInfo::IDD, [&](CDialog& faults) {
    shown = {TextOf(faults, CDlgFaultInfo::IDC_LAYER), TextOf(faults, CDlgFaultInfo::IDC_FEATURE),
             Item<QPushButton>(faults, CDlgFaultInfo::IDC_ADD)->isEnabled()};
  });
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) { Press(query, DlgQuery::IDC_BROWSE_ALL); });
  ScriptDialog(Result::IDD, [](CDialog& result) {
    // The row leads to feature 5, which the defect list must name as its pole.
    int row = 4;  // device 5
    List(result).SelectRow(row);
    Press(result, Result::IDC_VIEW_ATTRIBUTES);
    // Closing the defect list leaves the hit list open with the same row chosen.
    EXPECT_EQ(List(result).GetSelectedRow(), 4);
  });
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{DlgQuery::IDD, Result::IDD, CDlgFaultInfo::IDD}));
  EXPECT_EQ(shown.layer, "设备");
  EXPECT_EQ(shown.feature, "5");
  EXPECT_FALSE(shown.addEnabled) << "looked at, not edited";
  CWorkspaceMgr::Layer devices;
  ASSERT_TRUE(Workspace().FindLayer(kDevices, devices));
  EXPECT_EQ(devices->GetSelectionCount(), 1) << "the pole is highlighted";
}

// Both dialogs on each screen: every control inside its dialog.
class QueryPictures : public ViewQuery, public ::testing::WithParamInterface<QSize> {};

// Runs the hit list twice, by the query and by the navigation command, because the two modes show
// different buttons and so need a picture each.
TEST_P(QueryPictures, BothDialogsShowWhole) {
  Start(CKel_MapperView::kCollectionTask, GetParam());
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) {
    // Gives the picture a filled condition. Browsing lists the whole layer, so the text does not
    // narrow the hits.
    Item<QComboBox>(query, DlgQuery::IDC_VALUE[2])->setEditText("rest");
    SavePicture(query, "query");
    Press(query, DlgQuery::IDC_BROWSE_ALL);
  });
  ScriptDialog(Result::IDD, [](CDialog& result) {
    ExpectNothingCut(&result);
    SavePicture(result, "query_result");
  });
  view->OnCommand(ID_QUERY);
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) { Press(query, DlgQuery::IDC_BROWSE_ALL); });
  ScriptDialog(Result::IDD,
               [](CDialog& result) { SavePicture(result, "query_result_navigation"); });
  view->OnCommand(ID_NAVI_OBJECT);
}

// A name longer than its column: the hit list shows its beginning, and
// nothing of the list is cut.
TEST_P(QueryPictures, ALongNameShowsItsBeginning) {
  Start(CKel_MapperView::kCollectionTask, GetParam());
  // Seventeen characters, meant to be wider than the column on both screens.
  const std::wstring longName = L"城北路十号配电变压器台区低压出线杆";
  // 单字段 has no features until now, so the new one gets id 1 and is the only row.
  ASSERT_EQ(AddPoint(kOneField, DeviceAt(2), {longName}), 1u);
  ScriptDialog(DlgQuery::IDD, [](CDialog& query) {
    Choose(query, DlgQuery::IDC_LAYER, QString::fromWCharArray(kOneField));
    Press(query, DlgQuery::IDC_BROWSE_ALL);
  });
  ScriptDialog(Result::IDD, [&](CDialog& result) {
    CListCtrlCl& hits = List(result);
    // The cell keeps the whole name; what does not fit is left out in drawing and not in the data.
    ASSERT_EQ(hits.GetItemText(0, 1), longName);
    // Left alignment is what keeps the beginning in sight when the text is wider than the cell.
    EXPECT_EQ(hits.CellTextAlignment(0, 1), UINT(DT_LEFT));
    ExpectNothingCut(&result);
    SavePicture(result, "query_result_long_name");
  });
  view->OnCommand(ID_QUERY);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{DlgQuery::IDD, Result::IDD}));
}

// The second screen has half the width and height of the first, so the layout is tested at two
// scales.
INSTANTIATE_TEST_SUITE_P(Screens, QueryPictures,
                         ::testing::Values(QSize(480, 640), QSize(240, 320)));

}  // namespace
}  // namespace view_test

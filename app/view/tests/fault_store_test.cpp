// The view's defect store over real task projects: its database
// "<project>-Fault.db" made and read back with the sqlite3 tool, the rows
// it lists and loads, the errors it shows, repair tables, the current pole
// taken from a label or the selection, and its distance shown in the
// command band's combo box, measured as the project's coordinates call for.

#include <cmath>

#include "frame/cmd_band_helper.h"
#include "itf_arrays.h"
#include "list_texts.h"
#include "resources/resource_ids.h"
#include "ui/list_ctrl_cl.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using Rows = ListRows;

// Works on the view's own store but checks it from outside: Sql() reads and changes the database
// file with the sqlite3 tool, and the pole helpers edit or select features through the layer's
// agent. An ASSERT in a helper leaves only that helper, and the test itself goes on.
class FaultStoreTest : public ViewTest {
 protected:
  FaultStore& Store() { return view->GetFaultStore(); }
  // Built anew from the open project on each call, so it follows a change of project. It only
  // names the file, which need not exist.
  fs::path Database() {
    Geo_string projects, name;
    Workspace().GetProjectsFolder(projects);
    Workspace().GetProjectName(name);
    return fs::path(projects.toWString()) / name.toWString() / (name.toWString() + L"-Fault.db");
  }
  // What the sqlite3 tool prints for `sql` on the defect database, its last
  // line break taken off.
  std::string Sql(const std::string& sql) {
    // The tool creates a database file that is not there yet, so a test can also use this to build
    // one before the store opens it.
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", Database().string(), sql});
    EXPECT_EQ(run.status, 0) << sql << ": " << run.errors;
    std::string out = run.output;
    // Only the last line break goes; breaks between rows stay and are part of the expected texts.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  static std::string Utf8(const std::wstring& text) { return Geo_ToUTF8(text); }

  static FaultRecord Record(std::int32_t featureId, std::vector<Geo_string> levels,
                            const wchar_t* picture = L"") {
    FaultRecord record;
    record.featureId = featureId;
    // Levels that are not given become empty, so a record has eight parts whatever the length of
    // the list.
    SetFaultLevels(record, levels);
    record.pictureName = picture;
    return record;
  }
  // The list as the defect list dialog makes it: twelve columns.
  std::unique_ptr<CListCtrlCl> List() {
    auto list = std::make_unique<CListCtrlCl>();
    // The columns are defect id, feature id and the eight levels, then two more. Inspection work
    // puts the photo in the eleventh and leaves the twelfth empty; repair work puts the repair
    // state and then the photo there.
    for (int column = 0; column < 12; ++column) list->InsertColumn(column, L"列");
    return list;
  }
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> texts;
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
    // Forgets the boxes once they are copied, so each call returns only those shown since the last
    // one.
    ClearMessageBoxScript();
    return texts;
  }
  // Poles 1 to `last` of 杆塔, each 100 map units east of the one before.
  void AddPoles(int last, const Gis_PointXYZ& first) {
    // The ids must come out as 1, 2, 3 and so on, which needs a layer without features. Pole 57
    // lies 5600 units east of the first.
    for (int id = 1; id <= last; ++id)
      ASSERT_EQ(AddPole({first.x + 100.0 * (id - 1), first.y, 0}, {L"杆A", L"", L"", L"", L"1"}),
                uint32_t(id));
  }
  void SelectPole(int id) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
    auto ids = workspace_test::NewObject<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
    ids->Add(id);
    ASSERT_EQ(agent->SelectByIds(ids.get(), 0), 1);
  }
  void MovePole(int id, const Gis_PointXYZ& at) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
    Gis_ObjPtr<ITF_VectorFeature> pole =
        TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
    ASSERT_TRUE(pole);
    auto point = workspace_test::NewObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
    point->SetCoords(&at);
    // The new geometry reaches the layer only with Store() on the next line.
    pole->SetGeometry(point.get());
    ASSERT_EQ(pole->Store(), 1);
  }
  std::wstring ComboText() { return frame->GetCmdBands().GetComboText(); }
  Gis_PointXYZ VisibleCentre() {
    Gis_EnvelopeRect extent{};
    // The mean of two opposite edges is the centre whichever of top and bottom is the larger
    // value.
    view->GetDisplayTrans()->GetVisibleExtent(&extent);
    return {(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2, 0};
  }
};

TEST_F(FaultStoreTest, OpeningAnInspectionTaskMakesTheFourColumnTableOfItsEditLayer) {
  StartView();
  OpenProject(CKel_MapperView::kCollectionTask);
  EXPECT_FALSE(Store().IsOpen());
  // Collection work has no defects, so not even an empty database may be left behind.
  EXPECT_FALSE(fs::exists(Database()));
  ReopenProject(CKel_MapperView::kInspectionTask);
  ASSERT_TRUE(Store().IsOpen());
  EXPECT_EQ(Store().GetLayerName(), kPoleLayer);
  // The table bears the layer's name. The internal table SQLite keeps for AUTOINCREMENT is not
  // listed by this command.
  EXPECT_EQ(Sql(".tables"), "杆塔");
  // SQLite keeps the column part of the statement as it was written, so spaces and letter case
  // count in this comparison.
  EXPECT_EQ(Sql("select sql from sqlite_master where name = '杆塔'"),
            "CREATE TABLE \"杆塔\"(faultID INTEGER PRIMARY KEY AUTOINCREMENT,featureID int,"
            "faultInfo text,picture_name text)");
  // Outside collection work the store's open flag enables 50015.
  view->UpdateButton(ViewButton::CollectMode);
  EXPECT_TRUE(frame->GetCmdBands().GetCommandBar(0)->GetButton(ID_WORK_COLLECT_MODE)->isEnabled());
  // A failed Init leaves it closed, with no layer for timer 2.
  EXPECT_FALSE(Store().Init(L"", DefectWork::Inspection));
  EXPECT_FALSE(Store().IsOpen());
  EXPECT_EQ(Store().GetLayerName(), L"");
  // A closed store counts 0 and does not fail.
  EXPECT_EQ(Store().CountFaults(kPoleLayer, 0), 0);
  // The button does not follow the store by itself; its state is worked out again by this call.
  view->UpdateButton(ViewButton::CollectMode);
  EXPECT_FALSE(frame->GetCmdBands().GetCommandBar(0)->GetButton(ID_WORK_COLLECT_MODE)->isEnabled());
  EXPECT_FALSE(Store().Init(L"没有的图层", DefectWork::Inspection));
}

TEST_F(FaultStoreTest, DefectsAreStoredCountedListedAndLoadedAsTheyWent) {
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  // 0 stands for no defect yet, since the ids start at 1.
  EXPECT_EQ(Store().LastFaultId(kPoleLayer), 0);
  std::int32_t id = 0;
  ASSERT_TRUE(Store().InsertFault(Record(57, {}), id));
  EXPECT_EQ(id, 1);
  // Quotes of both kinds and empty levels, at the start, middle and end of the text, must survive
  // the way through SQL and the joining.
  const std::vector<Geo_string> quoted = {L"线路",   L"杆塔", L"横担's", L"",
                                          L"左\"侧", L"锈蚀", L"",       L"一般"};
  ASSERT_TRUE(Store().InsertFault(Record(57, quoted, L"57_1370075415.jpg"), id));
  EXPECT_EQ(id, 2);
  ASSERT_TRUE(Store().InsertFault(Record(58, {L"x"}), id));
  // Eight levels are joined by seven separators "*#*", also when all are empty; that is what keeps
  // each level at its place when the text is split again. The bars come from the tool, which puts
  // them between columns.
  EXPECT_EQ(Sql("select faultID, featureID, faultInfo, picture_name from \"杆塔\""),
            "1|57|*#**#**#**#**#**#**#*|\n"
            "2|57|线路*#*杆塔*#*横担's*#**#*左\"侧*#*锈蚀*#**#*一般|57_1370075415.jpg\n"
            "3|58|x*#**#**#**#**#**#**#*|");
  // The newest row deleted, the next defect still gets an id of its own.
  EXPECT_TRUE(Store().DeleteFault(3));
  ASSERT_TRUE(Store().InsertFault(Record(58, {L"y"}), id));
  // AUTOINCREMENT does not give out an id twice: with row 3 deleted the next one is 4. Without it
  // SQLite would take the highest id left plus one, which is 3 again.
  EXPECT_EQ(id, 4);
  EXPECT_EQ(Store().LastFaultId(kPoleLayer), 4);
  // Feature id 0 counts the whole layer: rows 1, 2 and 4 remain, two of them of feature 57.
  EXPECT_EQ(Store().CountFaults(kPoleLayer, 0), 3);
  EXPECT_EQ(Store().CountFaults(kPoleLayer, 57), 2);
  EXPECT_EQ(Store().CountFaults(kPoleLayer, 59), 0);

  auto list = List();
  ASSERT_TRUE(Store().FillFaultList(kPoleLayer, 57, *list));
  const std::vector<std::wstring> empty = {L"1", L"57", L"", L"", L"", L"",
                                           L"",  L"",   L"", L"", L"", L""};
  const std::vector<std::wstring> full = {L"2",
                                          L"57",
                                          L"线路",
                                          L"杆塔",
                                          L"横担's",
                                          L"",
                                          L"左\"侧",
                                          L"锈蚀",
                                          L"",
                                          L"一般",
                                          L"57_1370075415.jpg",
                                          L""};
  EXPECT_EQ(ListTexts(*list), (Rows{empty, full}));
  FaultRecord loaded;
  // Feature 57 has rows 1 and 2, and the record ends up with the later one.
  ASSERT_TRUE(Store().LoadFault(kPoleLayer, 57, loaded));
  // The expected record has feature id 0, which does no harm because the joined text holds only
  // the levels.
  EXPECT_EQ(JoinFaultText(loaded), JoinFaultText(Record(0, quoted)));
  EXPECT_EQ(loaded.featureId, 57);
  EXPECT_EQ(loaded.pictureName, L"57_1370075415.jpg");

  // An edit changes the texts and the photo of that row only.
  ASSERT_TRUE(Store().UpdateFault(Record(57, {L"变电"}, L""), 1));
  EXPECT_EQ(Sql("select faultInfo || '|' || picture_name from \"杆塔\" where faultID = 1"),
            "变电*#**#**#**#**#**#**#*|");
  // A feature without defects: the list emptied, and success.
  ASSERT_TRUE(Store().FillFaultList(kPoleLayer, 99, *list));
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_TRUE(Boxes().empty());
}

// Rows the store did not write: a text of fewer parts is skipped by the
// load, one of more fills levels 1 to 8 and no more, the photo staying in
// its column; UTF-8 comes back whole, also what GBK cannot hold.
TEST_F(FaultStoreTest, ForeignRowsFillTheirEightLevelsAndNoMore) {
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  // Written by the tool, past the store's own joining: the first row has nine parts, the second
  // only two.
  Sql("insert into \"杆塔\"(featureID, faultInfo, picture_name) values"
      "(7, '1*#*2*#*3*#*4*#*5*#*6*#*7*#*8*#*9', 'p9.jpg'),"
      "(7, 'a*#*한국', 'p2.jpg')");
  auto list = List();
  ASSERT_TRUE(Store().FillFaultList(kPoleLayer, 7, *list));
  // The ninth part is dropped and does not push the photo out of its column. The short row is
  // still listed, with its six other levels empty.
  EXPECT_EQ(ListTexts(*list),
            (Rows{{L"1", L"7", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"p9.jpg", L""},
                  {L"2", L"7", L"a", L"한국", L"", L"", L"", L"", L"", L"", L"p2.jpg", L""}}));
  FaultRecord loaded;
  ASSERT_TRUE(Store().LoadFault(kPoleLayer, 7, loaded));
  // Row 1 is loaded although row 2 is later, because a row with too few parts does not count for
  // loading.
  EXPECT_EQ(JoinFaultText(loaded), L"1*#*2*#*3*#*4*#*5*#*6*#*7*#*8");
  EXPECT_EQ(loaded.pictureName, L"p9.jpg");
}

TEST_F(FaultStoreTest, ALayerNameWithAQuoteIsATableNameLikeAnyOther) {
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask, {L"a\"b"});
  // Init moves the store to this layer's own table in the same database.
  ASSERT_TRUE(Store().Init(L"a\"b", DefectWork::Inspection));
  std::int32_t id = 0;
  ASSERT_TRUE(Store().InsertFault(Record(3, {L"it's", L"\"q\""}), id));
  // Inside a quoted SQL name a double quote is written twice, so the layer a"b is the table
  // "a""b".
  EXPECT_EQ(Sql("select featureID, faultInfo from \"a\"\"b\""), "3|it's*#*\"q\"*#**#**#**#**#**#*");
  FaultRecord loaded;
  ASSERT_TRUE(Store().LoadFault(L"a\"b", 3, loaded));
  // The first level is the device type and the second the device kind.
  EXPECT_EQ(loaded.deviceType, L"it's");
  EXPECT_EQ(loaded.deviceKind, L"\"q\"");
  EXPECT_EQ(Store().CountFaults(L"a\"b", 0), 1);
}

TEST_F(FaultStoreTest, DatabaseErrorsAreShownWithSqlitesTextExceptByDeleting) {
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  std::int32_t id = 0;
  ASSERT_TRUE(Store().InsertFault(Record(5, {L"a"}), id));
  // The trigger makes each later insert fail inside SQLite with a text the test knows and can look
  // for in the message box.
  Sql("create trigger refuse before insert on \"杆塔\" begin select raise(abort, '不许插入'); "
      "end;");
  // Forgets what was shown during the setup, so that the count below is of the failed insert
  // alone.
  ClearMessageBoxScript();
  id = 0;
  EXPECT_FALSE(Store().InsertFault(Record(5, {L"b"}), id));
  // A failed insert leaves the caller's id as it was.
  EXPECT_EQ(id, 0);
  const std::vector<std::wstring> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(L"不许插入"), std::wstring::npos) << Utf8(boxes[0]);
  // No such defect: nothing changed, nothing reported done.
  EXPECT_FALSE(Store().UpdateFault(Record(5, {L"c"}), 9));
  EXPECT_FALSE(Store().DeleteFault(9));
  EXPECT_TRUE(Boxes().empty());
  // Dropped behind the store's back while it is open, which makes the statements that follow fail.
  Sql("drop table \"杆塔\"");
  EXPECT_FALSE(Store().DeleteFault(1));
  EXPECT_TRUE(Boxes().empty());
  // Counting returns 0 for an error as it does for no defects; the message box is what tells them
  // apart.
  EXPECT_EQ(Store().CountFaults(kPoleLayer, 0), 0);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(FaultStoreTest, RepairWorkNeedsTheProjectsFiveColumnTable) {
  StartView();
  OpenProject(CKel_MapperView::kRepairTask);
  // Repair work creates no table of its own; without the one delivered with the project the store
  // stays closed.
  EXPECT_FALSE(Store().IsOpen());
  EXPECT_EQ(Sql(".tables"), "");
  EXPECT_FALSE(Store().ConfirmRepair(1, true, L"x.jpg"));
  // The fifth column, repairResult, is what sets this table apart from the one for inspection, and
  // it moves the photo one column further.
  Sql("create table \"杆塔\"(faultID INTEGER PRIMARY KEY AUTOINCREMENT, featureID int,"
      " faultInfo text, repairResult text, picture_name text);"
      "insert into \"杆塔\"(featureID, faultInfo, repairResult, picture_name) values"
      "(57, '线路*#*杆塔*#*横担*#**#**#*锈蚀*#**#*一般', '未处理', '57_1.jpg');");
  // Opens the store again in the project that is already open, now that the table exists.
  view->OpenFaultStore(CKel_MapperView::kRepairTask);
  ASSERT_TRUE(Store().IsOpen());
  ClearMessageBoxScript();
  ASSERT_TRUE(Store().ConfirmRepair(1, true, L"57_2.jpg"));
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"更新成功！"});
  // One call sets both the state and the photo; the old 57_1.jpg is replaced.
  EXPECT_EQ(Sql("select repairResult, picture_name from \"杆塔\""), "已处理|57_2.jpg");
  Geo_string state, photo;
  ASSERT_TRUE(Store().ReadRepair(kPoleLayer, 1, state, photo));
  EXPECT_EQ(state, L"已处理");
  EXPECT_EQ(photo, L"57_2.jpg");
  EXPECT_FALSE(Store().ReadRepair(kPoleLayer, 2, state, photo));
  auto list = List();
  ASSERT_TRUE(Store().FillFaultList(kPoleLayer, 57, *list));
  EXPECT_EQ(ListTexts(*list), (Rows{{L"1", L"57", L"线路", L"杆塔", L"横担", L"", L"", L"锈蚀", L"",
                                     L"一般", L"已处理", L"57_2.jpg"}}));
  FaultRecord loaded;
  ASSERT_TRUE(Store().LoadFault(kPoleLayer, 57, loaded));
  // The photo comes from its own column in a five-column table as well, not from the repair state
  // in front of it.
  EXPECT_EQ(loaded.pictureName, L"57_2.jpg");
  ASSERT_TRUE(Store().ConfirmRepair(1, false, L""));
  // Taking the repair back with an empty photo name also clears the stored photo.
  EXPECT_EQ(Sql("select repairResult, picture_name from \"杆塔\""), "未处理|");
  EXPECT_FALSE(Store().ConfirmRepair(2, true, L""));
  // A single box, from the successful call above. The one for defect 2, which does not exist,
  // shows no success.
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"更新成功！"});
}

TEST_F(FaultStoreTest, EveryWorkLayerWithDefectsGetsItsFeatures) {
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask, {L"线路甲", L"线路乙"});
  ASSERT_TRUE(Store().Init(kPoleLayer, DefectWork::Inspection));
  // Four situations in one database: a feature with two defects, a layer whose table is empty, a
  // second layer with one defect, and a table with a row but no layer of its name.
  Sql("insert into \"杆塔\"(featureID, faultInfo) values(5, ''), (7, ''), (5, '');"
      "create table if not exists \"线路甲\"(faultID INTEGER PRIMARY KEY, featureID int, faultInfo "
      "text,"
      " picture_name text);"
      "create table if not exists \"线路乙\"(faultID INTEGER PRIMARY KEY, featureID int, faultInfo "
      "text,"
      " picture_name text);"
      "insert into \"线路乙\"(featureID) values(2);"
      "create table \"不是图层\"(faultID, featureID, faultInfo, picture_name);"
      "insert into \"不是图层\"(featureID) values(1);");
  // An entry from before the call, which must be gone afterwards.
  std::map<Geo_string, std::vector<std::int32_t>> features = {{L"旧", {1}}};
  ASSERT_TRUE(Store().CollectFaultFeatures(features));
  // Feature 5 has two defects and is listed once. 线路甲 has no defects and 不是图层 is no layer of the
  // project, so neither appears.
  const std::map<Geo_string, std::vector<std::int32_t>> expected = {{kPoleLayer, {5, 7}},
                                                                    {L"线路乙", {2}}};
  EXPECT_EQ(features, expected);
}

// Rows in order: a label, whether it selects, and the current pole after
// it (0: none yet).
TEST_F(FaultStoreTest, ALabelsIdInParenthesesMakesItsPoleCurrentAndShowsIt) {
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  SetFix(1);
  // Ids 1 to 57 now exist, so 58 is the first that a label can name in vain.
  AddPoles(57, FixPosition());
  // 4294967353 is 2^32 + 57 and would become pole 57 if cut to 32 bits, so it must be refused.
  // Extra closing parentheses do no harm: "(2)))" still gives 2. A refused label leaves the
  // current pole as it was.
  const struct {
    const wchar_t* label;
    bool selects;
    int current;
  } cases[] = {
      {L"abc", false, 0},    {L"x(0)", false, 0},          {L"杆A:1号杆塔(57)", true, 57},
      {L"abc", false, 57},   {L"x(0)", false, 57},         {L"x(58)", false, 57},
      {L"x(-3)", false, 57}, {L"(4294967353)", false, 57}, {L"杆A:1号杆塔(2)))", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.label));
    const Gis_PointXYZ centreBefore = VisibleCentre();
    EXPECT_EQ(Store().SelectListedFeature(c.label), c.selects);
    FaultFeatureRef current;
    ASSERT_EQ(Store().GetCurrentFeature(current), c.current != 0);
    // Before the first accepted label there is no pole to compare with.
    if (c.current == 0) continue;
    EXPECT_EQ(current.featureId, c.current);
    EXPECT_EQ(current.layerName, kPoleLayer);
    Gis_ObjPtr<ITF_VectorFeature> feature;
    ASSERT_TRUE(Store().GetCurrentFeatureItf(feature));
    EXPECT_EQ(feature->GetId(), uint32_t(c.current));
    // Shown when taken: the map's centre is the pole; otherwise the map
    // stays.
    Gis_EnvelopeRect pole{};
    // The envelope of a point has no size, so its left and top edges are the point's coordinates.
    feature->GetEnvelope(&pole);
    const Gis_PointXYZ centre = VisibleCentre();
    EXPECT_NEAR(centre.x, c.selects ? pole.left : centreBefore.x, 1e-6);
    EXPECT_NEAR(centre.y, c.selects ? pole.top : centreBefore.y, 1e-6);
  }
}

// Rows: the pole's offset from the fix in map units (a metre project) and
// the entry shown; no fix shows none.
TEST_F(FaultStoreTest, TheSelectedPolesDistanceIsShownInTheComboBox) {
  // Up to and including 1000 the entry is in metres, above it in kilometres, both with two
  // decimals: 1000.0 gives "1000.00m", while 1000.5 is 1.0005 km and gives "1.00km".
  const struct {
    double east;
    bool fix;
    const wchar_t* entry;
  } cases[] = {{1000.0, false, L"57:未定位"},
               {1000.0, true, L"57:1000.00m"},
               {1000.5, true, L"57:1.00km"},
               {3.004, true, L"57:3.00m"},
               {2500.0, true, L"57:2.50km"}};
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  SetFix(1);
  const Gis_PointXYZ fix = FixPosition();
  // The row of poles starts 100 km to the west, so pole 57 is 94.4 km off until a case moves it.
  AddPoles(57, {fix.x - 100000.0, fix.y, 0});
  // Nothing is selected yet, so there is no distance to show.
  EXPECT_FALSE(Store().BuildDistanceList());
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.entry));
    MovePole(57, {fix.x + c.east, fix.y, 0});
    SelectPole(57);
    // Set for every case, since the first one runs without a position and the later ones need it
    // back.
    SetFix(c.fix ? 1 : 0);
    ASSERT_TRUE(Store().BuildDistanceList());
    EXPECT_EQ(ComboText(), c.entry);
    FaultFeatureRef current;
    // Building the entry also makes the selected pole the current one.
    ASSERT_TRUE(Store().GetCurrentFeature(current));
    EXPECT_EQ(current.featureId, 57);
  }
}

// Rows: the project's coordinates and what a pole a known way off the
// position measures. Web-map coordinates are Mercator metres, longer than
// the ground by 1/cos(latitude); degrees are measured on the ground.
TEST_F(FaultStoreTest, TheDistanceIsMeasuredAsTheProjectsCoordinatesCallFor) {
  // Sends tile requests to the local machine, so that the web-map project does not depend on the
  // network.
  setenv("OMBRIX_TILE_HOSTS", "127.0.0.1:9", 1);
  const double kMetresPerDegree = 111320.69507081911;
  // The first case is a 3-4-5 triangle: 300 and 400 give 500. The second goes 0.01 degree north,
  // about 1113 m. The third shortens 1000 Mercator metres by the cosine of the latitude; at 60
  // degrees, for example, 500 m would be left.
  const struct {
    const char* name;
    const wchar_t* spatialValue;
    int coordType;
    double dx, dy;
    double metres;
  } cases[] = {
      {"metres", workspace_test::kGauss117, 0, 300.0, 400.0, 500.0},
      {"degrees",
       L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,",
       0, 0.0, 0.01, 0.01 * kMetresPerDegree},
      {"web map", workspace_test::kGauss117, 1, 1000.0, 0.0,
       1000.0 * std::cos(kLatitude * M_PI / 180)},
  };
  StartView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Geo_string> errors;
    // The distance from the start of the array is the index of the case, so the projects are named
    // D0, D1 and D2.
    const std::wstring name = L"D" + std::to_wstring(&c - cases);
    ASSERT_TRUE(Workspace().CreateProject(name.c_str(),
                                          {c.spatialValue, workspace_test::kNoShift, c.coordType},
                                          {workspace_test::Item(kPoleLayer)}, {}, errors));
    ASSERT_TRUE(view->OpenProject(name.c_str(), errors));
    SetFix(1);
    // Asked for after the project is opened, because the offsets are added to it in that project's
    // coordinates.
    const Gis_PointXYZ fix = FixPosition();
    const Gis_PointXYZ at{fix.x + c.dx, fix.y + c.dy, 0};
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
    const uint32_t id = AddPole(at);
    Gis_ObjPtr<ITF_VectorFeature> pole = TakeOut<ITF_VectorFeature>(
        [&](ITF_VectorFeature** out) { agent->GetFeature(int(id), out); });
    ASSERT_TRUE(pole);
    // The tolerance is half a percent of the distance, for example 2.5 m at 500 m.
    EXPECT_NEAR(view->DistanceToFeature(fix, pole.get()), c.metres, c.metres * 0.005);
  }
  unsetenv("OMBRIX_TILE_HOSTS");
}

}  // namespace
}  // namespace view_test

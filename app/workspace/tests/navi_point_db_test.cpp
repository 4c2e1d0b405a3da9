// The waypoint store over a real database in a temporary program folder,
// its CSV import, its conversions through a workspace manager over the
// real engine, and the navigation targets it keeps for the map view.

#include <cmath>
#include <functional>

#include "geo_mercator.h"
#include "workspace/navi_point_db.h"
#include "workspace_fixture.h"

namespace workspace_test {
namespace {

// Compared word for word with what the store records, so a change of its wording has to be made
// here too.
const wchar_t kNoProjectionMessage[] = L"当前系统没有设置参数，只能导入84大地坐标！";
// WGS 84 without a projection: plane coordinates are degrees.
const wchar_t kWgsGeographic[] =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,";

// The iconv program does the conversion, so the bytes in a test file do not come from the code
// that later reads them.
std::string GbkOfUtf8(const std::string& text) {
  return RunProgram({"iconv", "-f", "UTF-8", "-t", "GBK"}, text).output;
}

// UTF-16LE with its byte-order mark.
std::string Utf16OfUtf8(const std::string& text) {
  // With the byte order named in the encoding, iconv writes no mark of its own, so the two bytes
  // FF FE are put in front here.
  return "\xFF\xFE" + RunProgram({"iconv", "-f", "UTF-8", "-t", "UTF-16LE"}, text).output;
}

// A file of the folder holding `bytes`; its path.
Geo_string WriteFile(const fs::path& folder, const std::string& name, const std::string& bytes) {
  WriteBytes(folder / name, bytes);
  return PathText(folder / name);
}

// Holds the message record empty from the start to the end of a test.
class NaviPointDBTest : public TempFolderTest {
 protected:
  // The record lies outside the fixture, so what an earlier test left would count against this
  // one. TearDown wants it empty: a test that provokes messages has to read them itself, and the
  // tests count on StoreMessages emptying the record as it reads.
  void SetUp() override { Geo_ClearRecordedMessages(); }
  void TearDown() override { EXPECT_EQ(StoreMessages(), std::vector<std::wstring>{}); }
  fs::path File() const { return folder / "naviPoints.npt"; }
  // Every row as the sqlite3 tool prints it, the name as UTF-8.
  std::string Rows() const {
    // Without an "order by" SQLite walks the table by rowid, which here is the order of insertion;
    // the expected texts depend on that. Columns are parted by "|" and each row ends in a line
    // feed.
    return Utf8OfGbk(SqliteRows(File(), "select PointName, x, y, ID from NaviPointsTable"));
  }
  Geo_string CsvFile(const std::string& name, const std::string& bytes) const {
    return WriteFile(folder, name, bytes);
  }
};

// The schema is the table alone, without index, primary key or unique column. The database would
// take the same name or ID twice, so keeping both apart is up to the store's own code.
TEST_F(NaviPointDBTest, FirstStartMakesTheTable) {
  CNaviPointDB store;
  EXPECT_TRUE(store.Open());
  EXPECT_EQ(SqliteRows(File(), "select type, name, sql from sqlite_master"),
            "table|NaviPointsTable|CREATE TABLE NaviPointsTable(PointName text,x double,y "
            "double,ID int)\n");
  EXPECT_EQ(store.MaxId(), 0);
  std::vector<NaviPoint> list;
  EXPECT_EQ(store.LoadAll(list), 0);
}

// A new ID is the largest present plus one. With 1, 2, 3 stored, deleting 3 lets the next point
// take 3 again, while deleting 1 leaves a gap and the next takes 4. An ID can therefore pass to
// another point once its own is deleted.
TEST_F(NaviPointDBTest, IdsFollowTheLargestPresent) {
  CNaviPointDB store;
  // No Open comes first, so the first insert has to open the store itself. The three points share
  // one position: the name is what must differ, not the place.
  for (const wchar_t* name : {L"甲", L"乙", L"丙"})
    EXPECT_EQ(store.InsertPoint(name, 116, 39), CNaviPointDB::kInserted);
  EXPECT_EQ(Rows(), "甲|116.0|39.0|1\n乙|116.0|39.0|2\n丙|116.0|39.0|3\n");
  // The raw bytes, seen without the conversion in Rows: two for this character in GBK, where UTF-8
  // would take three.
  EXPECT_EQ(SqliteRows(File(), "select hex(PointName) from NaviPointsTable where ID = 1"),
            "BCD7\n");

  ASSERT_TRUE(store.DeletePoint(L"丙"));
  EXPECT_EQ(store.MaxId(), 2);
  EXPECT_EQ(store.InsertPoint(L"丁", 117, 40), CNaviPointDB::kInserted);
  EXPECT_EQ(store.FindPointId(L"丁"), 3);
  ASSERT_TRUE(store.DeletePoint(L"甲"));
  EXPECT_EQ(store.InsertPoint(L"戊", 118, 41), CNaviPointDB::kInserted);
  EXPECT_EQ(store.FindPointId(L"戊"), 4);
  EXPECT_EQ(store.FindPointId(L"甲"), -1);

  const std::string before = Rows();
  EXPECT_EQ(store.InsertPoint(L"乙", 1, 2), CNaviPointDB::kNameTaken);
  EXPECT_EQ(Rows(), before);
  // True says that the statement ran, not that a row went: deleting an unknown name is no error.
  EXPECT_TRUE(store.DeletePoint(L"none"));
  EXPECT_EQ(Rows(), before);

  // The list starts with one default entry to show that LoadAll appends: it answers the 3 rows it
  // added, the size becomes 4, and the first row read stands at index 1. A caller who wants the
  // stored points alone has to pass an empty list.
  std::vector<NaviPoint> list(1);
  EXPECT_EQ(store.LoadAll(list), 3);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].name, L"乙");
  EXPECT_EQ(list[1].ID, 2);
  EXPECT_EQ(list[3].name, L"戊");
  EXPECT_EQ(list[3].x, 118);
  EXPECT_EQ(list[3].y, 41);

  ASSERT_TRUE(store.DeleteAll());
  EXPECT_EQ(Rows(), "");
  // With the table empty the largest ID counts as 0 again, so numbering restarts at 1.
  EXPECT_EQ(store.InsertPoint(L"甲", 116, 39), CNaviPointDB::kInserted);
  EXPECT_EQ(store.FindPointId(L"甲"), 1);
}

TEST_F(NaviPointDBTest, UpdatesByIdKeepNamesApart) {
  CNaviPointDB store;
  // Both kinds of quote in one name: pasted unescaped into an SQL text, either could end the
  // literal early. The name has to work as a value and as a key.
  const Geo_string quoted = L"O'Neil \"北门\"";
  ASSERT_EQ(store.InsertPoint(L"东门", 116.404269871, 39.915119872), CNaviPointDB::kInserted);
  ASSERT_EQ(store.InsertPoint(quoted, 117, 40), CNaviPointDB::kInserted);
  NaviPoint point;
  ASSERT_TRUE(store.FindPoint(L"东门", point));
  EXPECT_EQ(point.ID, 1);
  EXPECT_EQ(point.name, L"东门");
  EXPECT_EQ(point.x, 116.404269871);
  EXPECT_EQ(point.y, 39.915119872);

  const std::string before = Rows();
  // The name belongs to ID 2, so giving it to ID 1 is refused and the position stays as well. An
  // unknown ID such as 9 is different: the update answers true and changes no row.
  EXPECT_FALSE(store.UpdatePoint(1, quoted, 1, 2));
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(store.UpdatePoint(9, L"西门", 1, 2));
  EXPECT_EQ(Rows(), before);

  // A point may keep its own name, so the check for a taken name has to leave out the row being
  // updated. The insert kept all nine decimals, but an update rounds to six: 116.404269871 becomes
  // 116.40427 and 39.915119872 becomes 39.91512, even though the caller passed the same values.
  ASSERT_TRUE(store.UpdatePoint(1, L"东门", 116.404269871, 39.915119872));
  ASSERT_TRUE(store.FindPoint(L"东门", point));
  EXPECT_EQ(point.x, 116.40427);
  EXPECT_EQ(point.y, 39.91512);
  ASSERT_TRUE(store.UpdatePoint(2, quoted, 118.25, 41.5));
  ASSERT_TRUE(store.FindPoint(quoted, point));
  EXPECT_EQ(point.x, 118.25);
  EXPECT_EQ(point.y, 41.5);
  ASSERT_TRUE(store.UpdatePoint(2, L"南门", 118.5, 41.25));
  EXPECT_EQ(Rows(), "东门|116.40427|39.91512|1\n南门|118.5|41.25|2\n");
  EXPECT_FALSE(store.FindPoint(quoted, point));
  EXPECT_EQ(point.x, 118.25);  // as the last find left it
}

// A name without a GBK form is refused: stored it would be "", and as a
// key it would reach the waypoints whose name is "".
TEST_F(NaviPointDBTest, NamesWithoutCodePageFormAreRefused) {
  CNaviPointDB store;
  ASSERT_EQ(store.InsertPoint(L"", 116, 39), CNaviPointDB::kInserted);
  ASSERT_EQ(store.InsertPoint(L"甲", 117, 40), CNaviPointDB::kInserted);
  const std::string before = Rows();
  const Geo_string korean = L"한국";
  NaviPoint point;
  // If the name were turned into "" on the way, this would meet the row stored above and answer
  // kNameTaken; kInsertFailed shows that it was stopped earlier.
  EXPECT_EQ(store.InsertPoint(korean, 1, 2), CNaviPointDB::kInsertFailed);
  EXPECT_FALSE(store.UpdatePoint(2, korean, 1, 2));
  EXPECT_FALSE(store.DeletePoint(korean));
  EXPECT_FALSE(store.FindPoint(korean, point));
  EXPECT_EQ(store.FindPointId(korean), -1);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(point.name, L"");
}

// Database errors: the operations that show them answer their failure
// value after the message, the others quietly; no row is lost.
TEST_F(NaviPointDBTest, DatabaseErrorsAnswerTheFailureValue) {
  CNaviPointDB store;
  ASSERT_EQ(store.InsertPoint(L"甲", 116, 39), CNaviPointDB::kInserted);
  const std::string before = Rows();
  // The triggers make each write fail while the file still opens and the table can still be read,
  // so the errors come from the statements themselves and not from opening.
  SqliteRows(File(),
             "create trigger no_insert before insert on NaviPointsTable begin select "
             "raise(abort, 'no insert'); end;"
             "create trigger no_update before update on NaviPointsTable begin select "
             "raise(abort, 'no update'); end;"
             "create trigger no_delete before delete on NaviPointsTable begin select "
             "raise(abort, 'no delete'); end");
  EXPECT_EQ(store.InsertPoint(L"乙", 1, 2), CNaviPointDB::kInsertFailed);
  EXPECT_FALSE(store.UpdatePoint(1, L"乙", 1, 2));
  EXPECT_FALSE(store.DeleteAll());
  EXPECT_FALSE(store.DeletePoint(L"甲"));
  // Four calls fail but three messages appear: of the two deletes one reports and the other fails
  // quietly.
  EXPECT_EQ(StoreMessages(), (std::vector<std::wstring>{L"SQLITE_CONSTRAINT[19]: no insert",
                                                        L"SQLITE_CONSTRAINT[19]: no update",
                                                        L"SQLITE_CONSTRAINT[19]: no delete"}));
  EXPECT_EQ(Rows(), before);

  // Selects fire no trigger: the table moved aside breaks them.
  SqliteRows(File(), "alter table NaviPointsTable rename to Kept");
  const std::wstring noTable = L"SQLITE_ERROR[1]: no such table: NaviPointsTable";
  NaviPoint point;
  // A marker value: a find that fails must leave the caller's point as it was.
  point.name = L"untouched";
  std::vector<NaviPoint> list;
  EXPECT_FALSE(store.FindPoint(L"甲", point));
  EXPECT_EQ(store.LoadAll(list), 0);
  EXPECT_EQ(StoreMessages(), (std::vector<std::wstring>{noTable, noTable}));
  EXPECT_EQ(point.name, L"untouched");
  // These two come after the record was read, so a message from either would fail TearDown. MaxId
  // answers 0 here just as for an empty table, so its caller cannot tell an error from an empty
  // store.
  EXPECT_EQ(store.MaxId(), 0);
  EXPECT_EQ(store.FindPointId(L"甲"), -1);
  EXPECT_EQ(Utf8OfGbk(SqliteRows(File(), "select PointName, x, y, ID from Kept")), before);
}

TEST_F(NaviPointDBTest, StoreThatDoesNotOpenFailsEverything) {
  // SQLite makes a missing file but not a missing folder, so a program folder that does not exist
  // keeps the database from opening. The variable is set before the store is made.
  setenv("OMBRIX_PROGRAM_DIR", (folder / "none").c_str(), 1);
  CNaviPointDB store;
  EXPECT_FALSE(store.Open());
  NaviPoint point;
  std::vector<NaviPoint> list;
  EXPECT_EQ(store.InsertPoint(L"甲", 116, 39), CNaviPointDB::kInsertFailed);
  EXPECT_FALSE(store.UpdatePoint(1, L"甲", 116, 39));
  EXPECT_FALSE(store.DeletePoint(L"甲"));
  EXPECT_FALSE(store.DeleteAll());
  EXPECT_EQ(store.MaxId(), 0);
  EXPECT_FALSE(store.FindPoint(L"甲", point));
  EXPECT_EQ(store.FindPointId(L"甲"), -1);
  EXPECT_EQ(store.LoadAll(list), 0);
  EXPECT_TRUE(list.empty());
  // The failed opening must not create the folder either.
  EXPECT_FALSE(fs::exists(folder / "none"));
}

TEST_F(NaviPointDBTest, CsvLines) {
  // Blanks around a number are dropped, but the name is taken as it stands, leading blank
  // included, and may be empty. Fields after the third are ignored.
  const struct {
    const wchar_t* line;
    const wchar_t* name;
    double x, y;
  } points[] = {
      {L"P1,116.3,39.9", L"P1", 116.3, 39.9},
      {L"南门, 116.3 ,39.9,备注,", L"南门", 116.3, 39.9},
      {L" P1,+1e2,-0.5", L" P1", 100, -0.5},
      {L",116,39", L"", 116, 39},
  };
  for (const auto& c : points) {
    NaviPoint point;
    ASSERT_TRUE(CNaviPointDB::ParseCsvLine(c.line, point)) << Utf8(c.line);
    EXPECT_EQ(point.name, c.name) << Utf8(c.line);
    EXPECT_EQ(point.x, c.x) << Utf8(c.line);
    EXPECT_EQ(point.y, c.y) << Utf8(c.line);
  }
  // Short lines, and lines whose x or y is no finite number.
  const wchar_t* const skipped[] = {
      L"P2,116.3",     L"P2",         L"P2,abc,39",   L"P2,116,abc", L"P2,,39",
      L"P2,116.3x,39", L"P2,116,39;", L"P2,nan,39",   L"P2,116,inf", L"P2,+-116,39",
      L"P2,１１６,39", L"P2,0x10,39", L"P2,1e999,39",
  };
  // The parser has to be stricter than a plain strtod, which accepts nan, inf and 0x10, stops
  // quietly at the x of 116.3x and gives infinity for 1e999. A refused line leaves the point
  // untouched.
  for (const wchar_t* line : skipped) {
    NaviPoint point;
    point.name = L"old";
    EXPECT_FALSE(CNaviPointDB::ParseCsvLine(line, point)) << Utf8(line);
    EXPECT_EQ(point.name, L"old") << Utf8(line);
  }
}

TEST_F(NaviPointDBTest, CsvImportInWgs84) {
  CNaviPointDB store;
  // Takes ID 1 and the name that a later line of the file repeats. That line must be passed over,
  // leaving 1 and 2 as the position instead of 118 and 41.
  ASSERT_EQ(store.InsertPoint(L"东门", 1, 2), CNaviPointDB::kInserted);
  const std::string text =
      "名称,经度,纬度\r\n"
      "P1,116.3,39.9\r\n"
      "\r\n\r\n"
      "P2,abc,39\n"
      "P3,116.5\n"
      "\n"
      "东门,118,41\n"
      "南门,117.25,40.125,多余\r\n";
  // The title line, empty lines, P2 without a number and P3 without a latitude are all skipped,
  // yet the import answers true. Skipped lines use up no ID: P1 gets 2 and the last line gets 3.
  ASSERT_TRUE(store.ImportCsv(CsvFile("points.csv", GbkOfUtf8(text)), true));
  EXPECT_EQ(Rows(), "东门|1.0|2.0|1\nP1|116.3|39.9|2\n南门|117.25|40.125|3\n");

  // The UTF-16 twin of the file reads the same.
  ASSERT_TRUE(store.DeleteAll());
  // DeleteAll restarts the numbering, so with this point back as ID 1 the second import has to
  // give the same rows, IDs included.
  ASSERT_EQ(store.InsertPoint(L"东门", 1, 2), CNaviPointDB::kInserted);
  ASSERT_TRUE(store.ImportCsv(CsvFile("wide.csv", Utf16OfUtf8(text)), true));
  EXPECT_EQ(Rows(), "东门|1.0|2.0|1\nP1|116.3|39.9|2\n南门|117.25|40.125|3\n");
}

// True does not mean that points came in. A file whose extension is not lower-case csv is passed
// over with true, and the first line counts as a title even if it looks like a point; false is
// left for an empty file, a missing one or a folder.
TEST_F(NaviPointDBTest, CsvFilesThatImportNothing) {
  CNaviPointDB store;
  const std::string lines = "title\nP1,116.3,39.9\n";
  const struct {
    const char* what;
    Geo_string path;
    bool result;
  } cases[] = {
      {"capital extension", CsvFile("points.CSV", lines), true},
      {"other extension", CsvFile("points.txt", lines), true},
      {"no extension", CsvFile("points", lines), true},
      {"title only", CsvFile("title.csv", "P0,1,2\n"), true},
      {"empty file", CsvFile("empty.csv", ""), false},
      {"missing file", PathText(folder / "missing.csv"), false},
      {"folder", PathText(folder / "dir.csv"), false},
      {"name without code-page form", CsvFile("korean.csv", Utf16OfUtf8("t\n한,1,2\n")), true},
  };
  fs::create_directory(folder / "dir.csv");
  // One store serves all cases, so a row let in by one would also show in those after it.
  for (const auto& c : cases) {
    EXPECT_EQ(store.ImportCsv(c.path, true), c.result) << c.what;
    EXPECT_EQ(Rows(), "") << c.what;
  }
}

TEST_F(NaviPointDBTest, TargetsAreCopiedWhole) {
  CNaviPointDB store;
  NaviTarget target;
  // With no target there is no valid index, not even 0, and the caller's target keeps its
  // defaults.
  EXPECT_FALSE(store.GetTarget(0, target));
  EXPECT_EQ(target.radius, 10.0);
  EXPECT_EQ(target.reached, 0);

  store.AddTarget({L"地图刺点", 500100.5, 3320000.25, 0, 0, 10.0});
  store.AddTarget({L"东门", 1, 2, 3, 1, 25.5});
  store.SetNavigating(true);
  store.SetNaviMode(1);
  // Valid indexes run from 0 to TargetCount() - 1. With two targets, 2 and -1 are refused.
  EXPECT_FALSE(store.GetTarget(store.TargetCount(), target));
  EXPECT_FALSE(store.GetTarget(-1, target));
  EXPECT_FALSE(store.MarkTargetReached(2));
  ASSERT_TRUE(store.MarkTargetReached(0));
  ASSERT_TRUE(store.GetTarget(0, target));
  EXPECT_EQ(target.name, L"地图刺点");
  EXPECT_EQ(target.x, 500100.5);
  EXPECT_EQ(target.y, 3320000.25);
  EXPECT_EQ(target.reached, 1);
  EXPECT_EQ(target.radius, 10.0);
  ASSERT_TRUE(store.GetTarget(1, target));
  EXPECT_EQ(target.name, L"东门");
  EXPECT_EQ(target.z, 3);
  EXPECT_EQ(target.reached, 1);
  EXPECT_EQ(target.radius, 25.5);

  // Clearing the targets also ends navigation and sets the mode back to 0, so a caller who adds
  // new targets has to set both again.
  store.ClearTarget();
  EXPECT_EQ(store.TargetCount(), 0);
  EXPECT_FALSE(store.IsNavigating());
  EXPECT_EQ(store.GetNaviMode(), 0);
  EXPECT_FALSE(store.GetTarget(0, target));
}

// Conversions through the open project.
class NaviPointWorkspaceTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    // Cleared after the base set-up, so messages from building the workspace do not count. This
    // fixture adds no check at the end; a test that cares reads the record itself.
    Geo_ClearRecordedMessages();
  }
  fs::path File() const { return folder / "naviPoints.npt"; }
  Geo_string CsvFile(const std::string& name, const std::string& bytes) const {
    return WriteFile(folder, name, bytes);
  }
  // The store is given manager.get(), which leaves ownership with the manager. As a member of the
  // derived class it is destroyed before the members of the base class.
  CNaviPointDB store;
};

TEST_F(NaviPointWorkspaceTest, WithoutWorkspaceNothingConverts) {
  // An insert in degrees needs no conversion and so works without a workspace; this row is the one
  // counted at the end.
  ASSERT_EQ(store.InsertPoint(L"东门", 116, 39), CNaviPointDB::kInserted);
  NaviPoint point;
  std::vector<NaviPoint> list;
  EXPECT_FALSE(store.SetWorkspace(nullptr));
  EXPECT_EQ(store.AddPointPlane(L"南门", 500000, 3000000), CNaviPointDB::kNoWorkspace);
  EXPECT_FALSE(store.UpdatePointPlane(1, L"东门", 500000, 3000000));
  EXPECT_FALSE(store.GetPointPlane(L"东门", point));
  EXPECT_FALSE(store.GetPointForMap(L"东门", point));
  EXPECT_EQ(store.LoadList(list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(point.name, L"");
  // Plane coordinates with no workspace to convert them: every line fails.
  ASSERT_TRUE(store.ImportCsv(CsvFile("p.csv", "t\nP1,500000,3000000\n"), false));
  EXPECT_EQ(SqliteRows(File(), "select count(*) from NaviPointsTable"), "1\n");
  EXPECT_TRUE(StoreMessages().empty());
}

// Plane coordinates of a Beijing 1954 Gauss-Krueger project reach the
// store as WGS 84 and come back to within 1 mm. (The store keeps no
// height: both ways convert at height 0, which under a datum shift of
// some 100 m moves a point by millimetres.)
TEST_F(NaviPointWorkspaceTest, PlaneCoordinatesGoThroughTheProject) {
  // Set before Create, so that the project is made with this system.
  spatialValue = kBeijing117;
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  ASSERT_TRUE(store.SetWorkspace(manager.get()));
  ASSERT_TRUE(store.ImportCsv(
      CsvFile("plane.csv", GbkOfUtf8("点名,东,北\n北门,500100.5,3320000.25\nP2,431234.125,"
                                     "4412345.75\n")),
      false));
  EXPECT_EQ(store.AddPointPlane(L"东门", 512000, 3330000), CNaviPointDB::kInserted);
  // The import gave IDs 1 and 2 and the point above took 3. This name is already there, and a
  // different position does not make it acceptable.
  EXPECT_EQ(store.AddPointPlane(L"北门", 1, 2), CNaviPointDB::kNameTaken);
  EXPECT_TRUE(StoreMessages().empty());

  const struct {
    const wchar_t* name;
    double x, y;
  } places[] = {
      {L"北门", 500100.5, 3320000.25}, {L"P2", 431234.125, 4412345.75}, {L"东门", 512000, 3330000}};
  std::vector<NaviPoint> list;
  ASSERT_EQ(store.LoadList(list), 3);
  for (std::size_t i = 0; i < std::size(places); ++i) {
    const auto& p = places[i];
    SCOPED_TRACE(Utf8(p.name));
    EXPECT_EQ(list[i].name, p.name);
    // Nine decimals of a degree are about 0.1 mm on the ground, so the rounding in the store fits
    // well within the 1 mm allowed. The places are listed in the order of insertion because they
    // are matched to the list by index.
    EXPECT_NEAR(list[i].x, p.x, 1e-3);
    EXPECT_NEAR(list[i].y, p.y, 1e-3);
    // Stored as the project's conversion gives it, to 9 decimals.
    NaviPoint stored, plane, map;
    ASSERT_TRUE(store.FindPoint(p.name, stored));
    double lon, lat, h;
    ASSERT_TRUE(manager->PlaneToGeo(p.x, p.y, 0, lon, lat, h));
    EXPECT_NEAR(stored.x, lon, 1e-9);
    EXPECT_NEAR(stored.y, lat, 1e-9);
    ASSERT_TRUE(store.GetPointPlane(p.name, plane));
    ASSERT_TRUE(store.GetPointForMap(p.name, map));
    EXPECT_EQ(plane.ID, stored.ID);
    EXPECT_EQ(plane.name, p.name);
    // Compared exactly: the list, the single point and the map point of this project must come
    // from the same stored degrees by the same conversion.
    EXPECT_EQ(plane.x, list[i].x);
    EXPECT_EQ(map.x, plane.x);
    EXPECT_EQ(map.y, plane.y);
  }

  // An update in plane coordinates is kept to 6 decimals of a degree,
  // some 0.1 m.
  ASSERT_TRUE(store.UpdatePointPlane(3, L"东门", 512345.5, 3331234.5));
  NaviPoint plane;
  ASSERT_TRUE(store.GetPointPlane(L"东门", plane));
  // Rounding to six decimals shifts a coordinate by at most 0.0000005 degree, some 0.06 m along a
  // meridian, which stays under the 0.1 m allowed.
  EXPECT_NEAR(plane.x, 512345.5, 0.1);
  EXPECT_NEAR(plane.y, 3331234.5, 0.1);
  EXPECT_FALSE(store.UpdatePointPlane(3, L"北门", 512345.5, 3331234.5));
  // A position the transformation has no answer for is not stored.
  EXPECT_EQ(store.AddPointPlane(L"远点", std::nan(""), 3331234.5), CNaviPointDB::kInsertFailed);
  EXPECT_FALSE(store.UpdatePointPlane(3, L"东门", 512345.5, std::nan("")));
  EXPECT_EQ(store.FindPointId(L"远点"), -1);
  EXPECT_TRUE(StoreMessages().empty());
}

TEST_F(NaviPointWorkspaceTest, MapUnitsOfTheWebMapAreMercator) {
  // The last argument is the coordinate type; 1 makes the map units Mercator instead of the
  // project's plane.
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}, {}, 1));
  ASSERT_TRUE(store.SetWorkspace(manager.get()));
  ASSERT_EQ(store.InsertPoint(L"东门", 116.404269871, 39.915119872), CNaviPointDB::kInserted);
  NaviPoint map;
  ASSERT_TRUE(store.GetPointForMap(L"东门", map));
  double x, y;
  LonLatToMercator(116.404269871, 39.915119872, x, y);
  EXPECT_EQ(map.name, L"东门");
  EXPECT_EQ(map.ID, 1);
  // Exact equality holds because the insert kept all nine decimals, so both sides project the same
  // numbers.
  EXPECT_EQ(map.x, x);
  EXPECT_EQ(map.y, y);
  EXPECT_FALSE(store.GetPointForMap(L"西门", map));
}

// A project without projection can take WGS 84 only: the import says so
// once, then goes on.
TEST_F(NaviPointWorkspaceTest, ProjectWithoutProjectionWarnsOnceAndImports) {
  spatialValue = kWgsGeographic;
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  // Makes sure the project really has no projection, since otherwise the warning below would not
  // be due.
  ASSERT_EQ(manager->IsProjected(), 0);
  ASSERT_TRUE(store.SetWorkspace(manager.get()));
  ASSERT_TRUE(
      store.ImportCsv(CsvFile("p.csv", "name,lon,lat\nP1,116.3,39.9\nP2,117.5,40.25\n"), true));
  // Two points came in but there is one message: the warning belongs to the file, not to its
  // lines. The next import warns again, so it is once per call and not once per store.
  EXPECT_EQ(StoreMessages(), std::vector<std::wstring>{kNoProjectionMessage});
  EXPECT_EQ(SqliteRows(File(), "select PointName, x, y, ID from NaviPointsTable"),
            "P1|116.3|39.9|1\nP2|117.5|40.25|2\n");
  // Even a file of another extension is warned about, and not read.
  ASSERT_TRUE(store.ImportCsv(CsvFile("p.txt", "name\nP3,1,2\n"), true));
  EXPECT_EQ(StoreMessages(), std::vector<std::wstring>{kNoProjectionMessage});
  EXPECT_EQ(store.FindPointId(L"P3"), -1);

  // The plane coordinates of such a project are degrees.
  std::vector<NaviPoint> list;
  ASSERT_EQ(store.LoadList(list), 2);
  EXPECT_NEAR(list[0].x, 116.3, 1e-9);
  EXPECT_NEAR(list[0].y, 39.9, 1e-9);
}

}  // namespace
}  // namespace workspace_test

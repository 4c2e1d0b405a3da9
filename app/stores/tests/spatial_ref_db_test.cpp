/*
 * Runs CSpatialRefDB against real SQLite files in a temporary folder. The tests change data
 * through the store and then read the files directly with SqliteRows, so they check the stored
 * bytes, column order and rounding as well as what the store returns. Making a store already opens
 * its files; calling Open again is harmless on an open store and a new try on a closed one.
 * Messages are recorded between calls, and the expectations rely on StoreMessages handing over
 * what has gathered since it was last read.
 */
#include <functional>

#include "settings_test_files.h"
#include "stores/spatial_ref_db.h"

namespace {

using namespace settings_test;

// The store is expected to give these texts back character for character, the trailing comma
// included. kGauss/kPara and kWgs/kNoShift are used as pairs that differ in both parts, so an
// update that missed one part would show.
const wchar_t kGauss[] =
    L"GCS_Beijing_1954,D_Beijing_1954,Krasovsky_1940,6378245.0,298.3,0.0,Degree,"
    L"0.017453292519943295,Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";
const wchar_t kWgs[] =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,";
const wchar_t kPara[] = L"0,120.5,-40.25,60,0,0,0,1.000002,0,0,0,0,";
const wchar_t kNoShift[] = L"0,0,0,0,0,0,0,1,0,0,0,0,";

// Takes east before north, while the table holds north in p_x and east in p_y: Point(L"A", 1, 2)
// is read back from the file as A|2.0|1.0. Values left out are stored as 0.0.
ControlPoint Point(const wchar_t* name, double east, double north, double h = 0, double B = 0,
                   double L = 0, double H = 0) {
  ControlPoint point;
  point.name = name;
  point.east = east;
  point.north = north;
  point.h = h;
  point.B = B;
  point.L = L;
  point.H = H;
  return point;
}

class SpatialRefDBTest : public TempFolderTest {
 protected:
  // Messages are recorded outside the fixture, so one left by an earlier test would otherwise fail
  // the checks for silence.
  void SetUp() override { Geo_ClearRecordedMessages(); }
  fs::path Systems() const { return folder / "spatialRef.sp"; }
  fs::path Points() const { return folder / "ctrPoints.cpt"; }
  // The stored systems, texts as UTF-8.
  std::string SystemRows() const {
    // The file holds GBK bytes, which are converted here so that they compare with the UTF-8
    // literals. The select has no order by; the expected texts count on SQLite walking the table
    // by rowid, which is the order of insertion here.
    return Utf8OfGbk(SqliteRows(Systems(), "select * from SpatialRefTable"));
  }
  std::string PointRows() const {
    return Utf8OfGbk(SqliteRows(Points(), "select * from ControlPointsTable"));
  }
  // A trigger that aborts every insert into the table.
  static void RefuseInserts(const fs::path& file, const std::string& table) {
    // raise(abort) undoes only the failing statement and leaves an open transaction open. A delete
    // made earlier in the same transaction therefore comes back only if the store rolls it back.
    SqliteRows(file, "create trigger refuse before insert on " + table +
                         " begin select raise(abort, 'refused'); end");
  }
};

TEST_F(SpatialRefDBTest, FirstStartMakesBothFilesWithTheirTables) {
  CSpatialRefDB store;
  EXPECT_TRUE(store.Open());
  // SQLite keeps the column part of the create statement as it was typed, so this comparison also
  // fixes the blanks, the column order and the spelling SptialValue.
  EXPECT_EQ(SqliteRows(Systems(), "select type, name, sql from sqlite_master"),
            "table|SpatialRefTable|CREATE TABLE SpatialRefTable(name text,SptialValue "
            "text,RefPara text)\n");
  EXPECT_EQ(SqliteRows(Points(), "select type, name, sql from sqlite_master"),
            "table|ControlPointsTable|CREATE TABLE ControlPointsTable(PointName text,p_x double,"
            "p_y double,p_h double,wgs_b double,wgs_l double,wgs_h double)\n");
  // An empty table counts 0 rows, and the number offered is the count plus one.
  EXPECT_EQ(store.NextSpatialRefName(), L"坐标系统1");
  EXPECT_TRUE(store.AddSpatialRef(store.NextSpatialRefName(), kGauss, kPara));
  // hex() shows the raw bytes: two for each Chinese character in GBK and 31 for the ASCII digit 1.
  // UTF-8 would take three bytes for each of these characters.
  EXPECT_EQ(SqliteRows(Systems(), "select hex(name) from SpatialRefTable"), "D7F8B1EACFB5CDB331\n");
  EXPECT_TRUE(StoreMessages().empty());
}

// The default name counts the rows and never looks at their names.
TEST_F(SpatialRefDBTest, DefaultNameFollowsTheCount) {
  CSpatialRefDB store;
  for (const wchar_t* name : {L"北京54", L"坐标系统7", L"西安80"})
    ASSERT_TRUE(store.AddSpatialRef(name, kGauss, kPara));
  // Three rows give 4, although a system numbered 7 is there; after one delete, two rows give 3.
  EXPECT_EQ(store.NextSpatialRefName(), L"坐标系统4");
  ASSERT_TRUE(store.DeleteSpatialRef(L"北京54"));
  EXPECT_EQ(store.NextSpatialRefName(), L"坐标系统3");
}

TEST_F(SpatialRefDBTest, CoordinateSystemsByName) {
  CSpatialRefDB store;
  // Holds both kinds of quote and Chinese text: put into an SQL statement unescaped, the single
  // quote would end the literal early.
  const Geo_string quoted = L"O'Brien's \"网格\"";
  ASSERT_TRUE(store.AddSpatialRef(L"北京54", kGauss, kPara));
  ASSERT_TRUE(store.AddSpatialRef(quoted, kWgs, kNoShift));
  const std::string stored = SystemRows();

  // Adding refuses a name that is there and updating refuses one that is not. The rows are
  // compared afterwards, because false alone would not prove that nothing was written.
  EXPECT_FALSE(store.AddSpatialRef(L"北京54", kWgs, kNoShift));
  EXPECT_FALSE(store.UpdateSpatialRef(L"西安80", kWgs, kNoShift));
  EXPECT_EQ(SystemRows(), stored);

  EXPECT_TRUE(store.SpatialRefExists(quoted));
  // A name has to match as a whole; the part before the "'s" finds nothing.
  EXPECT_FALSE(store.SpatialRefExists(L"O'Brien"));
  // Filled beforehand, so that a failed read can be seen to leave the caller's text alone.
  Geo_string value = L"unchanged", para = L"unchanged";
  EXPECT_FALSE(store.GetSpatialRef(L"西安80", value, para));
  EXPECT_EQ(value, L"unchanged");
  ASSERT_TRUE(store.GetSpatialRef(quoted, value, para));
  EXPECT_EQ(value, kWgs);
  EXPECT_EQ(para, kNoShift);

  ASSERT_TRUE(store.UpdateSpatialRef(quoted, kGauss, kPara));
  ASSERT_TRUE(store.GetSpatialRef(quoted, value, para));
  EXPECT_EQ(value, kGauss);
  EXPECT_EQ(para, kPara);

  // Listing appends and does not clear: names starts with one entry and ends with three, while
  // values and paras start empty and end with two.
  std::vector<Geo_string> names = {L"已有"}, values, paras;
  store.ListSpatialRefs(names, values, paras);
  EXPECT_EQ(names, (std::vector<Geo_string>{L"已有", L"北京54", quoted}));
  EXPECT_EQ(values, (std::vector<Geo_string>{kGauss, kGauss}));
  EXPECT_EQ(paras, (std::vector<Geo_string>{kPara, kPara}));

  // Both texts are kept as GBK bytes, like the name.
  ASSERT_TRUE(store.UpdateSpatialRef(L"北京54", L"北京", L"参数"));
  // Row 1 is the first system added. An SQL update keeps the rowid, so the row is still found
  // there after its texts changed.
  EXPECT_EQ(SqliteRows(Systems(),
                       "select hex(SptialValue), hex(RefPara) from SpatialRefTable "
                       "where rowid = 1"),
            "B1B1BEA9|B2CECAFD\n");
  ASSERT_TRUE(store.GetSpatialRef(L"北京54", value, para));
  EXPECT_EQ(value, L"北京");
  EXPECT_EQ(para, L"参数");

  ASSERT_TRUE(store.DeleteSpatialRef(quoted));
  EXPECT_FALSE(store.SpatialRefExists(quoted));
  EXPECT_EQ(SqliteRows(Systems(), "select count(*) from SpatialRefTable"), "1\n");

  // A table removed behind the store's back: nothing to delete is success.
  SqliteRows(Systems(), "drop table SpatialRefTable");
  EXPECT_TRUE(store.DeleteSpatialRef(L"北京54"));
  EXPECT_FALSE(store.SpatialRefExists(L"北京54"));
  // With the table gone the count itself fails, which gives an empty name, unlike an empty table,
  // which gives number 1.
  EXPECT_EQ(store.NextSpatialRefName(), L"");
  EXPECT_TRUE(StoreMessages().empty());
}

// A name or text without a GBK form would be stored as "" or altered, and
// as a key it would reach the rows whose name is "".
TEST_F(SpatialRefDBTest, TextsWithoutCodePageFormAreRefused) {
  CSpatialRefDB store;
  // These two rows have the empty name on purpose: a key that turned into "" on conversion would
  // find them, and the comparisons below would show the damage.
  ASSERT_TRUE(store.AddSpatialRef(L"", kGauss, kPara));
  ASSERT_TRUE(store.AddControlPoint(Point(L"", 1, 2)));
  const std::string systems = SystemRows(), points = PointRows();
  const Geo_string korean = L"한국";
  Geo_string value, para;
  // Each case puts Korean text, which GBK lacks, into one argument and keeps the others valid, so
  // the refusal can only come from that argument. "update value" and "update new name" use the key
  // "", which exists; otherwise a missing row would explain their failure just as well.
  const struct {
    const char* what;
    std::function<bool()> call;
  } cases[] = {
      {"add name", [&] { return store.AddSpatialRef(korean, kGauss, kPara); }},
      {"add value", [&] { return store.AddSpatialRef(L"甲", korean, kPara); }},
      {"add para", [&] { return store.AddSpatialRef(L"甲", kGauss, korean); }},
      {"update name", [&] { return store.UpdateSpatialRef(korean, kWgs, kNoShift); }},
      {"update value", [&] { return store.UpdateSpatialRef(L"", korean, kNoShift); }},
      {"exists", [&] { return store.SpatialRefExists(korean); }},
      {"get", [&] { return store.GetSpatialRef(korean, value, para); }},
      {"delete", [&] { return store.DeleteSpatialRef(korean); }},
      {"add point", [&] { return store.AddControlPoint(Point(L"한", 1, 2)); }},
      {"update old name", [&] { return store.UpdateControlPoint(korean, Point(L"乙", 3, 4)); }},
      {"update new name", [&] { return store.UpdateControlPoint(L"", Point(L"한", 3, 4)); }},
      {"remove point", [&] { return store.RemoveControlPoint(korean); }},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    // Both tables are compared after each call, so a change shows up at the case that made it and
    // not at the end of the loop.
    EXPECT_EQ(SystemRows(), systems) << c.what;
    EXPECT_EQ(PointRows(), points) << c.what;
  }
  // The lambdas hold value and para by reference, so this sees whatever the refused read might
  // have written.
  EXPECT_TRUE(value.empty() && para.empty());
  EXPECT_TRUE(StoreMessages().empty());
}

TEST_F(SpatialRefDBTest, ControlPointsKeepTheirRoundedValues) {
  CSpatialRefDB store;
  // Positions and angles are rounded to 9 decimals and the two heights to 3: 41987.9876543211
  // becomes 41987.987654321, and 12.34567 becomes 12.346. Each number has more digits than are
  // kept, so a missing rounding would show.
  ASSERT_TRUE(store.AddControlPoint(Point(L"控制点1", 50123.1234567891, 41987.9876543211, 12.34567,
                                          39.54321098765, 116.23456789012, 48.1236)));
  EXPECT_EQ(PointRows(),
            "控制点1|41987.987654321|50123.123456789|12.346|39.543210988|116.23456789|48.124\n");
  EXPECT_EQ(SqliteRows(Points(), "select hex(PointName) from ControlPointsTable"),
            "BFD8D6C6B5E331\n");
  std::vector<ControlPoint> list;
  ASSERT_TRUE(store.ListControlPoints(list));
  ASSERT_EQ(list.size(), 1u);
  const ControlPoint& p = list[0];
  EXPECT_EQ(p.name, L"控制点1");
  // Exact comparison is intended: the rounded number has to be the same double as the literal,
  // after the way through the file and back.
  EXPECT_EQ(p.east, 50123.123456789);
  EXPECT_EQ(p.north, 41987.987654321);
  EXPECT_EQ(p.h, 12.346);
  EXPECT_EQ(p.B, 39.543210988);
  EXPECT_EQ(p.L, 116.23456789);
  EXPECT_EQ(p.H, 48.124);
  EXPECT_TRUE(StoreMessages().empty());
}

TEST_F(SpatialRefDBTest, ControlPointsByName) {
  CSpatialRefDB store;
  ASSERT_TRUE(store.AddControlPoint(Point(L"A", 1, 2)));
  ASSERT_TRUE(store.AddControlPoint(Point(L"B", 3, 4)));
  // Points may share a name, unlike coordinate systems, where the second add is refused.
  ASSERT_TRUE(store.AddControlPoint(Point(L"A", 5, 6)));
  EXPECT_EQ(PointRows(),
            "A|2.0|1.0|0.0|0.0|0.0|0.0\nB|4.0|3.0|0.0|0.0|0.0|0.0\n"
            "A|6.0|5.0|0.0|0.0|0.0|0.0\n");

  // Listing into the same list twice gives every point twice.
  std::vector<ControlPoint> list;
  ASSERT_TRUE(store.ListControlPoints(list));
  ASSERT_TRUE(store.ListControlPoints(list));
  ASSERT_EQ(list.size(), 6u);
  // The second listing was appended behind the first in the same order, so entry i and entry i + 3
  // are the same point.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].name, list[i + 3].name);
    EXPECT_EQ(list[i].east, list[i + 3].east);
  }

  // An update removes the rows of the old name and inserts a new one, so C stands last and not in
  // the place B had.
  ASSERT_TRUE(store.UpdateControlPoint(L"B", Point(L"C", 7, 8, 9)));
  EXPECT_EQ(PointRows(),
            "A|2.0|1.0|0.0|0.0|0.0|0.0\nA|6.0|5.0|0.0|0.0|0.0|0.0\n"
            "C|8.0|7.0|9.0|0.0|0.0|0.0\n");
  // Removing takes both rows named A. Removing a name that is not there also counts as success.
  ASSERT_TRUE(store.RemoveControlPoint(L"A"));
  EXPECT_EQ(PointRows(), "C|8.0|7.0|9.0|0.0|0.0|0.0\n");
  ASSERT_TRUE(store.RemoveControlPoint(L"none"));

  // A table removed behind the store's back is made again before listing.
  SqliteRows(Points(), "drop table ControlPointsTable");
  // Emptied first, because listing appends and the six old entries would hide the result.
  list.clear();
  ASSERT_TRUE(store.ListControlPoints(list));
  EXPECT_TRUE(list.empty());
  // The select would fail on a missing table, so a count of 0 proves that the table was created
  // again.
  EXPECT_EQ(SqliteRows(Points(), "select count(*) from ControlPointsTable"), "0\n");
  EXPECT_TRUE(StoreMessages().empty());
}

// An update removes the old points and adds the new one as one change: when
// the insert fails, the old points are still there.
TEST_F(SpatialRefDBTest, FailedControlPointUpdateKeepsTheOldPoints) {
  CSpatialRefDB store;
  ASSERT_TRUE(store.AddControlPoint(Point(L"A", 1, 2)));
  ASSERT_TRUE(store.AddControlPoint(Point(L"A", 3, 4)));
  const std::string before = PointRows();
  // Set only after both points are in, since the trigger would refuse them too.
  RefuseInserts(Points(), "ControlPointsTable");
  // By the time the insert of B is refused, both rows named A have been deleted within the same
  // change; the rollback has to bring back both.
  EXPECT_FALSE(store.UpdateControlPoint(L"A", Point(L"B", 5, 6)));
  EXPECT_EQ(StoreMessages(), std::vector<std::wstring>{L"SQLITE_CONSTRAINT[19]: refused"});
  EXPECT_EQ(PointRows(), before);
  EXPECT_FALSE(store.AddControlPoint(Point(L"B", 5, 6)));
  // One message again and not two: the first was taken by the earlier read.
  EXPECT_EQ(StoreMessages(), std::vector<std::wstring>{L"SQLITE_CONSTRAINT[19]: refused"});
  EXPECT_EQ(PointRows(), before);
}

// Coordinate-system operations fail without a message.
TEST_F(SpatialRefDBTest, CoordinateSystemErrorsAreQuiet) {
  CSpatialRefDB store;
  ASSERT_TRUE(store.AddSpatialRef(L"北京54", kGauss, kPara));
  RefuseInserts(Systems(), "SpatialRefTable");
  EXPECT_FALSE(store.AddSpatialRef(L"西安80", kGauss, kPara));
  // With the table renamed, the store's statements find no SpatialRefTable, while the row stays
  // readable under the new name for the last check.
  SqliteRows(Systems(), "alter table SpatialRefTable rename to Other");
  Geo_string value, para;
  std::vector<Geo_string> names, values, paras;
  EXPECT_FALSE(store.GetSpatialRef(L"北京54", value, para));
  EXPECT_FALSE(store.UpdateSpatialRef(L"北京54", kWgs, kNoShift));
  EXPECT_FALSE(store.SpatialRefExists(L"北京54"));
  store.ListSpatialRefs(names, values, paras);
  EXPECT_TRUE(names.empty() && values.empty() && paras.empty());
  // An empty name stands for a failed count here too.
  EXPECT_EQ(store.NextSpatialRefName(), L"");
  EXPECT_TRUE(StoreMessages().empty());
  EXPECT_EQ(Utf8OfGbk(SqliteRows(Systems(), "select name from Other")), "北京54\n");
}

// A store whose files do not open stays closed: the control points' file
// is tried only after the coordinate systems' file opened, and only its
// failure is shown.
TEST_F(SpatialRefDBTest, StoreThatDoesNotOpenFailsEverything) {
  // SQLite recognises its files by a fixed header at the start. A run of x lacks it, so reading
  // the file gives SQLITE_NOTADB, code 26.
  const std::string notADatabase(2048, 'x');
  const struct {
    const char* name;
    bool systemsBroken;  // the file is there, not a database
    bool pointsBroken;
    std::vector<std::wstring> messages;
    bool pointsThere;  // the control points' file after opening
  } cases[] = {
      {"systems file broken", true, false, {}, false},
      {"points file broken", false, true, {L"SQLITE_NOTADB[26]: file is not a database"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so files of the previous case have to go before the next store
    // is made. That store was destroyed at the end of its loop pass.
    fs::remove(Systems());
    fs::remove(Points());
    if (c.systemsBroken) WriteBytes(Systems(), notADatabase);
    if (c.pointsBroken) WriteBytes(Points(), notADatabase);
    CSpatialRefDB store;
    EXPECT_EQ(StoreMessages(), c.messages);
    EXPECT_EQ(fs::exists(Points()), c.pointsThere);

    Geo_string value, para;
    std::vector<Geo_string> names, values, paras;
    std::vector<ControlPoint> list;
    // On a closed store each call just fails or gives nothing; the message came from opening and
    // is not repeated by these calls.
    EXPECT_FALSE(store.AddSpatialRef(L"甲", kGauss, kPara));
    EXPECT_FALSE(store.UpdateSpatialRef(L"甲", kGauss, kPara));
    EXPECT_FALSE(store.DeleteSpatialRef(L"甲"));
    EXPECT_FALSE(store.SpatialRefExists(L"甲"));
    EXPECT_FALSE(store.GetSpatialRef(L"甲", value, para));
    store.ListSpatialRefs(names, values, paras);
    EXPECT_EQ(store.NextSpatialRefName(), L"");
    EXPECT_FALSE(store.AddControlPoint(Point(L"A", 1, 2)));
    EXPECT_FALSE(store.UpdateControlPoint(L"A", Point(L"A", 1, 2)));
    EXPECT_FALSE(store.RemoveControlPoint(L"A"));
    EXPECT_FALSE(store.ListControlPoints(list));
    EXPECT_TRUE(names.empty() && list.empty());
    EXPECT_TRUE(StoreMessages().empty());
    // Each try shows the control points' failure again.
    EXPECT_FALSE(store.Open());
    EXPECT_EQ(StoreMessages(), c.messages);
  }
}

// Tables that are there are used as they are.
TEST_F(SpatialRefDBTest, ExistingTablesAreKept) {
  // Written without the store: the cast turns the bytes B1B1BEA9 into text, which is 北京 in GBK.
  // Reading it back shows that the store decodes rows it did not write, and the default name
  // counts this row too.
  SqliteRows(Systems(),
             "create table SpatialRefTable(name text,SptialValue text,RefPara text);"
             "insert into SpatialRefTable values(cast(x'B1B1BEA9' as text), 'v', 'p')");
  CSpatialRefDB store;
  Geo_string value, para;
  ASSERT_TRUE(store.GetSpatialRef(L"北京", value, para));
  EXPECT_EQ(value, L"v");
  EXPECT_EQ(para, L"p");
  EXPECT_EQ(store.NextSpatialRefName(), L"坐标系统2");
}

}  // namespace

// The meter store on a real "meter_db.dat" in the program folder, read back
// with the sqlite3 tool.

#include <cstring>

#include "meter_fixture.h"
#include "meters/meter_store.h"
#include "meters/meter_text.h"

namespace meter_test {
namespace {

// The tests work on the store from two sides: they write through MeterStore and look at the rows
// with Rows(), or put rows in with Rows() and read them through MeterStore. Save and Load each
// open a store for one call and drop it, so a result has to come from the file and not from an
// object's memory. Constructing a MeterStore creates a missing file with its table, which is why
// some tests make one and discard it before running SQL of their own. Boxes() tells whether the
// store reported an error to the user.
class MeterStoreTest : public MeterTest {
 protected:
  // Saves the reading in a store of its own; the row id it got.
  std::int32_t Save(Comm_Meter meter) {
    // SaveReading writes the row id into the record it is given. Here that is the local copy, so
    // the caller's record keeps its old id.
    MeterStore store;
    EXPECT_TRUE(store.SaveReading(meter));
    return meter.id;
  }
  std::vector<Comm_Meter> Load(int year, int month, bool sent) {
    std::vector<Comm_Meter> list;
    MeterStore store;
    EXPECT_TRUE(store.LoadReadings(list, year, month, sent));
    return list;
  }
};

TEST_F(MeterStoreTest, ANewStoreHasTheTable) {
  { MeterStore store; }
  // The tool prints the stored statement, so column order counts too: it puts numthis before
  // numpre in the "select *" rows of the next test.
  EXPECT_EQ(Rows(".schema MeterInfo"),
            "CREATE TABLE MeterInfo(id integer PRIMARY KEY AUTOINCREMENT,gid text,groupid text,"
            "usr text,addr text,phone text,ratio1 double,ratio2 double,ratio3 double,price1 "
            "double,price2 double,price3 double,numthis double,numpre double,amtthis double,"
            "amtpre double,myear int,mmonth int,tim int,snd int);\n");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MeterStoreTest, ReadingsAreRowsKeyedByCustomerAndMonth) {
  Comm_Meter meter = Customer(L"0012-3456", 2014, 1);
  meter.id = 77;  // the server's, of no row here
  const std::int32_t id = Save(meter);
  EXPECT_EQ(id, 1);
  // 0.7f widened straight to a double would print as 0.699999988079071, so the 0.7 here also shows
  // that a short decimal is stored. The last two zeros are tim and snd.
  EXPECT_EQ(Rows("select * from MeterInfo"),
            "1|0012-3456|B0012|王秀英|人民路12号3栋402室|13812345678|0.7|0.3|0.125|2.5|1.0|0.2|"
            "112.5|100.0|12.5|10.0|2014|1|0|0\n");
  // Another month and another customer are rows of their own.
  EXPECT_EQ(Save(Customer(L"0012-3456", 2014, 2)), 2);
  EXPECT_EQ(Save(Customer(L"0012-3457", 2014, 1)), 3);

  // A second reading of the month changes only the reading and the usage,
  // written with one decimal, and is unsent again.
  Rows("update MeterInfo set snd=1");
  // All rows were just marked as sent, so the reset shows in row 1 alone. The new numpre and usr
  // are there to be ignored: the row keeps 100.0 and the first name.
  Comm_Meter again = Customer(L"0012-3456", 2014, 1);
  again.numthis = 118.26f;
  again.amtthis = 18.26f;
  again.numpre = 1.0f;
  Geo_FillGbkField(again.usr, sizeof again.usr, L"别人");
  EXPECT_EQ(Save(again), 1);
  EXPECT_EQ(
      Rows("select id,usr,numthis,numpre,amtthis,snd from MeterInfo order by id"),
      "1|王秀英|118.3|100.0|18.3|0\n2|王秀英|112.5|100.0|12.5|1\n3|王秀英|112.5|100.0|12.5|1\n");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MeterStoreTest, AcknowledgementsMarkTheirRowsAndASavedReadingIsUnsentAgain) {
  const std::int32_t first = Save(Customer(L"A1", 2014, 1));
  const std::int32_t second = Save(Customer(L"A2", 2014, 1));
  {
    MeterStore store;
    EXPECT_TRUE(store.MarkSent(first));
    // An unknown id still counts as success; false is for a store that can't run the update, as
    // after Close below.
    EXPECT_TRUE(store.MarkSent(999));  // no such row: nothing changes
    store.Close();
    EXPECT_FALSE(store.MarkSent(second));  // closed
  }
  EXPECT_EQ(Rows("select id,snd from MeterInfo"), "1|1\n2|0\n");
  ASSERT_EQ(Load(2014, 1, true).size(), 1u);
  ASSERT_EQ(Load(2014, 1, false).size(), 1u);

  // Same customer and month as row 1, so that row is updated and goes back to 0, and no third row
  // appears.
  Save(Customer(L"A1", 2014, 1));
  EXPECT_EQ(Rows("select id,snd from MeterInfo"), "1|0\n2|0\n");
  EXPECT_TRUE(Load(2014, 1, true).empty());
  const std::vector<Comm_Meter> unsent = Load(2014, 1, false);
  ASSERT_EQ(unsent.size(), 2u);
  EXPECT_EQ(unsent[0].id, 1);
  EXPECT_EQ(unsent[1].id, 2);
}

TEST_F(MeterStoreTest, CustomerNumbersAreBoundNeverPasted) {
  // Each number holds a quote that would end or change a pasted SQL text: gid='x' or '1'='1' is
  // true for any row.
  const wchar_t* const gids[] = {L"O'Brien", L"x' or '1'='1", L"\"; drop table MeterInfo; --"};
  std::int32_t expected = 1;
  for (const wchar_t* gid : gids) EXPECT_EQ(Save(Customer(gid, 2014, 3)), expected++);
  for (const wchar_t* gid : gids) {
    Comm_Meter meter = Customer(gid, 2014, 3);
    MeterStore store;
    ASSERT_TRUE(store.FindId(meter));
    EXPECT_EQ(MeterFieldText(meter.gid), gid);
  }
  // This customer has a row for month 3 but none for month 4, so the search fails and must leave
  // the caller's id at 5.
  Comm_Meter absent = Customer(L"x' or '1'='1", 2014, 4);
  absent.id = 5;
  MeterStore store;
  EXPECT_FALSE(store.FindId(absent));
  EXPECT_EQ(absent.id, 5);
  // Three rows show that the table outlived the "drop table" number and that FindId added nothing.
  EXPECT_EQ(Rows("select count(*) from MeterInfo"), "3\n");
}

TEST_F(MeterStoreTest, LoadedReadingsCarryOnlyWhatTheStoreKeeps) {
  Comm_Meter meter = Customer(L"0012-3456", 2014, 1);
  std::memset(meter.text2, 'q', sizeof meter.text2);
  meter.value5 = 9;
  meter.value12 = 3;
  Save(meter);
  const std::vector<Comm_Meter> list = Load(2014, 1, false);
  ASSERT_EQ(list.size(), 1u);
  Comm_Meter expected = Customer(L"0012-3456", 2014, 1);
  expected.id = 1;
  expected.amtpre2 = 0;
  expected.amtpre3 = 0;
  // The bytes are compared, so the stored decimal 0.7 has to come back as exactly the bits of
  // 0.7f.
  ExpectSameFields(list[0], expected);
  EXPECT_EQ(MeterFieldText(list[0].usr), L"王秀英");
  EXPECT_EQ(MeterFieldText(list[0].addr), L"人民路12号3栋402室");
  // One wrong month and one wrong year, to show that both take part in the selection.
  EXPECT_TRUE(Load(2014, 2, false).empty());
  EXPECT_TRUE(Load(2013, 1, false).empty());
}

// Texts the store holds longer than their fields (written by another
// program) come back cut at a whole character.
TEST_F(MeterStoreTest, LongTextsAreCutAtACharacter) {
  { MeterStore store; }
  // The columns not named here are null in the row, and loading has to succeed all the same.
  Rows("insert into MeterInfo(gid,usr,addr,myear,mmonth,snd) values('G1','欧阳建国志强丽','" +
       std::string(61, 'a') + "人民路',2014,1,0)");
  const std::vector<Comm_Meter> list = Load(2014, 1, false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(MeterFieldText(list[0].usr), L"欧阳建国志强丽");  // 14 of 16 bytes
  // 61 + 2 bytes: "民" would end past the field's 64.
  EXPECT_EQ(MeterFieldText(list[0].addr), std::wstring(61, L'a') + L"人");
  // The text takes bytes 0 to 62, so the last byte must be zero and not the first half of the
  // character that was cut.
  EXPECT_EQ(list[0].addr[63], 0);
  Rows("update MeterInfo set usr='欧阳建国志强丽娟'");  // 16 bytes: full, no terminator
  EXPECT_EQ(MeterFieldText(Load(2014, 1, false)[0].usr), L"欧阳建国志强丽娟");
  Rows("update MeterInfo set usr='x欧阳建国志强丽娟'");  // 17 bytes: the last one goes
  const Comm_Meter cut = Load(2014, 1, false)[0];
  EXPECT_EQ(MeterFieldText(cut.usr), L"x欧阳建国志强丽");
  // The x and seven characters take 15 bytes, which leaves this byte for the terminator in place
  // of half a character.
  EXPECT_EQ(cut.usr[15], 0);
}

TEST_F(MeterStoreTest, AStoreInOtherLettersIsTheStore) {
  Save(Customer(L"A1", 2014, 1));
  fs::rename(Store(), folder / "METER_DB.DAT");
  Save(Customer(L"A2", 2014, 1));
  // A store that looked for the exact name would have made a second file here, and A2 would have
  // become row 1 of it.
  EXPECT_FALSE(fs::exists(Store()));
  EXPECT_EQ(Rows(folder / "METER_DB.DAT", "select id,gid from MeterInfo"), "1|A1\n2|A2\n");
}

TEST_F(MeterStoreTest, AFileWithoutTheTableStaysUnusableAndUnchanged) {
  Rows("create table other(x); insert into other values(1)");
  const std::string before = Rows(".dump");
  const auto bytes = fs::file_size(Store());
  MeterStore store;
  Comm_Meter meter = Customer(L"A1", 2014, 1);
  std::vector<Comm_Meter> list;
  EXPECT_FALSE(store.TableExists());
  EXPECT_FALSE(store.SaveReading(meter));
  EXPECT_FALSE(store.FindId(meter));
  EXPECT_FALSE(store.MarkSent(1));
  EXPECT_FALSE(store.LoadReadings(list, 2014, 1, false));
  // Even an explicit request does not add the table to a database that exists without it, and none
  // of the refusals shows a box.
  EXPECT_FALSE(store.CreateTable());
  store.Close();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Rows(".dump"), before);
  EXPECT_EQ(fs::file_size(Store()), bytes);
}

// A database error is shown with its text, and the operation fails.
TEST_F(MeterStoreTest, DatabaseErrorsAreShown) {
  { MeterStore store; }
  // A1 has no row yet, so saving must insert and runs into the trigger, whose text then follows
  // the error name and number in the box.
  Rows(
      "create trigger refuse before insert on MeterInfo begin select raise(abort,'card full'); "
      "end");
  Comm_Meter meter = Customer(L"A1", 2014, 1);
  meter.id = 42;
  MeterStore store;
  EXPECT_FALSE(store.SaveReading(meter));
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"SQLITE_CONSTRAINT[19]: card full"});
  // A failed save must not touch the id, or the caller would take the reading for a stored one.
  EXPECT_EQ(meter.id, 42);
}

}  // namespace
}  // namespace meter_test

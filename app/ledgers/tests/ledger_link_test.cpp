// Linking a ledger row to a feature and finding the row linked, on ledger
// databases made and read back by the sqlite3 tool: one row per feature,
// nothing made or changed where the database, the table, its link column
// or the row is missing, names that need quoting.
#include <gtest/gtest.h>

#include "ledger_fixture.h"
#include "ledgers/ledger_link.h"

namespace {

using namespace ledger_test;

class LedgerLinkTest : public LedgerTest {
 protected:
  Geo_string Path() const { return PathText(LedgerFile()); }
  std::string Links(const std::string& table = "系统点") const {
    return Sqlite("select rowid || ':' || \"使用者\" from \"" + table + "\" order by rowid;");
  }
};

TEST_F(LedgerLinkTest, ARowIsLinkedToOneFeatureAndAnOlderLinkOfItGoes) {
  MakeLedger(4, "case when n = 3 then '12' else '' end, n, n, n, n");
  EXPECT_EQ(FindLinkedLedgerRow(Path(), kLayer, 12), 3);
  ASSERT_TRUE(LinkLedgerRow(Path(), kLayer, 12, 1));
  EXPECT_EQ(Links(), "1:12\n2:\n3:\n4:\n");
  EXPECT_EQ(FindLinkedLedgerRow(Path(), kLayer, 12), 1);
  ASSERT_TRUE(LinkLedgerRow(Path(), kLayer, 7, 2));
  EXPECT_EQ(Links(), "1:12\n2:7\n3:\n4:\n");
  EXPECT_EQ(FindLinkedLedgerRow(Path(), kLayer, 99), 0);
}

TEST_F(LedgerLinkTest, NothingIsLinkedOrFoundWithoutTheRowTableOrDatabase) {
  EXPECT_FALSE(LedgerTableExists(Path(), kLayer));
  EXPECT_FALSE(LinkLedgerRow(Path(), kLayer, 12, 1));
  EXPECT_EQ(FindLinkedLedgerRow(Path(), kLayer, 12), 0);
  EXPECT_FALSE(fs::exists(LedgerFile()));

  MakeLedger(2, "case when n = 2 then '12' else '' end, n, n, n, n");
  Sqlite("create table \"无链接\"(\"名称\" text); insert into \"无链接\" values('x');");
  EXPECT_TRUE(LedgerTableExists(Path(), kLayer));
  const struct {
    const wchar_t* table;
    std::uint32_t feature;
    std::int64_t row;
  } refused[] = {
      {kLayer, 12, 0},     // no row id
      {kLayer, 12, 9},     // a row that is not there: the older link stays
      {L"其他", 12, 1},    // no such table
      {L"无链接", 12, 1},  // a table without the link column
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.row);
    EXPECT_FALSE(LinkLedgerRow(Path(), c.table, c.feature, c.row));
  }
  EXPECT_EQ(Links(), "1:\n2:12\n");
  EXPECT_EQ(FindLinkedLedgerRow(Path(), L"无链接", 12), 0);
  EXPECT_EQ(FindLinkedLedgerRow(Path(), kLayer, 0), 0);
  EXPECT_EQ(FindLinkedLedgerRow(L"", kLayer, 12), 0);
}

// A layer name is a name, never SQL.
TEST_F(LedgerLinkTest, LayerNamesAreQuotedIdentifiers) {
  Sqlite("create table \"a\"\"b\"(\"使用者\" text); insert into \"a\"\"b\" values(''), ('');");
  ASSERT_TRUE(LinkLedgerRow(Path(), L"a\"b", 5, 2));
  EXPECT_EQ(Links("a\"\"b"), "1:\n2:5\n");
  EXPECT_EQ(FindLinkedLedgerRow(Path(), L"a\"b", 5), 2);
  EXPECT_FALSE(LinkLedgerRow(Path(), L"a\"b\"; drop table \"a\"\"b\"; --", 5, 1));
  EXPECT_EQ(Links("a\"\"b"), "1:\n2:5\n");
}

}  // namespace

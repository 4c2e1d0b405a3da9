// The result dialog's query work on ledger databases made by the sqlite3
// tool: hits counted and read 15 a page, texts whole, and a ledger that is
// not there or a query SQLite refuses giving no pages.
#include <gtest/gtest.h>

#include <functional>

#include "ledgers/ledger_pages.h"
#include "settings_test_files.h"

namespace {

using namespace settings_test;

class LedgerPagesTest : public TempFolderTest {
 public:
  fs::path File() const { return folder / "P-Ledger.db"; }
  Geo_string Path() const { return Geo_string(File().string()); }
  void Sqlite(const std::string& sql) const { SqliteRows(File(), sql); }
  // Table t: 使用者 empty, 名称 "n<i>", 1 to count.
  void MakeLedger(int count) const {
    Sqlite("create table t(\"使用者\" text, \"名称\" text);");
    Sqlite("with recursive s(n) as (select 1 union all select n + 1 from s where n < " +
           std::to_string(count) + ") insert into t select '', 'n' || n from s;");
  }
};

TEST_F(LedgerPagesTest, HitsComeFifteenAPage) {
  MakeLedger(37);
  CLedgerPages pages;
  ASSERT_TRUE(pages.Open(Path(), L"t"));
  ASSERT_TRUE(pages.Prepare(BuildLedgerSql(L"t", {}, true)));
  EXPECT_EQ(pages.GetColumns(), (std::vector<Geo_string>{L"ID号", L"使用者", L"名称"}));
  EXPECT_EQ(pages.GetRowCount(), 37);
  EXPECT_EQ(pages.GetPageCount(), 3);
  EXPECT_EQ(pages.GetCurrentPage(), 0);
  const struct {
    int page;
    std::size_t rows;
    const wchar_t* first;
  } cases[] = {{2, 15, L"16"}, {3, 7, L"31"}, {1, 15, L"1"}};
  for (const auto& c : cases) {
    std::vector<LedgerRow> rows;
    ASSERT_TRUE(pages.LoadPage(c.page, rows)) << c.page;
    EXPECT_EQ(pages.GetCurrentPage(), c.page);
    ASSERT_EQ(rows.size(), c.rows) << c.page;
    EXPECT_EQ(rows.front(), (LedgerRow{c.first, L"", Geo_string(L"n") + c.first}));
  }
  for (const int outside : {0, 4, -1}) {
    std::vector<LedgerRow> rows = {{L"kept"}};
    EXPECT_FALSE(pages.LoadPage(outside, rows)) << outside;
    EXPECT_EQ(rows, (std::vector<LedgerRow>{{L"kept"}}));
    EXPECT_EQ(pages.GetCurrentPage(), 1);
  }
}

// Texts go from UTF-8 to wide text whole, also what GBK cannot hold.
TEST_F(LedgerPagesTest, TextsComeBackWhole) {
  Sqlite(
      "create table t(\"使用者\" text, \"名称\" text);"
      "insert into t values('', '한국 1호'), ('', '\xF0\xA0\x80\x80'), (null, 'x');");
  CLedgerPages pages;
  ASSERT_TRUE(pages.Open(Path(), L"t"));
  ASSERT_TRUE(pages.Prepare(BuildLedgerSql(L"t", {{L"名称", L"한"}}, false)));
  std::vector<LedgerRow> rows;
  ASSERT_TRUE(pages.LoadPage(1, rows));
  EXPECT_EQ(rows, (std::vector<LedgerRow>{{L"1", L"", L"한국 1호"}}));
  ASSERT_TRUE(pages.Prepare(BuildLedgerSql(L"t", {}, false)));
  ASSERT_TRUE(pages.LoadPage(1, rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][2], L"\U00020000");
  EXPECT_EQ(rows[2][1], L"");  // NULL reads as the empty text
}

// No ledger: no pages, whatever is missing, and no message.
TEST_F(LedgerPagesTest, MissingLedgerGivesNoPages) {
  const struct {
    const char* what;
    std::function<void(const LedgerPagesTest&)> make;
    Geo_string path;
  } cases[] = {
      {"no database", [](const LedgerPagesTest&) {}, {}},
      {"another table", [](const LedgerPagesTest& t) { t.Sqlite("create table u(x);"); }, {}},
      {"not a database", [](const LedgerPagesTest& t) { WriteBytes(t.File(), "no database"); }, {}},
      {"no folder", [](const LedgerPagesTest&) {}, Geo_string((folder / "none" / "P.db").string())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(File());
    c.make(*this);
    CLedgerPages pages;
    EXPECT_FALSE(pages.Open(c.path.empty() ? Path() : c.path, L"t"));
    EXPECT_FALSE(pages.Prepare(BuildLedgerSql(L"t", {}, true)));
    EXPECT_FALSE(pages.IsPrepared());
    EXPECT_EQ(pages.GetPageCount(), 0);
    EXPECT_EQ(pages.GetCurrentPage(), 0);
    std::vector<LedgerRow> rows;
    EXPECT_FALSE(pages.LoadPage(1, rows));
  }
  // Opening made the missing database, empty, as every SQLite open does.
  fs::remove(File());
  CLedgerPages().Open(Path(), L"t");
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(SqliteRows(File(), "select count(*) from sqlite_master;"), "0\n");
}

TEST_F(LedgerPagesTest, RefusedQueryLeavesNoPages) {
  MakeLedger(3);
  CLedgerPages pages;
  ASSERT_TRUE(pages.Open(Path(), L"t"));
  // A column the table lacks, with a value its name holds.
  EXPECT_FALSE(pages.Prepare(BuildLedgerSql(L"t", {{L"备注", L"备"}}, false)));
  EXPECT_FALSE(pages.IsPrepared());
  EXPECT_EQ(pages.GetPageCount(), 0);
  EXPECT_TRUE(pages.GetColumns().empty());
}

// The table goes between two pages: the page does not load, and the one
// shown stays current.
TEST_F(LedgerPagesTest, PageThatFailsKeepsTheCurrentPage) {
  MakeLedger(20);
  CLedgerPages pages;
  ASSERT_TRUE(pages.Open(Path(), L"t"));
  ASSERT_TRUE(pages.Prepare(BuildLedgerSql(L"t", {}, true)));
  std::vector<LedgerRow> rows;
  ASSERT_TRUE(pages.LoadPage(1, rows));
  Sqlite("drop table t;");
  std::vector<LedgerRow> shown = rows;
  EXPECT_FALSE(pages.LoadPage(2, rows));
  EXPECT_EQ(rows, shown);
  EXPECT_EQ(pages.GetCurrentPage(), 1);
}

// Reading pages of hostile values writes nothing: the file stays byte for
// byte as it was.
TEST_F(LedgerPagesTest, QueriesLeaveTheFileAsItWas) {
  MakeLedger(20);
  const std::string before = ReadBytes(File());
  for (const wchar_t* value : {L"'; drop table t; --", L"50%", L"\"); delete from t; --"}) {
    CLedgerPages pages;
    ASSERT_TRUE(pages.Open(Path(), L"t"));
    ASSERT_TRUE(pages.Prepare(BuildLedgerSql(L"t", {{L"名称", value}}, true)));
    EXPECT_EQ(pages.GetRowCount(), 0);
  }
  EXPECT_EQ(ReadBytes(File()), before);
}

}  // namespace

// The ledger result dialog over project P1's ledger: pages of 15, the
// columns, the one checked row, taking a row, and the ledgers that are not
// there.
#include <gtest/gtest.h>

#include "ledger_fixture.h"

namespace {

using namespace ledger_test;

// Drives the result dialog modally through scripted clicks and checks its paging, columns, row
// checking and the row it returns. Tests first set up the ledger database, then hand over a script
// that runs while DoModal blocks, so expectations on the open dialog sit inside the lambda and
// those on the exit code and the taken row come after it. RunResult opens the result dialog alone
// on a ready query, while RunQuery reaches it by way of the query dialog, with one script for
// each.
class LedgerResultTest : public LedgerTest {
 public:
  // The result dialog alone on `query`, worked by `drive`.
  QueryRun RunResult(const LedgerSql& query, DialogDriver drive) {
    ScriptDialog(Result::IDD, std::move(drive));
    Geo_string path;
    manager->GetLedgerDbPath(path);
    Result dialog(nullptr, path, kLayer, query);
    const int code = dialog.DoModal();
    return {code, dialog.GetLedgerRow()};
  }
  // No conditions, so only the link filter decides the hits: true keeps the rows whose link column
  // is the empty text, false lists the whole table.
  LedgerSql All(bool unlinkedOnly = true) const { return BuildLedgerSql(kLayer, {}, unlinkedOnly); }
};

// 37 rows unlinked among 50.
TEST_F(LedgerResultTest, PagesOfFifteen) {
  // Rows 1 to 37 have an empty link, so the hits make 15 + 15 + 7, three pages.
  MakeLedger(50, "case when n > 37 then 'F' else '' end, '点' || n, n, 1, '木'");
  RunResult(All(), [](CDialog& dialog) {
    EXPECT_EQ(PageLabel(dialog), "第1页（共3页）");
    const std::string first = PageIds(dialog);
    // Previous on the first page must change neither the label nor the rows.
    Press(dialog, Result::IDC_BUTTON_PREVIOUS);
    EXPECT_EQ(PageLabel(dialog), "第1页（共3页）");
    EXPECT_EQ(PageIds(dialog), first);
    // The third Next meets the last page and must stay there with its 7 rows; Previous then goes
    // back to page 2.
    const struct {
      int button;
      const char* label;
      int rows;
    } steps[] = {
        {Result::IDC_BUTTON_NEXT, "第2页（共3页）", 15},
        {Result::IDC_BUTTON_NEXT, "第3页（共3页）", 7},
        {Result::IDC_BUTTON_NEXT, "第3页（共3页）", 7},
        {Result::IDC_BUTTON_PREVIOUS, "第2页（共3页）", 15},
    };
    for (const auto& s : steps) {
      Press(dialog, s.button);
      EXPECT_EQ(PageLabel(dialog), s.label);
      EXPECT_EQ(ListOf(dialog)->rowCount(), s.rows) << s.label;
    }
    EXPECT_EQ(ListOf(dialog)->item(0, 0)->text(), "16");
  });
}

TEST_F(LedgerResultTest, ColumnsAndOneCheckedRow) {
  MakeLedger(6, "'', '点' || n, n, 1, '木'");
  RunResult(All(), [](CDialog& dialog) {
    QTableWidget* list = ListOf(dialog);
    const struct {
      const char* title;
      int width;
    } columns[] = {{"ID号", 40},  {"关联对象", 70}, {"名称", 100},
                   {"编号", 100}, {"等级", 100},    {"材质", 100}};
    ASSERT_EQ(list->columnCount(), int(std::size(columns)));
    for (int c = 0; c < list->columnCount(); ++c) {
      EXPECT_EQ(list->horizontalHeaderItem(c)->text(), columns[c].title);
      EXPECT_EQ(list->columnWidth(c), columns[c].width) << c;
      EXPECT_EQ(list->item(0, c)->textAlignment(), Qt::AlignCenter) << c;
    }
    EXPECT_EQ(list->item(1, 2)->text(), "点2");
    EXPECT_TRUE(CheckedRows(dialog).empty());
    // The repeated 4 shows that a second click keeps the row checked rather than clearing it, and
    // the other steps that a new check removes the old one.
    for (const int row : {2, 4, 4, 0}) {
      ClickRow(dialog, row);
      EXPECT_EQ(CheckedRows(dialog), std::vector<int>{row});
    }
  });
}

// Rows 1 and 3 linked, 2 free and holding a letter GBK lacks.
TEST_F(LedgerResultTest, TakesOnlyAFreeRow) {
  MakeLedger(3, "case when n = 2 then '' else 'F' || n end, '한국 ' || n, n, 2, '铁'");
  const QueryRun run = RunQuery(
      [](CDialog& dialog) {
        // Linked rows must be listed here, or the refusal of one below could not be reached.
        SetUnlinkedOnly(dialog, false);
        Press(dialog, Query::IDC_BUTTON_BROWSE);
      },
      [](CDialog& dialog) {
        Press(dialog, Result::IDC_BUTTON_LINK);
        EXPECT_EQ(TakeMessages(), Messages{L"请选择一条数据！"});
        // List rows count from 0: index 2 is ledger row 3, linked as F3, and index 1 is the free
        // row 2.
        ClickRow(dialog, 2);
        Press(dialog, Result::IDC_BUTTON_LINK);
        EXPECT_EQ(TakeMessages(), Messages{L"该数据已经被关联，请重新选择！"});
        EXPECT_TRUE(dialog.isVisible());
        ClickRow(dialog, 1);
        Press(dialog, Result::IDC_BUTTON_LINK);
        EXPECT_TRUE(TakeMessages().empty());
      });
  EXPECT_EQ(run.code, IDOK);
  EXPECT_EQ(run.row, (LedgerRow{L"2", L"", L"한국 2", L"2", L"2", L"铁"}));
}

// The title strip's OK takes the checked row the same way.
TEST_F(LedgerResultTest, TitleOkTakesTheCheckedRow) {
  MakeLedger(2, "case when n = 1 then 'F' else '' end, '点' || n, n, 1, '木'");
  // With the filter off, linked row 1 stays in the list at index 0 and can be refused.
  const QueryRun run = RunResult(All(false), [](CDialog& dialog) {
    dialog.OnCommand(IDOK);
    EXPECT_EQ(TakeMessages(), Messages{L"请选择一条数据！"});
    ClickRow(dialog, 0);
    dialog.OnCommand(IDOK);
    EXPECT_EQ(TakeMessages(), Messages{L"该数据已经被关联，请重新选择！"});
    ClickRow(dialog, 1);
    dialog.OnCommand(IDOK);
  });
  EXPECT_EQ(run.code, IDOK);
  EXPECT_EQ(run.row, (LedgerRow{L"2", L"", L"点2", L"2", L"1", L"木"}));
}

// No ledger for the layer, or a query SQLite refuses: an empty page 0 of 0,
// no message until a row is asked for, and nothing written.
TEST_F(LedgerResultTest, NoLedgerGivesPageZeroOfZero) {
  const struct {
    const char* what;
    const char* makeSql;  // null: no database file
    std::vector<LedgerCondition> conditions;
  } cases[] = {
      {"no ledger database", nullptr, {}},
      {"no table for the layer", "create table \"道路\"(\"使用者\" text);", {}},
      {"a field the table lacks",
       "create table \"系统点\"(\"使用者\" text, \"名称\" text); "
       "insert into \"系统点\" values('', '杆');",
       {{L"材质", L"材"}}},
      {"a query without hits",
       "create table \"系统点\"(\"使用者\" text, \"名称\" text);",
       {{L"名称", L"铁"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one ledger path, so each starts by removing the file the case before it
    // left.
    fs::remove(LedgerFile());
    if (c.makeSql) Sqlite(c.makeSql);
    // Compared with a second dump after the run, this shows that opening and querying changed
    // neither tables nor rows.
    const std::string before = c.makeSql ? Sqlite(".dump") : "";
    const QueryRun run = RunResult(BuildLedgerSql(kLayer, c.conditions, true), [](CDialog& dialog) {
      EXPECT_TRUE(TakeMessages().empty());
      EXPECT_EQ(PageLabel(dialog), "第0页（共0页）");
      EXPECT_EQ(ListOf(dialog)->rowCount(), 0);
      Press(dialog, Result::IDC_BUTTON_NEXT);
      EXPECT_EQ(PageLabel(dialog), "第0页（共0页）");
      Press(dialog, Result::IDC_BUTTON_LINK);
      EXPECT_EQ(TakeMessages(), Messages{L"请选择一条数据！"});
    });
    EXPECT_EQ(run.code, IDCANCEL);
    // The open made the missing database: empty.
    EXPECT_EQ(c.makeSql ? Sqlite(".dump") : Sqlite("select count(*) from sqlite_master;"),
              c.makeSql ? before : "0\n");
  }
}

}  // namespace

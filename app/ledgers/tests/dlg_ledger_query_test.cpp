// The ledger query dialog over project P1: its condition boxes from the
// project settings file, the statements its two buttons run (checked
// against the sqlite3 tool's answer on the same ledger), and its return
// from the result dialog.
#include <gtest/gtest.h>

#include "ledger_fixture.h"

namespace {

using namespace ledger_test;

using LedgerQueryTest = LedgerTest;

TEST_F(LedgerQueryTest, OpensWithTheFieldsInOrderAndUnlinkedOnly) {
  RunQuery([](CDialog& dialog) {
    // By UTF-16 code units: 名 U+540D, 材 U+6750, 等 U+7B49, 编 U+7F16.
    const QStringList names = {"名称", "材质", "等级", "编号"};
    const QStringList chosen = {"名称", "材质", "等级"};
    const QStringList values[] = {{}, {"铁", "水泥", "木"}, {"3", "2", "1"}};
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(EntriesOf(dialog, Query::IDC_COMBO_FIELD[i]), names);
      EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_FIELD[i]), chosen[i]);
      EXPECT_EQ(EntriesOf(dialog, Query::IDC_COMBO_VALUE[i]), values[i]);
      EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_VALUE[i]), "");
    }
    EXPECT_TRUE(Item<QCheckBox>(dialog, Query::IDC_CHECK_UNLINKED)->isChecked());
  });
}

TEST_F(LedgerQueryTest, AnotherFieldRefillsItsValueBoxOnly) {
  RunQuery([](CDialog& dialog) {
    SetCondition(dialog, 0, "名称", "12");
    Choose(dialog, Query::IDC_COMBO_FIELD[0], "名称");  // the same field: nothing changes
    EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_VALUE[0]), "12");
    Item<QComboBox>(dialog, Query::IDC_COMBO_VALUE[1])->setEditText("铁");
    Choose(dialog, Query::IDC_COMBO_FIELD[0], "等级");
    EXPECT_EQ(EntriesOf(dialog, Query::IDC_COMBO_VALUE[0]), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_VALUE[0]), "");
    EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_VALUE[1]), "铁");
  });
}

class OneFieldLedgerTest : public LedgerTest {
 public:
  OneFieldLedgerTest() { fields = {{L"名称", L"字符型", L"", L"甲,乙"}}; }
};

TEST_F(OneFieldLedgerTest, LeavesConditionsTwoAndThreeWithoutAField) {
  RunQuery([](CDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_FIELD[0]), "名称");
    EXPECT_EQ(EntriesOf(dialog, Query::IDC_COMBO_VALUE[0]), (QStringList{"甲", "乙"}));
    for (std::size_t i : {1, 2}) {
      EXPECT_EQ(Item<QComboBox>(dialog, Query::IDC_COMBO_FIELD[i])->currentIndex(), -1) << i;
      EXPECT_EQ(EntriesOf(dialog, Query::IDC_COMBO_VALUE[i]), QStringList()) << i;
    }
  });
}

// Rows 3, 6, 9, ... are linked.
constexpr char kLinkedEveryThird[] =
    "case when n % 3 = 0 then 'F' || n else '' end, '点' || n, n, n % 4, '铁'";

TEST_F(LedgerQueryTest, UnlinkedOnlyWithoutConditionsListsWhatBrowsingLists) {
  MakeLedger(40, kLinkedEveryThird);
  std::vector<std::string> listed;
  const auto record = [&](CDialog& dialog) {
    listed.push_back(AllIds(dialog));
    Press(dialog, Result::IDC_BUTTON_REQUERY);
  };
  const QueryRun run = RunQuery(
      [](CDialog& dialog) {
        Press(dialog, Query::IDC_BUTTON_QUERY);
        Press(dialog, Query::IDC_BUTTON_BROWSE);
        SetUnlinkedOnly(dialog, false);
        Press(dialog, Query::IDC_BUTTON_BROWSE);
      },
      record);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], RowidsWhere("\"使用者\" = ''"));
  EXPECT_EQ(listed[1], listed[0]);
  EXPECT_EQ(listed[2], RowidsWhere("1"));
  EXPECT_EQ(run.code, IDCANCEL);
  EXPECT_TRUE(run.row.empty());
}

// With the box cleared, 名称 holding 12 picks its rows, linked or not; the
// other conditions have fields but no values and count for nothing.
TEST_F(LedgerQueryTest, ConditionPicksRowsHoldingTheValue) {
  MakeLedger(130, kLinkedEveryThird);
  std::string listed;
  RunQuery(
      [](CDialog& dialog) {
        SetUnlinkedOnly(dialog, false);
        SetCondition(dialog, 0, "名称", "12");
        Press(dialog, Query::IDC_BUTTON_QUERY);
      },
      [&](CDialog& dialog) { listed = AllIds(dialog); });
  EXPECT_EQ(listed, RowidsWhere("instr(\"名称\", '12') > 0"));
  EXPECT_EQ(listed, "12\n112\n120\n121\n122\n123\n124\n125\n126\n127\n128\n129\n");
}

// Quotes, LIKE's wildcards and its escape character are plain characters
// of the value; SQL in a value stays a value.
TEST_F(LedgerQueryTest, ValuesMatchLiterally) {
  MakeLedger(0, "");
  Sqlite(
      "insert into \"系统点\"(\"使用者\", \"名称\") values "
      "('', 'it''s'), ('', 'its'), ('', '50%'), ('', '500'), ('', 'x_y'), ('', 'xay'), "
      "('', ''';  drop table \"系统点\"; --'), ('', 'a\\b'), ('', 'ab'), "
      "('', '''; drop table \"系统点\"; --');");
  const struct {
    const char* value;
    const char* ids;
  } cases[] = {
      {"it's", "1\n"},
      {"50%", "3\n"},
      {"x_y", "5\n"},
      {"a\\b", "8\n"},
      {"'; drop table \"系统点\"; --", "10\n"},
      {"%", "3\n"},
      {"_", "5\n"},
      {"\"", "7\n10\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string listed = "none";
    RunQuery(
        [&](CDialog& dialog) {
          SetCondition(dialog, 0, "名称", QString::fromUtf8(c.value));
          Press(dialog, Query::IDC_BUTTON_QUERY);
        },
        [&](CDialog& dialog) { listed = PageIds(dialog); });
    EXPECT_EQ(listed, c.ids);
    EXPECT_TRUE(TakeMessages().empty());
  }
  EXPECT_EQ(Sqlite("select count(*) from \"系统点\";"), "10\n");
}

// "重新查询" comes back to the conditions as they were; the dialog stays
// until a row is taken or it is left.
TEST_F(LedgerQueryTest, QueryingAgainKeepsTheConditions) {
  MakeLedger(5, kLinkedEveryThird);
  int results = 0;
  const QueryRun run = RunQuery(
      [&](CDialog& dialog) {
        SetUnlinkedOnly(dialog, false);
        SetCondition(dialog, 1, "等级", "2");
        Press(dialog, Query::IDC_BUTTON_QUERY);
        EXPECT_EQ(results, 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_FIELD[1]), "等级");
        EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_VALUE[1]), "2");
        EXPECT_EQ(TextOf(dialog, Query::IDC_COMBO_FIELD[0]), "名称");
        EXPECT_FALSE(Item<QCheckBox>(dialog, Query::IDC_CHECK_UNLINKED)->isChecked());
        Press(dialog, Query::IDC_BUTTON_QUERY);
        EXPECT_EQ(results, 2);
        // The title strip's OK with no row taken: nothing to hand on.
        dialog.OnCommand(IDOK);
      },
      [&](CDialog& dialog) {
        ++results;
        EXPECT_EQ(PageIds(dialog), RowidsWhere("instr(\"等级\", '2') > 0"));
        Press(dialog, Result::IDC_BUTTON_REQUERY);
      });
  EXPECT_EQ(run.code, IDCANCEL);
  EXPECT_TRUE(run.row.empty());
}

}  // namespace

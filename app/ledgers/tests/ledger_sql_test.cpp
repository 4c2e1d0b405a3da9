// The ledger statements as text and bound values: names quoted, values
// never in the text, the LIKE pattern's own characters escaped.
#include <gtest/gtest.h>

#include "ledgers/ledger_sql.h"

namespace {

using Params = CppSQLite3Params;

using namespace std::string_literals;

// Checks the SQL builders by comparing whole statement texts and bound parameter lists, without
// opening a database. BuildLedgerSql makes the filtered select, QuoteSqlIdentifier a quoted name,
// and LedgerPageSql extends such a select to one page. Parameters are compared in order as well as
// by value, because each question mark takes its value by position.
TEST(LedgerSql, ConditionsBecomeBoundPatterns) {
  const std::string base = "select rowid as \"ID号\", * from \"系统点\"";
  const std::string unlinked = "\"系统点\".\"使用者\" = ?";
  const struct {
    std::vector<LedgerCondition> conditions;
    bool unlinkedOnly;
    std::string where;
    Params params;
  } cases[] = {
      {{}, false, "", {}},
      {{}, true, " where " + unlinked, {""s}},
      {{{L"名称", L"12"}}, false, " where \"系统点\".\"名称\" like ? escape '\\'", {"%12%"s}},
      // An empty field or value leaves its condition out.
      {{{L"名称", L""}, {L"", L"7"}, {L"编号", L"7"}},
       true,
       " where " + unlinked + " and \"系统点\".\"编号\" like ? escape '\\'",
       {""s, "%7%"s}},
      {{{L"名称", L"it's"}, {L"编号", L"50%"}, {L"等级", L"x_y\\z"}},
       false,
       " where \"系统点\".\"名称\" like ? escape '\\' and \"系统点\".\"编号\" like ? escape '\\' "
       "and \"系统点\".\"等级\" like ? "
       "escape '\\'",
       {"%it's%"s, "%50\\%%"s, "%x\\_y\\\\z%"s}},
      {{{L"名\"称", L"'; drop table \"系统点\"; --"}},
       false,
       " where \"系统点\".\"名\"\"称\" like ? escape '\\'",
       {"%'; drop table \"系统点\"; --%"s}},
      {{{L"名称", L"한국"}}, false, " where \"系统点\".\"名称\" like ? escape '\\'", {"%한국%"s}},
  };
  // For example, x_y\z binds as %x\_y\\z%: the outer percent signs match any surrounding text,
  // while the escaped characters match only themselves.
  for (const auto& c : cases) {
    const LedgerSql sql = BuildLedgerSql(L"系统点", c.conditions, c.unlinkedOnly);
    EXPECT_EQ(sql.text, base + c.where);
    EXPECT_EQ(sql.params, c.params) << c.where;
  }
}

// A double quote inside a name is doubled, so a"b becomes "a""b" and cannot end the identifier
// early; an empty name still gives a pair of quotes.
TEST(LedgerSql, TableNamesAreQuotedIdentifiers) {
  const struct {
    const wchar_t* name;
    const char* quoted;
  } cases[] = {{L"系统点", "\"系统点\""},
               {L"a\"b", "\"a\"\"b\""},
               {L"", "\"\""},
               {L"x\"; drop table t; --", "\"x\"\"; drop table t; --\""}};
  for (const auto& c : cases) EXPECT_EQ(QuoteSqlIdentifier(c.name), c.quoted) << c.quoted;
}

TEST(LedgerSql, PageAppendsCountAndOffsetAsValues) {
  const LedgerSql query = BuildLedgerSql(L"t", {{L"f", L"v"}}, true);
  const LedgerSql page = LedgerPageSql(query, 30, 7);
  EXPECT_EQ(page.text, query.text + " limit ? offset ?");
  // The page values follow the condition values, count before offset, although the call takes the
  // offset first: offset 30, count 7.
  const Params expected = {""s, "%v%"s, std::int64_t{7}, std::int64_t{30}};
  EXPECT_EQ(page.params, expected);
}

}  // namespace

#include "ledgers/ledger_sql.h"

namespace {

// "%", "_" and the escape character itself stand for themselves.
std::string LiteralSubstringPattern(const Geo_string& value) {
  std::string pattern = "%";
  for (const char c : Geo_ToUTF8(value)) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

}  // namespace

std::string LedgerLinkColumn(const Geo_string& table) {
  return QuoteSqlIdentifier(table) + "." + QuoteSqlIdentifier(kLedgerLinkColumn);
}

LedgerSql BuildLedgerSql(const Geo_string& table, const std::vector<LedgerCondition>& conditions,
                         bool unlinkedOnly) {
  const std::string from = QuoteSqlIdentifier(table);
  // Qualified, a column the table lacks is an error: SQLite would read a
  // lone double-quoted name it cannot resolve as a string literal, and a
  // condition on it would match that name.
  const auto column = [&](const Geo_string& name) { return from + "." + QuoteSqlIdentifier(name); };
  LedgerSql sql{"select rowid as \"ID号\", * from " + from, {}};
  std::string where;
  if (unlinkedOnly) {
    where = LedgerLinkColumn(table) + " = ?";
    sql.params.emplace_back(std::string());
  }
  for (const LedgerCondition& condition : conditions) {
    if (condition.field.empty() || condition.value.empty()) continue;
    if (!where.empty()) where += " and ";
    where += column(condition.field) + " like ? escape '\\'";
    sql.params.emplace_back(LiteralSubstringPattern(condition.value));
  }
  if (!where.empty()) sql.text += " where " + where;
  return sql;
}

LedgerSql LedgerPageSql(const LedgerSql& query, int offset, int count) {
  LedgerSql page{query.text + " limit ? offset ?", query.params};
  page.params.emplace_back(std::int64_t{count});
  page.params.emplace_back(std::int64_t{offset});
  return page;
}

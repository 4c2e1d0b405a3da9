// Which rows hold given texts in given columns: the attribute query's
// test "the field contains the text", run by the layer so that callers
// hand in names and texts, never SQL.
//
// A row keeps each value in the escaped text form of Gis_FieldValues
// (line breaks and backslashes as \n, \r and \\), so a text is put into
// that form before it becomes a LIKE pattern; there "%", "_" and the
// escape character stand for themselves. LIKE still finds the letter n
// in the escape of a line break: each candidate's values are unescaped
// and tested again, with ASCII letters compared in either case as LIKE
// compares them.

#include <algorithm>

#include "core/engine_text.h"
#include "data/gis_field_values.h"
#include "layers/gis_kel_layer.h"

namespace korvath_map {

namespace {

// How a condition reaches the statement and the second test.
struct BoundCondition {
  std::string column;   // quoted identifier, UTF-8
  std::string pattern;  // for "like ? escape '\'", UTF-8
  std::string text;     // the text itself, UTF-8, ASCII letters lowered
};

std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return text;
}

std::string LikePattern(const std::string& literal) {
  std::string pattern = "%";
  for (const char c : literal) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// The value as it was stored; a text that is no escape form stands as
// it is.
std::string StoredValue(const std::string& column) {
  std::string value;
  return Gis_FieldValues::UnescapeText(column, value) ? value : column;
}

bool HoldsEveryText(const SqliteStatement& row, const std::vector<BoundCondition>& conditions) {
  for (size_t i = 0; i < conditions.size(); ++i) {
    const std::string value = LowerAscii(StoredValue(row.ColumnText(int(i) + 1)));
    if (value.find(conditions[i].text) == std::string::npos) return false;
  }
  return true;
}

}  // namespace

int Gis_KelLayer::SelectIdsWhere(const std::vector<FieldContains>& conditions,
                                 std::vector<int32_t>& out) {
  out.clear();
  if (!IsOpen()) return 0;
  const std::vector<KelColumn>& columns = Columns();
  std::vector<BoundCondition> bound;
  for (const FieldContains& condition : conditions) {
    const std::string name = WideToAnsi(condition.field);
    const bool known = std::any_of(columns.begin(), columns.end(),
                                   [&](const KelColumn& column) { return column.name == name; });
    if (!known) return 0;
    const std::string text = WideToAnsi(condition.text);
    bound.push_back({QuoteIdentifier(AnsiToUtf8String(name)),
                     AnsiToUtf8String(LikePattern(Gis_FieldValues::EscapeText(text))),
                     LowerAscii(AnsiToUtf8String(text))});
  }
  std::string sql = "select F_id";
  std::string where;
  for (const BoundCondition& condition : bound) {
    sql += ", " + condition.column;
    where += (where.empty() ? " where " : " and ") + condition.column + " like ? escape '\\'";
  }
  sql += " from prop not indexed" + where;
  try {
    SqliteStatement query(*m_db, sql, SqliteStatement::kReadOnly);
    for (size_t i = 0; i < bound.size(); ++i) query.BindText(int(i) + 1, bound[i].pattern);
    while (query.Step()) {
      if (query.ColumnIsNull(0)) return 0;
      if (HoldsEveryText(query, bound)) out.push_back(int32_t(query.ColumnInt(0)));
    }
    return 1;
  } catch (const Geo_Exception&) {
    out.clear();
    return 0;
  }
}

}  // namespace korvath_map

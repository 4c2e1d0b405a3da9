#pragma once
// The statements that look up rows of a ledger table. Names enter the text
// as quoted identifiers and every value as a bound parameter, so neither a
// field nor a typed value can change what the statement means:
//   select rowid as "ID号", * from "<table>"
//     [where "<table>"."使用者" = ? and "<table>"."<field>" like ? escape '\' ...]
// A page of the hits is the same statement with " limit ? offset ?".

#include <string>
#include <vector>

#include "geo_string.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/sql_identifier.h"

struct LedgerSql {
  std::string text;         // UTF-8
  CppSQLite3Params params;  // in the order of the text's "?"
};

// One condition of the query dialog: the field's value holds `value`.
struct LedgerCondition {
  Geo_string field;
  Geo_string value;
};

// The link column: the id of the feature linked to the row, empty while
// the row is free.
inline constexpr wchar_t kLedgerLinkColumn[] = L"使用者";

// "<table>"."使用者", the link column qualified by its table: a table
// without that column is then an error, where SQLite would read a lone
// double-quoted name it cannot resolve as a text.
std::string LedgerLinkColumn(const Geo_string& table);

// The rows of `table` that are not linked when `unlinkedOnly`, and whose
// fields hold the values of the conditions, literally, as substrings. A
// condition with an empty field or value is left out; without conditions
// (and the flag off) every row.
LedgerSql BuildLedgerSql(const Geo_string& table, const std::vector<LedgerCondition>& conditions,
                         bool unlinkedOnly);

// `count` rows of the query from the 0-based `offset` on.
LedgerSql LedgerPageSql(const LedgerSql& query, int offset, int count);

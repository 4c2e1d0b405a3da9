#pragma once
// How far a collection task has come on one work layer, read from the
// layer's table in the project's ledger database: one table per work
// layer, named like the layer, whose text column "使用者" is empty for a
// record still to be collected and otherwise lists the ids of the features
// linked to it, in decimals separated by "," (a piece that is no number
// reads as 0).
//
// Table and column names enter the statements as quoted identifiers,
// names and texts in UTF-8; the readers never change the database.

#include <optional>
#include <string>
#include <vector>

#include "geo_string.h"
#include "stores/cpp_sqlite3_db.h"

struct LedgerProgress {
  int finished = 0;    // records linked to a feature
  int unfinished = 0;  // records still to be collected
  int added = 0;       // features no record is linked to
  int Quantity() const { return finished + unfinished; }
};

// The progress of the layer `table` with the features `featureIds`. A
// layer without a table has only added features. A database error ends
// the counting: what was counted before it stands.
LedgerProgress CountLedgerProgress(CppSQLite3DB& db, const Geo_string& table,
                                   const std::vector<int>& featureIds);

// The records of `table` still to be collected: the column titles after
// the table's first column, and for each record its row id and the values
// of those columns, as wide text.
struct OpenLedgerRecords {
  std::vector<Geo_string> columns;
  std::vector<std::vector<Geo_string>> rows;  // row id first
};

// Nothing when there is no such table or the reading cannot start; the
// records read before a later database error otherwise.
std::optional<OpenLedgerRecords> ReadOpenLedgerRecords(CppSQLite3DB& db, const Geo_string& table);

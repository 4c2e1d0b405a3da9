/*
 * Reads a layer's ledger table in two ways: CountLedgerProgress reduces it to three numbers,
 * ReadOpenLedgerRecords copies out the records without a link. Both ask first whether the table
 * exists and build their statements from LedgerNames, which quotes the table name. Database
 * exceptions end here, and the callers get what was read so far or nothing.
 */
#include "task_dialogs/ledger_progress.h"

#include <set>

#include "geo_utf8.h"
#include "ledgers/ledger_sql.h"
#include "stores/cpp_sqlite3_exception.h"

namespace {

// "<table>" and "<table>"."使用者".
struct LedgerNames {
  explicit LedgerNames(const Geo_string& table)
      : from(QuoteSqlIdentifier(table)), link(LedgerLinkColumn(table)) {}
  std::string from;
  std::string link;
};

// "12,7" adds 12 and 7. The set drops repeats, so a feature linked from two records is counted
// once.
void AddLinkedIds(const std::string& linkText, std::set<int>& ids) {
  std::vector<Geo_string> pieces;
  Geo_FromUTF8(linkText).split(pieces, L",");
  for (const Geo_string& piece : pieces) ids.insert(piece.toInt());
}

}  // namespace

LedgerProgress CountLedgerProgress(CppSQLite3DB& db, const Geo_string& table,
                                   const std::vector<int>& featureIds) {
  LedgerProgress progress;
  try {
    if (!db.tableExists(Geo_ToUTF8(table))) {
      progress.added = static_cast<int>(featureIds.size());
      return progress;
    }
    const LedgerNames names(table);
    std::set<int> linked;
    for (CppSQLite3Query query = db.execQuery("select " + names.link + " from " + names.from +
                                              " where " + names.link + " <> ''");
         !query.eof(); query.nextRow()) {
      ++progress.finished;
      AddLinkedIds(query.getStringField(0), linked);
    }
    progress.unfinished =
        db.execQuery("select count(*) from " + names.from + " where " + names.link + " = ''")
            .getIntField(0);
    // With features 3, 5 and 8 and two records linked to "3,5" and "", finished is 1, unfinished
    // is 1 and added is 1, for feature 8.
    for (const int id : featureIds)
      if (!linked.contains(id)) ++progress.added;
  } catch (const CppSQLite3Exception&) {
    // The layer's row shows what was counted before the error.
  }
  return progress;
}

std::optional<OpenLedgerRecords> ReadOpenLedgerRecords(CppSQLite3DB& db, const Geo_string& table) {
  // Declared outside the try block so that the query outlives it: the titles and rows are read
  // from it below.
  std::optional<CppSQLite3Query> query;
  try {
    if (!db.tableExists(Geo_ToUTF8(table))) return std::nullopt;
    const LedgerNames names(table);
    query.emplace(
        db.execQuery("select rowid, * from " + names.from + " where " + names.link + " = ''"));
  } catch (const CppSQLite3Exception&) {
    return std::nullopt;
  }
  // Column 0 is the row id, 1 the table's first column, which is not shown.
  constexpr int kFirstShown = 2;
  OpenLedgerRecords records;
  for (int column = kFirstShown; column < query->numFields(); ++column)
    records.columns.push_back(Geo_FromUTF8(query->fieldName(column)));
  try {
    // A table without open records skips this loop and still returns its column titles, unlike a
    // missing table, which returns nothing.
    for (; !query->eof(); query->nextRow()) {
      std::vector<Geo_string> row{Geo_FromUTF8(query->getStringField(0))};
      for (int column = kFirstShown; column < query->numFields(); ++column)
        row.push_back(Geo_FromUTF8(query->getStringField(column)));
      records.rows.push_back(std::move(row));
    }
  } catch (const CppSQLite3Exception&) {
    // The list shows the records read before the error.
  }
  return records;
}

#include "ledgers/ledger_link.h"

#include <sstream>

#include "geo_utf8.h"
#include "ledgers/ledger_sql.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_exception.h"
#include "stores/cpp_sqlite3_transaction.h"

namespace {

// Read and write but never create: a ledger the project lacks stays absent.
constexpr int kExistingLedger = SQLITE_OPEN_READWRITE | SQLITE_OPEN_SHAREDCACHE;

// The database with the layer's table open in `db`; false otherwise.
bool OpenLedgerTable(CppSQLite3DB& db, const Geo_string& ledgerDbPath, const Geo_string& table) {
  if (ledgerDbPath.empty() || table.empty()) return false;
  db.open(ledgerDbPath, kExistingLedger);
  return db.tableExists(Geo_ToUTF8(table));
}

std::string IdText(std::uint32_t featureId) { return std::to_string(featureId); }

// The pieces of `list` other than `id` joined by ","; false when no piece
// is `id` itself.
bool WithoutId(const std::string& list, const std::string& id, std::string& rest) {
  std::istringstream pieces(list);
  std::string piece;
  bool found = false;
  rest.clear();
  bool first = true;
  while (std::getline(pieces, piece, ',')) {
    if (!found && piece == id) {
      found = true;
      continue;
    }
    if (!first) rest += ',';
    rest += piece;
    first = false;
  }
  return found;
}

// Blanks and line ends off both ends, then the commas a removed first
// piece leaves in front.
std::string TidyList(const std::string& list) {
  const char* const blanks = " \r\n\t";
  const std::size_t begin = list.find_first_not_of(blanks);
  if (begin == std::string::npos) return {};
  const std::string trimmed = list.substr(begin, list.find_last_not_of(blanks) - begin + 1);
  return trimmed.substr(std::min(trimmed.find_first_not_of(','), trimmed.size()));
}

}  // namespace

bool LedgerTableExists(const Geo_string& ledgerDbPath, const Geo_string& table) {
  try {
    CppSQLite3DB db;
    return OpenLedgerTable(db, ledgerDbPath, table);
  } catch (const CppSQLite3Exception&) {
    return false;
  }
}

bool LinkLedgerRow(const Geo_string& ledgerDbPath, const Geo_string& table, std::uint32_t featureId,
                   std::int64_t rowId) {
  if (rowId < 1) return false;
  try {
    CppSQLite3DB db;
    if (!OpenLedgerTable(db, ledgerDbPath, table)) return false;
    // SQLite takes no table name before a column that is set.
    const std::string update =
        "update " + QuoteSqlIdentifier(table) + " set " + QuoteSqlIdentifier(kLedgerLinkColumn);
    CppSQLite3Transaction transaction(db);
    db.execDML(update + " = '' where " + LedgerLinkColumn(table) + " = ?", {IdText(featureId)});
    const int linked = db.execDML(update + " = ? where rowid = ?", {IdText(featureId), rowId});
    // A row that is gone keeps the older link rather than leaving none.
    if (linked != 1) return false;
    transaction.commit();
    return true;
  } catch (const CppSQLite3Exception&) {
    return false;
  }
}

std::int64_t FindLinkedLedgerRow(const Geo_string& ledgerDbPath, const Geo_string& table,
                                 std::uint32_t featureId) {
  if (featureId < 1) return 0;
  try {
    CppSQLite3DB db;
    if (!OpenLedgerTable(db, ledgerDbPath, table)) return 0;
    const CppSQLite3Query query =
        db.execQuery("select rowid from " + QuoteSqlIdentifier(table) + " where " +
                         LedgerLinkColumn(table) + " = ? order by rowid limit 1",
                     {IdText(featureId)});
    return query.eof() ? 0 : query.getIntField(0);
  } catch (const CppSQLite3Exception&) {
    return 0;
  }
}

std::int64_t ReleaseLedgerLink(const Geo_string& ledgerDbPath, const Geo_string& table,
                               std::uint32_t featureId) {
  if (featureId < 1) return 0;
  const std::string id = IdText(featureId);
  std::int64_t rowId = 0;
  std::string rest;
  CppSQLite3DB db;
  try {
    if (!OpenLedgerTable(db, ledgerDbPath, table)) return 0;
    CppSQLite3Query query = db.execQuery("select rowid, " + LedgerLinkColumn(table) + " from " +
                                             QuoteSqlIdentifier(table) + " where " +
                                             LedgerLinkColumn(table) + " like ? order by rowid",
                                         {"%" + id + "%"});
    for (; !query.eof(); query.nextRow()) {
      if (WithoutId(query.getStringField(1), id, rest)) {
        rowId = query.getIntField(0);
        break;
      }
    }
  } catch (const CppSQLite3Exception&) {
    return 0;
  }
  if (rowId == 0) return 0;
  try {
    db.execDML("update " + QuoteSqlIdentifier(table) + " set " +
                   QuoteSqlIdentifier(kLedgerLinkColumn) + " = ? where rowid = ?",
               {TidyList(rest), rowId});
  } catch (const CppSQLite3Exception&) {
    // The record still names the row the feature used.
  }
  return rowId;
}

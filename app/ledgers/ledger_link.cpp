#include "ledger_link.h"

#include "cpp_sqlite3_db.h"
#include "cpp_sqlite3_exception.h"
#include "cpp_sqlite3_transaction.h"
#include "geo_utf8.h"
#include "ledger_sql.h"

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

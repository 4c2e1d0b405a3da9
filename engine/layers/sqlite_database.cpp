/*
 * Wraps a SQLite connection, its prepared statements and its savepoints in classes that release
 * them on destruction. A statement is prepared by its constructor, then bound, stepped and read a
 * column at a time; Cached keeps statements by their SQL text, so a repeated one is reset instead
 * of prepared again. Savepoints begin and commit through that cache but undo through plain
 * sqlite3_exec, whose failure throws nothing out of the destructor. Statements borrow the
 * connection's handle and must not be used once the database is closed or reopened.
 */
#include "layers/sqlite_database.h"

namespace korvath_map {

namespace {

[[noreturn]] void Throw(sqlite3* db, int code) {
  throw SqliteError(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

// Statements of a read-only preparation may read tables and call
// functions, nothing more.
int ReadOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

// The authorizer is consulted while a statement is prepared; it is lifted
// again whatever the preparation gives.
class AuthorizerSet {
 public:
  AuthorizerSet(sqlite3* db, bool readOnly) : m_db(readOnly ? db : nullptr) {
    if (m_db) sqlite3_set_authorizer(m_db, ReadOnlyAuthorizer, nullptr);
  }
  ~AuthorizerSet() {
    if (m_db) sqlite3_set_authorizer(m_db, nullptr, nullptr);
  }
  AuthorizerSet(const AuthorizerSet&) = delete;
  AuthorizerSet& operator=(const AuthorizerSet&) = delete;

 private:
  sqlite3* m_db;
};

}  // namespace

SqliteError::SqliteError(int code, const std::string& message)
    : Geo_Exception(Geo_string(message), code) {}

SqliteDatabase::~SqliteDatabase() {
  // Members are destroyed after this body, so the statements are finalized by hand before the
  // connection closes.
  m_cached.clear();
  sqlite3_close_v2(m_db);
}

// Callers passing the same text share one statement: a second call ends the first caller's rows
// and clears its bindings.
SqliteStatement& SqliteDatabase::Cached(const std::string& sql) {
  std::unique_ptr<SqliteStatement>& held = m_cached[sql];
  if (!held) {
    try {
      held = std::make_unique<SqliteStatement>(*this, sql);
    } catch (...) {
      m_cached.erase(sql);
      throw;
    }
  }
  held->Reset();
  return *held;
}

void SqliteDatabase::Open(const std::string& utf8Path) {
  m_cached.clear();
  sqlite3_close_v2(m_db);
  m_db = nullptr;
  const int result =
      sqlite3_open_v2(utf8Path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails; the message is copied out before
    // closing frees it.
    const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(result);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    throw SqliteError(result, message);
  }
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

void SqliteDatabase::Execute(const std::string& sql) {
  char* message = nullptr;
  const int result = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
  if (result == SQLITE_OK) return;
  const std::string text = message ? message : sqlite3_errstr(result);
  sqlite3_free(message);
  throw SqliteError(result, text);
}

bool SqliteDatabase::TableExists(const std::string& name) {
  SqliteStatement query(*this, "select count(*) from sqlite_master where type='table' and name=?");
  query.BindText(1, name);
  return query.Step() && query.ColumnInt(0) > 0;
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, std::string_view sql, Access access)
    : m_db(db.Handle()) {
  const char* tail = nullptr;
  {
    AuthorizerSet authorizer(m_db, access == kReadOnly);
    Check(sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &m_statement, &tail));
  }
  if (!m_statement) throw SqliteError(SQLITE_MISUSE, "no statement");
  for (; tail && tail < sql.data() + sql.size(); ++tail) {
    if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';') {
      // The destructor does not run when the constructor throws, so the statement is finalized
      // here.
      sqlite3_finalize(m_statement);
      throw SqliteError(SQLITE_MISUSE, "more than one statement");
    }
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

void SqliteStatement::Check(int result) const {
  if (result != SQLITE_OK) Throw(m_db, result);
}

void SqliteStatement::BindText(int position, std::string_view utf8) {
  // With SQLITE_TRANSIENT SQLite takes its own copy, so the caller's text need not outlive the
  // call.
  Check(sqlite3_bind_text(m_statement, position, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::BindInt(int position, int64_t value) {
  Check(sqlite3_bind_int64(m_statement, position, value));
}

bool SqliteStatement::Step() {
  const int result = sqlite3_step(m_statement);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  Throw(m_db, result);
}

int SqliteStatement::Run() {
  while (Step()) {
  }
  // This counts the connection's last insert, update or delete, so it tells nothing after other
  // kinds of statement.
  return sqlite3_changes(m_db);
}

void SqliteStatement::Reset() {
  // A stepped statement takes no new bindings until it is reset, and a reset alone keeps the old
  // ones. The result is ignored, as it repeats the error of the last step.
  sqlite3_reset(m_statement);
  sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(m_statement); }

bool SqliteStatement::ColumnIsNull(int column) const {
  return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::ColumnText(int column) const {
  // The text is fetched before its length: fetching may convert the value, and the byte count is
  // then that of the UTF-8 form. Zero bytes inside the text are kept.
  const auto* text = sqlite3_column_text(m_statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            size_t(sqlite3_column_bytes(m_statement, column)))
              : std::string();
}

// One name serves every savepoint: they nest, and the innermost of that
// name is the one released or rolled back.
SqliteSavepoint::SqliteSavepoint(SqliteDatabase& db) : m_db(db), m_outermost(!db.InTransaction()) {
  // m_outermost is taken before this runs, since the savepoint itself opens a transaction when
  // there is none.
  m_db.Cached("savepoint kel_edit").Run();
}

SqliteSavepoint::~SqliteSavepoint() {
  if (m_done) return;
  // Rolling back to a savepoint leaves it open, hence the release after it.
  sqlite3_exec(m_db.Handle(), "rollback to kel_edit; release kel_edit", nullptr, nullptr, nullptr);
  // On a full card the release can fail and leave open the transaction the
  // savepoint began, and every later edit would be made in it and lost at
  // the close: it is rolled back whole.
  if (m_outermost && m_db.InTransaction())
    sqlite3_exec(m_db.Handle(), "rollback", nullptr, nullptr, nullptr);
}

void SqliteSavepoint::Commit() {
  m_db.Cached("release kel_edit").Run();
  // Reached only when the release succeeded; if that throws, the destructor still rolls back.
  m_done = true;
}

}  // namespace korvath_map

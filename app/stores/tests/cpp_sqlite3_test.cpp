/*
 * Checks the SQLite wrapper on real database files: error texts, change counts, bound values,
 * column names, opening, transactions and locks. The fixture supplies the path of t.db in its
 * folder, and ErrorOf turns a thrown error into its text, which the tests compare word for word.
 * Several tests read the file back by its path with SqliteRows instead of through the connection
 * that wrote it, so that a mistake made alike in writing and reading shows. The pipe and lock
 * tests bring in a second process, hence the POSIX headers.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "answer_in_child.h"
#include "geo_path.h"
#include "settings_test_files.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_exception.h"
#include "stores/cpp_sqlite3_transaction.h"

namespace {

using namespace settings_test;

class CppSQLite3Test : public TempFolderTest {
 protected:
  fs::path File() const { return folder / "t.db"; }
  void Open(CppSQLite3DB& db) const { db.open(Geo_string(File().string())); }
  // The text of the error `action` throws; empty when it throws none.
  template <typename Action>
  static std::string ErrorOf(Action action) {
    try {
      action();
    } catch (const CppSQLite3Exception& error) {
      // The text holds at least the code's name and number, so an empty answer can only mean that
      // nothing was thrown.
      return error.errorMessage();
    }
    return {};
  }
};

TEST_F(CppSQLite3Test, ErrorTextNamesThePrimaryCode) {
  CppSQLite3DB db;
  Open(db);
  db.execDML("create table t(x int)");
  // The trigger gives a constraint failure with a text chosen here, so the third case shows that
  // Chinese text comes through unchanged.
  db.execDML(
      "create trigger guard before insert on t when new.x < 0 "
      "begin select raise(abort, '不许为负'); end");
  const struct {
    const char* sql;
    const char* text;
  } cases[] = {
      {"select * from x", "SQLITE_ERROR[1]: no such table: x"},
      {"selec 1", "SQLITE_ERROR[1]: near \"selec\": syntax error"},
      {"insert into t values(-1)", "SQLITE_CONSTRAINT[19]: 不许为负"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { db.execDML(c.sql); }), c.text) << c.sql;
  // Two values for one placeholder: the second has no index to bind to.
  EXPECT_EQ(ErrorOf([&] {
              db.execDML("insert into t values(?)", {1, 2});
            }),
            "SQLITE_RANGE[25]: column index out of range");

  // The name goes by the low byte: 261 is 256 + 5 and so is named as 5 is, while the message keeps
  // the whole 261 in its brackets. 29 and -1 have no name.
  const struct {
    int code;
    const char* name;
  } names[] = {{0, "SQLITE_OK"},      {5, "SQLITE_BUSY"},   {6, "SQLITE_LOCKED"},
               {26, "SQLITE_NOTADB"}, {101, "SQLITE_DONE"}, {261, "SQLITE_BUSY"},
               {29, "UNKNOWN_ERROR"}, {-1, "UNKNOWN_ERROR"}};
  for (const auto& n : names)
    EXPECT_STREQ(CppSQLite3Exception::errorCodeAsString(n.code), n.name) << n.code;
  EXPECT_EQ(CppSQLite3Exception(261, "x").errorMessage(), "SQLITE_BUSY[261]: x");
}

TEST_F(CppSQLite3Test, DmlCountsOnlyTheRowsItsStatementChanged) {
  CppSQLite3DB db;
  Open(db);
  // The cases run in order on one database. After the insert x is 1, 2, 3, so the first update
  // changes two rows and the delete takes three. SQLite's own change counter keeps its last value
  // over statements such as create, drop and select, so these must give 0 and not the count before
  // them.
  const struct {
    const char* sql;
    int changed;
  } cases[] = {
      {"create table t(x int)", 0},
      {"insert into t values(1),(2),(3)", 3},
      {"create table u(y)", 0},
      {"update t set x = x + 10 where x > 1", 2},
      {"update t set x = 0 where x > 100", 0},
      {"select * from t", 0},
      {"drop table u", 0},
      {"delete from t", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(db.execDML(c.sql), c.changed) << c.sql;
}

TEST_F(CppSQLite3Test, BoundValuesAndTypedColumns) {
  CppSQLite3DB db;
  Open(db);
  db.execDML("create table t(i int, s text)");
  // These bytes are not valid UTF-8; the hex read back below shows that they are stored untouched.
  const std::string gbk = "\xCF\xB5\xCD\xB3";  // "系统"
  // Pasted into the SQL, this text would end its literal and drop the table; the count of 3 below
  // shows that it was bound as a value.
  const std::string quoted = "it's \"q\"; drop table t; --";
  // 2 to the power 40 is 1099511627776, too large for 32 bits, so a value cut short on binding
  // would show.
  db.execDML("insert into t values(?,?)", {std::int64_t{1} << 40, gbk});
  db.execDML("insert into t values(?,?)", {-7, quoted});
  db.execDML("insert into t values(null,null)");

  EXPECT_EQ(SqliteRows(File(), "select i, hex(s) from t where rowid = 1"),
            "1099511627776|CFB5CDB3\n");
  EXPECT_EQ(SqliteRows(File(), "select count(*) from t"), "3\n");
  // The first row is not below 0, so the query gives the -7 row and then the row of nulls, which
  // read as 0 and as empty text.
  CppSQLite3Query row = db.execQuery("select i, s from t where i < ? or i is null", {0});
  ASSERT_FALSE(row.eof());
  EXPECT_EQ(row.getIntField(0), -7);
  EXPECT_EQ(row.getStringField(1), quoted);
  row.nextRow();
  ASSERT_FALSE(row.eof());
  EXPECT_EQ(row.getIntField(0), 0);
  EXPECT_EQ(row.getStringField(1), "");
  EXPECT_EQ(ErrorOf([&] { row.getIntField(2); }), "SQLITE_RANGE[25]: column index out of range");
  row.nextRow();
  EXPECT_TRUE(row.eof());
  // Stepping past the end is allowed and stays at the end, but reading a column there is a range
  // error, even for an index that the query has.
  row.nextRow();
  EXPECT_TRUE(row.eof());
  EXPECT_EQ(ErrorOf([&] { row.getStringField(0); }), "SQLITE_RANGE[25]: column index out of range");
  EXPECT_TRUE(db.execQuery("select * from t where i = 99").eof());
}

// Doubles go in and come out bit for bit; a column that holds no number
// reads as SQLite converts it.
TEST_F(CppSQLite3Test, DoublesKeepEveryBit) {
  CppSQLite3DB db;
  Open(db);
  db.execDML("create table t(n int, d double)");
  // Includes the smallest positive and the largest finite double, and 0.1 + 0.2, which needs 17
  // digits to be told from 0.3.
  const double values[] = {116.404269871, 0.1 + 0.2, -39.543210988, 5e-324, 1.7976931348623157e308};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    db.execDML("insert into t values(?,?)", {static_cast<std::int64_t>(i), values[i]});
  }
  // A column declared double turns '12.5' into a number but keeps 'abc' as text; 'abc' and null
  // both read as 0.0 in the loop below.
  db.execDML("insert into t values(10,'abc'),(11,'12.5'),(12,null)");
  EXPECT_EQ(SqliteRows(File(), "select distinct typeof(d) from t where n < 10"), "real\n");
  CppSQLite3Query row = db.execQuery("select d from t order by n");
  for (const double value : values) {
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.getFloatField(0), value);
    row.nextRow();
  }
  for (const double value : {0.0, 12.5, 0.0}) {
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.getFloatField(0), value);
    row.nextRow();
  }
  EXPECT_TRUE(row.eof());
  EXPECT_EQ(ErrorOf([&] { row.getFloatField(0); }), "SQLITE_RANGE[25]: column index out of range");
}

// The names a query gives its columns, read before, on and after its rows.
TEST_F(CppSQLite3Test, ColumnNamesWithOrWithoutRows) {
  CppSQLite3DB db;
  Open(db);
  db.execDML("create table \"系统点\"(\"使用者\" text, \"名 \"\"称\" text)");
  // The table is still empty, so the names must come from the statement and not from a row.
  CppSQLite3Query none = db.execQuery("select rowid as \"ID号\", * from \"系统点\"");
  ASSERT_TRUE(none.eof());
  ASSERT_EQ(none.numFields(), 3);
  const char* names[] = {"ID号", "使用者", "名 \"称"};
  for (int c = 0; c < 3; ++c) EXPECT_EQ(none.fieldName(c), names[c]) << c;
  // An index out of range gives an empty name, where the field getters throw.
  EXPECT_EQ(none.fieldName(3), "");
  EXPECT_EQ(none.fieldName(-1), "");
  db.execDML("insert into \"系统点\" values('', 'x')");
  CppSQLite3Query one = db.execQuery("select count(*) as n from \"系统点\"");
  EXPECT_EQ(one.fieldName(0), "n");
  one.nextRow();
  EXPECT_EQ(one.numFields(), 1);
}

TEST_F(CppSQLite3Test, TableExistsByTheBoundName) {
  CppSQLite3DB db;
  Open(db);
  db.execDML("create table \"a'b\"(x)");
  db.execDML("create table \"系统点\"(x)");
  db.execDML("create view v as select 1");
  // The quote in a'b would break a pasted literal, and the "or" text would match every table. A
  // view does not count as a table, a part of a name does not match, and sqlite_master does not
  // list itself.
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"a'b", true}, {"系统点", true},       {"v", false},
      {"a", false},  {"' or '1'='1", false}, {"sqlite_master", false},
  };
  for (const auto& c : cases) EXPECT_EQ(db.tableExists(c.name), c.exists) << c.name;
}

TEST_F(CppSQLite3Test, FolderWithAChineseNameOpens) {
  const fs::path chinese = folder / "数据 文件夹";
  fs::create_directory(chinese);
  const fs::path file = chinese / "库.db";
  {
    // The inner block closes the connection before the file is read back.
    CppSQLite3DB db;
    db.open(Geo_PathFromNative(file.string()));
    db.execDML("create table t(x)");
    db.execDML("insert into t values('点')");
  }
  EXPECT_EQ(SqliteRows(file, "select x from t"), "点\n");
}

TEST_F(CppSQLite3Test, ConnectionThatIsNotOpenFailsEveryStatement) {
  const std::string cantOpen = "SQLITE_CANTOPEN[14]: unable to open database file";
  CppSQLite3DB never;
  EXPECT_EQ(ErrorOf([&] { never.execDML("create table t(x)"); }), cantOpen);
  EXPECT_EQ(ErrorOf([&] { never.tableExists("t"); }), cantOpen);

  // SQLite makes a missing file but not a missing folder. After the failed open the connection
  // answers like one never opened.
  CppSQLite3DB failed;
  EXPECT_EQ(ErrorOf([&] { failed.open(Geo_string((folder / "none" / "t.db").string())); }),
            cantOpen);
  EXPECT_EQ(ErrorOf([&] { failed.execQuery("select 1"); }), cantOpen);
  EXPECT_FALSE(fs::exists(folder / "none"));
}

// Only a regular file, or a link to one, is a database: a pipe, a folder
// or a link to a pipe fails at once, opened or attached, where SQLite
// would wait on a pipe for a writer for ever. The calls run in a child,
// so that one that waits fails the test instead of hanging it.
TEST_F(CppSQLite3Test, NothingButAFileOpensAsADatabase) {
  {
    CppSQLite3DB db;
    Open(db);
    db.execDML("create table t(x int)");
  }
  fs::create_symlink(File(), folder / "link.db");
  fs::create_directory(folder / "folder.db");
  ASSERT_EQ(mkfifo((folder / "pipe.db").c_str(), 0600), 0);
  fs::create_symlink(folder / "pipe.db", folder / "link-to-pipe.db");
  const struct {
    const char* name;
    bool database;
  } cases[] = {
      {"link.db", true},
      {"folder.db", false},
      {"pipe.db", false},
      {"link-to-pipe.db", false},
  };
  // Each way into a database: opened to read, to write, attached.
  const std::function<void(const Geo_string&)> ways[] = {
      [](const Geo_string& path) {
        CppSQLite3DB db;
        db.open(path, SQLITE_OPEN_READONLY);
        // SQLite puts off reading a file until a statement needs it, so each way ends with a query
        // that makes it look inside.
        db.execQuery("select count(*) from sqlite_master");
      },
      [](const Geo_string& path) {
        CppSQLite3DB db;
        db.open(path);
        db.execQuery("select count(*) from sqlite_master");
      },
      [this](const Geo_string& path) {
        CppSQLite3DB db;
        // The main database is a plain file that opens, so a failure of this way comes from the
        // attached path.
        db.open(Geo_string((folder / "main.db").string()));
        db.attach(path, "other");
        db.execQuery("select count(*) from other.sqlite_master");
      },
  };
  for (const auto& c : cases) {
    const Geo_string path = Geo_PathFromNative((folder / c.name).string());
    // The ways that opened the database; -1: one failed otherwise.
    const std::optional<int> opened = ombrix_test::AnswerInChild([&] {
      int count = 0;
      for (const auto& way : ways) {
        try {
          way(path);
          ++count;
        } catch (const CppSQLite3Exception& error) {
          // The low byte is the primary code, so extended forms count as well: 526 is 2 * 256 +
          // 14, a folder that cannot be opened.
          if ((error.errorCode() & 0xFF) != SQLITE_CANTOPEN) return -1;
        }
      }
      return count;
    });
    // A real database must open all 3 ways and anything else none. A child that gives no answer
    // leaves the optional empty, which equals neither number.
    EXPECT_EQ(opened, c.database ? 3 : 0) << c.name;
  }
}

TEST_F(CppSQLite3Test, TransactionLeavesNothingUnlessCommitted) {
  CppSQLite3DB db;
  Open(db);
  db.execDML("create table t(x)");
  {
    // Left without commit, so the row and the new table u are both undone.
    CppSQLite3Transaction transaction(db);
    db.execDML("insert into t values(1)");
    db.execDML("create table u(y)");
  }
  {
    CppSQLite3Transaction transaction(db);
    db.execDML("insert into t values(2)");
    transaction.commit();
  }
  // Only the committed 2 is there, and sqlite_master counts one table, t.
  EXPECT_EQ(SqliteRows(File(), "select x from t; select count(*) from sqlite_master"), "2\n1\n");
}

// The tool takes the write lock, inserts, and holds the lock for 300 ms;
// a write of ours made meanwhile waits for it and then goes through.
TEST_F(CppSQLite3Test, WriteWaitsForAnotherProcesssLock) {
  ASSERT_FALSE(ombrix_test::FindProgram("sqlite3").empty());
  SqliteRows(File(), "create table t(who text)");
  const fs::path marker = folder / "locked";
  // The marker file is written by "select 1", after the lock is taken and the row inserted, so
  // once it exists the lock is held.
  ombrix_test::StartedProgram tool = ombrix_test::StartProgram(
      {"sqlite3", File().string(), "begin immediate", "insert into t values('tool')",
       ".once " + marker.string(), "select 1", ".shell sleep 0.3", "commit"});
  // Waits at most 2000 * 5 ms, about 10 seconds, for the tool to get that far.
  for (int i = 0; i < 2000 && !fs::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(marker));

  CppSQLite3DB db;
  Open(db);
  EXPECT_EQ(db.execDML("insert into t values('store')"), 1);

  close(tool.output);
  int status = -1;
  ASSERT_EQ(waitpid(tool.pid, &status, 0), tool.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The tool's row comes first, which shows that our insert waited for its commit.
  EXPECT_EQ(SqliteRows(File(), "select who from t order by rowid"), "tool\nstore\n");
}

// Two connections of this process share one cache: a statement left open
// on one holds its table against a write through the other, which fails
// at once rather than after the busy timeout.
TEST_F(CppSQLite3Test, TableLockOfTheProcessFailsAtOnce) {
  CppSQLite3DB writer, reader;
  Open(writer);
  Open(reader);
  writer.execDML("create table t(x)");
  writer.execDML("insert into t values(1)");
  {
    // The query stays on its first row and so keeps its read lock on t until the block ends.
    const CppSQLite3Query open = reader.execQuery("select x from t");
    ASSERT_FALSE(open.eof());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorOf([&] { writer.execDML("insert into t values(2)"); }),
              "SQLITE_LOCKED[6]: database table is locked: t");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
  // The same insert goes through once the reader's query is gone.
  EXPECT_EQ(writer.execDML("insert into t values(2)"), 1);
}

}  // namespace

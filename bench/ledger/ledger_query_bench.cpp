// The result dialog's query work on a 10,000-row ledger with a LIKE
// condition: open the ledger, count the hits by stepping through them, then
// read the first page of 15 as wide text. CLedgerPages beside the same
// statements through the SQLite C API in the same run (target: at most
// 1.5x).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "geo_utf8.h"
#include "ledgers/ledger_pages.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 10000;
const wchar_t kTable[] = L"系统点";
const std::vector<LedgerCondition> kConditions = {{L"名称", L"12"}};

// The ledger database: 使用者, then five text fields; every tenth row
// linked.
struct Setup {
  ombrix_test::TempFolder folder;
  fs::path file = fs::path(folder.path()) / "P-Ledger.db";

  Setup() {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    char* error = nullptr;
    sqlite3_exec(db,
                 "create table \"系统点\"(\"使用者\" text, \"名称\" text, \"编号\" text, "
                 "\"等级\" text, \"材质\" text, \"备注\" text);"
                 "with recursive s(n) as (select 1 union all select n + 1 from s where n < 10000) "
                 "insert into \"系统点\" select case when n % 10 = 0 then 'F' || n else '' end, "
                 "'杆塔' || n, 'N-' || n, n % 5, '水泥', '台账第' || n || '行' from s;",
                 nullptr, nullptr, &error);
    if (error != nullptr) std::fprintf(stderr, "the ledger was not made: %s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
  }
};

const Setup& TheSetup() {
  static const Setup setup;
  return setup;
}

void LedgerPagesQuery(benchmark::State& state) {
  const Geo_string path(TheSetup().file.string());
  const LedgerSql query = BuildLedgerSql(kTable, kConditions, true);
  std::size_t characters = 0;
  for (auto _ : state) {
    CLedgerPages pages;
    std::vector<LedgerRow> rows;
    if (!pages.Open(path, kTable) || !pages.Prepare(query) || !pages.LoadPage(1, rows)) {
      state.SkipWithError("the ledger query failed");
      return;
    }
    for (const LedgerRow& row : rows)
      for (const Geo_string& text : row) characters += text.size();
  }
  benchmark::DoNotOptimize(characters);
}

// The same statements and bound values, stepped by hand.
void SqliteApiQuery(benchmark::State& state) {
  const std::string path = TheSetup().file.string();
  const LedgerSql query = BuildLedgerSql(kTable, kConditions, true);
  const auto bind = [](sqlite3_stmt* statement, const CppSQLite3Params& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* text = std::get_if<std::string>(&params[i]))
        sqlite3_bind_text(statement, int(i) + 1, text->data(), int(text->size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(statement, int(i) + 1, std::get<std::int64_t>(params[i]));
    }
  };
  std::size_t characters = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_SHAREDCACHE, nullptr);
    sqlite3_busy_timeout(db, 60000);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select count(*) from sqlite_master where type='table' and name=?", -1,
                       &statement, nullptr);
    bind(statement, {Geo_ToUTF8(kTable)});
    const bool exists =
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(db, query.text.c_str(), -1, &statement, nullptr);
    bind(statement, query.params);
    std::vector<Geo_string> columns;
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
      columns.push_back(Geo_FromUTF8(sqlite3_column_name(statement, c)));
    int count = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) ++count;
    sqlite3_finalize(statement);
    const LedgerSql page = LedgerPageSql(query, 0, std::min(count, CLedgerPages::kPageRows));
    sqlite3_prepare_v2(db, page.text.c_str(), -1, &statement, nullptr);
    bind(statement, page.params);
    std::vector<LedgerRow> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      LedgerRow& row = rows.emplace_back();
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row.push_back(Geo_FromUTF8(
            std::string_view(text ? text : "", std::size_t(sqlite3_column_bytes(statement, c)))));
      }
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    if (!exists || rows.size() != std::size_t(CLedgerPages::kPageRows)) {
      state.SkipWithError("the ledger query failed");
      return;
    }
    for (const LedgerRow& row : rows)
      for (const Geo_string& text : row) characters += text.size();
  }
  benchmark::DoNotOptimize(characters);
}

BENCHMARK(LedgerPagesQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteApiQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheSetup();
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  if (const auto r = ombrix_bench::Ratio(seconds, "LedgerPagesQuery", "SqliteApiQuery"))
    std::printf(
        "10,000-row ledger, LIKE query counted and first page read: "
        "CLedgerPages / SQLite C API = %.2f (target <= 1.50)\n",
        *r);
  benchmark::Shutdown();
}

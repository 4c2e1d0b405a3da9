// A 65,536-row, 10-column ledger sheet made by LibreOffice (integers,
// doubles and texts in turn), read two ways and imported two ways in the
// same run:
//   - loaded by the spreadsheet kit with every cell read, beside FreeXL
//     opening the same file and reading every cell (target: at most 2x);
//   - imported as a ledger by CLedgerDB, beside the sqlite3 tool's
//     ".import" of the same rows as CSV into the same table (target: at
//     most 2x).
// Each import writes a fresh database.
#include <benchmark/benchmark.h>
#include <freexl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_ratio.h"
#include "geo_string.h"
#include "peer_program.h"
#include "program_folder.h"
#include "stores/feature_type_db.h"
#include "stores/ledger_db.h"
#include "xls/basic_excel.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 65536, kColumns = 10;
const wchar_t kType[] = L"台账";

std::wstring Title(int column) { return L"列" + std::to_wstring(column); }

// The program folder with the ledger's feature type, the workbook, the same
// rows as CSV, and a projects folder.
struct Setup {
  ombrix_test::ProgramFolder folder;
  fs::path workbook = fs::path(folder.path()) / "big.xls";
  fs::path csv = fs::path(folder.path()) / "big.csv";
  fs::path projects = fs::path(folder.path()) / "Project";
  std::string createTable;

  Setup() {
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"/usr/bin/python3", OFFICE_WORKBOOKS, folder.path(), "big",
                                 std::to_string(kRows), std::to_string(kColumns)});
    if (run.status != 0) std::fprintf(stderr, "office_workbooks: %s\n", run.output.c_str());
    FeatureTypeRec record;
    record.LayerType = FeatureKindPoint;
    createTable = "create table \"台账\"(\"使用者\" text";
    for (int c = 0; c < kColumns; ++c) {
      record.fields.push_back({Title(c), L"字符型", L"", L""});
      createTable += ",\"" + Geo_ToUTF8(Title(c)) + "\" text";
    }
    createTable += ");";
    CFeatureTypeDB().AddFeatureType(kType, record);
    fs::create_directories(projects / "P");
    WriteCsv();
  }

  // The rows as the ledger stores them: an empty 使用者, then the texts.
  void WriteCsv() const {
    YExcel::BasicExcel book;
    book.Load(workbook.string());
    const YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    std::ofstream out(csv, std::ios::binary);
    for (std::size_t r = 0; sheet != nullptr && r < sheet->GetTotalRows(); ++r) {
      for (std::size_t c = 0; c < kColumns; ++c) {
        Geo_string text;
        CLedgerDB::CellText(sheet->Cell(r, c), text);
        out << "," << Geo_ToUTF8(text);
      }
      out << "\n";
    }
  }

  fs::path Database() const { return projects / "P" / "P-Ledger.db"; }
};

const Setup& TheSetup() {
  static const Setup setup;
  return setup;
}

void KitReadsEveryCell(benchmark::State& state) {
  const std::string path = TheSetup().workbook.string();
  std::size_t characters = 0;
  double sum = 0;
  for (auto _ : state) {
    YExcel::BasicExcel book;
    if (!book.Load(path)) {
      state.SkipWithError("the workbook does not load");
      return;
    }
    const YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    for (std::size_t r = 0; r < sheet->GetTotalRows(); ++r)
      for (std::size_t c = 0; c < sheet->GetTotalCols(); ++c)
        if (const YExcel::BasicExcelCell* cell = sheet->Cell(r, c)) {
          sum += cell->GetInteger() + cell->GetDouble();
          characters += cell->GetWString().size();
        }
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(characters);
}

void FreeXlReadsEveryCell(benchmark::State& state) {
  const std::string path = TheSetup().workbook.string();
  std::size_t characters = 0;
  double sum = 0;
  for (auto _ : state) {
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK ||
        freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
      state.SkipWithError("FreeXL does not open the workbook");
      return;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle, &rows, &columns);
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) continue;
        if (value.type == FREEXL_CELL_INT) sum += value.value.int_value;
        if (value.type == FREEXL_CELL_DOUBLE) sum += value.value.double_value;
        if (value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT)
          characters += std::char_traits<char>::length(value.value.text_value);
      }
    freexl_close(handle);
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(characters);
}

void LedgerImport(benchmark::State& state) {
  const Setup& setup = TheSetup();
  LedgerFieldMap fields;
  CLedgerDB probe;
  probe.MatchFields(kType, Geo_string(setup.workbook.string()), fields);
  if (fields.size() != kColumns) {
    state.SkipWithError("the titles do not match the fields");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(setup.Database());
    state.ResumeTiming();
    CLedgerDB ledger;
    ledger.SetProjectsFolder(Geo_string(setup.projects.string()));
    ledger.SetProjectName(L"P");
    ledger.AddEntry(kType, Geo_string(setup.workbook.string()), fields);
    if (ledger.ImportAll() != 1) state.SkipWithError("the import failed");
  }
}

void Sqlite3CsvImport(benchmark::State& state) {
  const Setup& setup = TheSetup();
  const std::string commands =
      setup.createTable + "\n.import --csv --skip 1 " + setup.csv.string() + " 台账\n";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(setup.Database());
    state.ResumeTiming();
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", setup.Database().string()}, commands);
    if (run.status != 0) state.SkipWithError(run.errors.c_str());
  }
}

BENCHMARK(KitReadsEveryCell)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FreeXlReadsEveryCell)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LedgerImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sqlite3CsvImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheSetup();
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  if (const auto r = ombrix_bench::Ratio(seconds, "KitReadsEveryCell/iterations:5",
                                         "FreeXlReadsEveryCell/iterations:5"))
    std::printf("65,536 x 10 sheet, every cell read: kit / FreeXL = %.2f (target <= 2.00)\n", *r);
  if (const auto r = ombrix_bench::Ratio(seconds, "LedgerImport/iterations:3",
                                         "Sqlite3CsvImport/iterations:3"))
    std::printf("65,536-row ledger import: CLedgerDB / sqlite3 .import = %.2f (target <= 2.00)\n",
                *r);
  benchmark::Shutdown();
}

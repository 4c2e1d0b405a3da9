// The ledger store over LibreOffice-made spreadsheets (made once per test
// run by the xls_workbooks fixture) and the feature types of a fresh
// program folder, its database read back with the sqlite3 tool.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "answer_in_child.h"

#include "settings/project_files.h"
#include "settings_test_files.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "stores/feature_type_db.h"
#include "stores/ledger_db.h"

namespace {

using namespace settings_test;
using YExcel::BasicExcelCell;

// The fixture's workbooks are shared by all tests of the run, so a test that needs another name or
// extension copies the file first.
std::string Workbook(const std::string& name) {
  return std::string(OMBRIX_XLS_WORKBOOKS) + "/" + name + ".xls";
}

// "系统点" has the fields 编号, 名称, 照片, 日期, 备注.
const wchar_t kPoint[] = L"系统点";
const wchar_t kLine[] = L"系统线";

class LedgerDBTest : public TempFolderTest {
 protected:
  void SetUp() override {
    // The project folder has to exist beforehand, because opening the ledger does not create it.
    fs::create_directories(projects / "P1");
    ledger.SetProjectsFolder(Geo_string(projects.string()));
    ledger.SetProjectName(L"P1");
  }
  fs::path Database() const { return projects / "P1" / "P1-Ledger.db"; }
  // A row starts with "|" because its first column, 使用者, is left empty by the import.
  std::string Rows(const std::string& table) const {
    return SqliteRows(Database(), "select * from \"" + table + "\" order by rowid");
  }
  // Writes the type to the feature type store of the program folder, where the ledger looks up its
  // fields. All fields are character fields, as just their names matter here.
  int AddType(const Geo_string& name, std::vector<Geo_string> fields) {
    FeatureTypeRec record;
    record.LayerType = FeatureKindPoint;
    for (const Geo_string& field : fields) record.fields.push_back({field, L"字符型", L"", L""});
    return CFeatureTypeDB().AddFeatureType(name, record);
  }

  // Initialised from the base class's folder, which exists by then because base classes are
  // constructed first.
  const fs::path projects = folder / "Project";
  CLedgerDB ledger;
  // 编号, 名称, the number 3.14159 into 照片, 备注; 日期 from a column past the sheet.
  const LedgerFieldMap elevenFields{
      {L"编号", 0}, {L"名称", 1}, {L"照片", 2}, {L"备注", 3}, {L"日期", 50}};
};

TEST(LedgerDbPath, ProjectFolderAndName) {
  // The projects folder may come with or without a closing slash, and the path has a single one
  // either way.
  EXPECT_EQ(ProjectFilePath(ProjectFile::kLedgers, L"/data/Project", L"P1"),
            L"/data/Project/P1/P1-Ledger.db");
  EXPECT_EQ(ProjectFilePath(ProjectFile::kLedgers, L"/data/Project/", L"工程1"),
            L"/data/Project/工程1/工程1-Ledger.db");
}

TEST(LedgerSourceFileType, ByExtensionInAnyCase) {
  // 1 is a spreadsheet, 2 a csv file and 0 neither. The ending of the file name decides: a folder
  // called d.xls or a further ".bak" gives 0.
  const struct {
    const wchar_t* path;
    int type;
  } cases[] = {
      {L"/d/a.xls", 1}, {L"/d/LEDGER.XLS", 1}, {L"a.Xls", 1},    {L"/d/a.csv", 2},
      {L"/d/A.CSV", 2}, {L"/d/a.xlsx", 0},     {L"/d/a.txt", 0}, {L"", 0},
      {L"/d.xls/a", 0}, {L"/d/a.xls.bak", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CLedgerDB::SourceFileType(c.path), c.type) << c.path;
}

TEST(LedgerCellText, EachType) {
  const std::wstring wide = L" 中文 °C\r\n\t";
  // Narrow cell text is decoded from the code page and trimmed at both ends, just like wide text.
  const std::string gbk = "\t\xD6\xD0\xCE\xC4 ";  // 中文 in the code page
  // Whole numbers print as they are, and floating ones with two decimals and no exponent, so
  // 3.14159 gives 3.14 and -0.004 keeps its sign as -0.00. An empty cell answers 0 and leaves the
  // text alone, while a cell of another kind answers 1 and clears it.
  const struct {
    BasicExcelCell cell;
    int result;
    const wchar_t* text;
  } cases[] = {
      {BasicExcelCell(), 0, L"unchanged"},
      {BasicExcelCell(7), 1, L"7"},
      {BasicExcelCell(-12), 1, L"-12"},
      {BasicExcelCell(3.14159), 1, L"3.14"},
      {BasicExcelCell(5.0), 1, L"5.00"},
      {BasicExcelCell(-0.004), 1, L"-0.00"},
      {BasicExcelCell(1e15), 1, L"1000000000000000.00"},
      {BasicExcelCell(std::wstring_view(wide)), 1, L"中文 °C"},
      {BasicExcelCell(std::string_view(gbk)), 1, L"中文"},
      {BasicExcelCell::Other(), 1, L""},
  };
  for (const auto& c : cases) {
    Geo_string text = L"unchanged";
    EXPECT_EQ(CLedgerDB::CellText(&c.cell, text), c.result) << c.text;
    EXPECT_EQ(text, c.text);
  }
  Geo_string text = L"unchanged";
  // A null cell is treated like an empty one, so a column past the sheet's edge needs no check by
  // the caller.
  EXPECT_EQ(CLedgerDB::CellText(nullptr, text), 0);
  EXPECT_EQ(text, L"unchanged");
}

TEST_F(LedgerDBTest, MatchFieldsByTrimmedTitle) {
  // The field 无标题 has no title in the workbook and must stay out of the map instead of getting a
  // made-up column.
  ASSERT_EQ(AddType(L"管线", {L"编号", L"Remark", L"名称", L"Remark2", L"无标题"}),
            CFeatureTypeDB::kDone);
  LedgerFieldMap fields;
  ledger.MatchFields(L"管线", Geo_string(Workbook("ledger_titles")), fields);
  // "编号 " matches; "remark" is another letter case; "名称" keeps column 2.
  const LedgerFieldMap expected{{L"编号", 0}, {L"名称", 2}, {L"Remark2", 5}};
  EXPECT_EQ(fields, expected);
}

TEST_F(LedgerDBTest, NoTitlesWithoutTwoRecordsOrSpreadsheet) {
  // The content is a real spreadsheet with matching titles, so the refusal of the copy comes from
  // its extension alone.
  fs::copy_file(Workbook("ledger_titles"), folder / "titles.csv");
  for (const std::string& path : {Workbook("ledger_one_record"), (folder / "titles.csv").string(),
                                  (folder / "missing.xls").string()}) {
    LedgerFieldMap fields;
    ledger.MatchFields(kPoint, Geo_string(path), fields);
    EXPECT_TRUE(fields.empty()) << path;
  }
}

// A pipe or a folder in a ledger spreadsheet's place is no spreadsheet:
// no titles, nothing imported, and nothing waits on the pipe.
TEST_F(LedgerDBTest, APipeOrAFolderIsNoSpreadsheet) {
  // Opening a pipe to read waits until somebody opens it to write, and nobody does here.
  ASSERT_EQ(mkfifo((folder / "pipe.xls").c_str(), 0600), 0);
  fs::create_directory(folder / "folder.xls");
  for (const char* name : {"pipe.xls", "folder.xls"}) {
    const Geo_string path((folder / name).string());
    // Run in a child process so that a wait on the pipe can't hold up the whole test run. A child
    // that gives no answer yields an empty optional, which does not equal 0.
    const std::optional<int> read = ombrix_test::AnswerInChild([&] {
      LedgerFieldMap fields;
      ledger.MatchFields(kPoint, path, fields);
      // The titles found and the records imported are added up, so 0 stands for neither.
      return int(fields.size()) + ledger.ImportSpreadsheet(kPoint, path, elevenFields);
    });
    EXPECT_EQ(read, 0) << name;
  }
}

TEST_F(LedgerDBTest, ImportsEveryRecordAsText) {
  // Adding an entry just notes the ledger; the database is made and filled by ImportAll.
  EXPECT_EQ(ledger.AddEntry(kPoint, Geo_string(Workbook("ledger_eleven")), elevenFields), 1);
  EXPECT_EQ(ledger.ImportAll(), 1);
  // The table starts with 使用者, followed by the type's fields in the type's own order, not that of
  // the field map. All columns are text.
  EXPECT_EQ(SqliteRows(Database(), "select name, type from pragma_table_info('系统点')"),
            "使用者|TEXT\n编号|TEXT\n名称|TEXT\n照片|TEXT\n日期|TEXT\n备注|TEXT\n");
  // The first record becomes "|1|杆1|3.14||备注0": the number is cut to two decimals, and the date
  // stays empty because its column 50 lies past the sheet.
  std::string expected;
  for (int i = 1; i <= 10; ++i)
    expected += "|" + std::to_string(i) + "|杆" + std::to_string(i) + "|3.14||备注" +
                std::to_string(i - 1) + "\n";
  EXPECT_EQ(Rows("系统点"), expected);
  // E69D86 is 杆 in UTF-8 and 31 the digit 1, so ledger values are stored as UTF-8, unlike the GBK
  // values of the feature types.
  EXPECT_EQ(SqliteRows(Database(), "select hex(名称) from 系统点 where rowid=1"), "E69D8631\n");
}

// Every kind of cell (numbers, texts to trim, Latin-1, formula results,
// booleans, errors, blanks) is stored as CellText gives it.
TEST_F(LedgerDBTest, ImportStoresTheCellTextOfEveryKind) {
  const std::string path = Workbook("kinds");
  YExcel::BasicExcel book;
  ASSERT_TRUE(book.Load(path));
  const YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->GetTotalCols(), 5u);
  const LedgerFieldMap fields{{L"编号", 0}, {L"名称", 1}, {L"照片", 2}, {L"日期", 3}, {L"备注", 4}};
  // The expected rows are made with CellText itself, so this test proves that the import uses it;
  // the rules of CellText are tested on their own above.
  std::string expected;
  // Row 0 holds the titles, so the records start at 1 and number one less than the rows.
  for (std::size_t row = 1; row < sheet->GetTotalRows(); ++row) {
    for (std::size_t column = 0; column < 5; ++column) {
      // A new text for each cell, since CellText leaves it unchanged for an empty cell and the
      // previous value would be repeated.
      Geo_string text;
      CLedgerDB::CellText(sheet->Cell(row, column), text);
      expected += "|" + Geo_ToUTF8(text);
    }
    expected += "\n";
  }
  // ImportSpreadsheet called directly needs an open database and the type's table; ImportAll sees
  // to both itself.
  ASSERT_EQ(ledger.Open(), 1);
  ASSERT_EQ(ledger.CreateLedgerTable(kPoint), 1);
  EXPECT_EQ(ledger.ImportSpreadsheet(kPoint, Geo_string(path), fields),
            static_cast<int>(sheet->GetTotalRows() - 1));
  EXPECT_EQ(Rows("系统点"), expected);
  // Fixed texts guard against both sides being wrong in the same way, as the expected rows come
  // from the code under test.
  EXPECT_NE(expected.find("|trimmed\n"), std::string::npos);
  EXPECT_NE(expected.find("|café é\n"), std::string::npos);
}

TEST_F(LedgerDBTest, ImportSpreadsheetCountsRecords) {
  // A sheet with a single record below its titles imports nothing; from two records on all are
  // taken. 编号 prints as 7 in one row and 5.00 in the other because the cells hold a whole and a
  // floating number.
  const struct {
    const char* workbook;
    int records;
    const char* rows;
  } cases[] = {
      {"ledger_one_record", 0, ""},
      {"ledger_two_records", 2, "|7|第二甲|||\n|5.00|第二乙|||\n"},
  };
  ASSERT_EQ(ledger.Open(), 1);
  for (const auto& c : cases) {
    // Creating the table succeeds again when it already exists.
    ASSERT_EQ(ledger.CreateLedgerTable(kPoint), 1);
    EXPECT_EQ(ledger.ImportSpreadsheet(kPoint, Geo_string(Workbook(c.workbook)),
                                       {{L"编号", 0}, {L"名称", 1}}),
              c.records)
        << c.workbook;
    EXPECT_EQ(Rows("系统点"), c.rows) << c.workbook;
  }
  ASSERT_EQ(ledger.CreateLedgerTable(kPoint), 1);
  EXPECT_EQ(ledger.ImportSpreadsheet(kPoint, Geo_string(Workbook("ledger_eleven")), elevenFields),
            10);
}

TEST_F(LedgerDBTest, AFailedInsertLeavesNoRecord) {
  ASSERT_EQ(ledger.Open(), 1);
  ASSERT_EQ(ledger.CreateLedgerTable(kPoint), 1);
  // Needs the table, so it comes after its creation. The trigger refuses the fifth record, by
  // which time four are inserted; all of them must be rolled back and the count be 0.
  SqliteRows(Database(),
             "create trigger refuse before insert on 系统点 when new.编号='5' "
             "begin select raise(abort, 'refused'); end");
  EXPECT_EQ(ledger.ImportSpreadsheet(kPoint, Geo_string(Workbook("ledger_eleven")), elevenFields),
            0);
  EXPECT_EQ(Rows("系统点"), "");
}

TEST_F(LedgerDBTest, SecondLedgerOfATypeReplacesTheFirst) {
  ledger.AddEntry(kPoint, Geo_string(Workbook("ledger_eleven")), elevenFields);
  // The second map names one column, so the number 编号 stays empty in the rows below. That shows
  // the first ledger's map and records are both replaced.
  ledger.AddEntry(kPoint, Geo_string(Workbook("ledger_two_records")), {{L"名称", 1}});
  EXPECT_EQ(ledger.ImportAll(), 1);
  EXPECT_EQ(Rows("系统点"), "||第二甲|||\n||第二乙|||\n");
}

TEST_F(LedgerDBTest, CapitalExtensionImportsAndCsvStaysEmpty) {
  fs::copy_file(Workbook("ledger_eleven"), folder / "LEDGER.XLS");
  // The copy is a spreadsheet by content but csv by name. Its entry does not fail the import, yet
  // the table of its type is created and stays empty.
  fs::copy_file(Workbook("ledger_eleven"), folder / "ledger.csv");
  ledger.AddEntry(kPoint, Geo_string((folder / "LEDGER.XLS").string()), elevenFields);
  ledger.AddEntry(kLine, Geo_string((folder / "ledger.csv").string()), {{L"名称", 1}});
  EXPECT_EQ(ledger.ImportAll(), 1);
  EXPECT_EQ(SqliteRows(Database(), "select count(*) from 系统点"), "10\n");
  EXPECT_EQ(SqliteRows(Database(), "select count(*) from 系统线"), "0\n");
}

TEST_F(LedgerDBTest, NoProjectFolderNoDatabase) {
  ledger.AddEntry(kPoint, Geo_string(Workbook("ledger_eleven")), elevenFields);
  // The entry was added under P1; the project is looked up when importing, so the change still
  // counts.
  ledger.SetProjectName(L"P2");
  EXPECT_EQ(ledger.ImportAll(), 0);
  EXPECT_FALSE(fs::exists(projects / "P2"));
  // Without a project name or a projects folder there is no path to open, and Open answers 0.
  ledger.SetProjectName(L"");
  EXPECT_EQ(ledger.Open(), 0);
  ledger.SetProjectName(L"P1");
  ledger.SetProjectsFolder(L"");
  EXPECT_EQ(ledger.Open(), 0);
  // The folder of P1 exists, so a database made there by mistake would be found.
  EXPECT_FALSE(fs::exists(Database()));
}

TEST_F(LedgerDBTest, AFailedLedgerAnswersZeroAndTheOthersImport) {
  // The type has a field called 使用者, the name of the column that ledger tables begin with.
  // Creating its table therefore fails on a repeated column.
  ASSERT_EQ(AddType(L"坏类型", {L"名称", L"使用者"}), CFeatureTypeDB::kDone);
  WriteBytes(folder / "broken.xls", "编号,名称\n1,a\n");
  // An unreadable or missing workbook leaves the type's table created but empty, while the type
  // with the repeated column leaves no table.
  const struct {
    const wchar_t* type;
    std::string path;
    const char* table;  // what the failed ledger leaves
  } cases[] = {
      {kLine, (folder / "broken.xls").string(), "select count(*) from 系统线"},
      {kLine, (folder / "missing.xls").string(), "select count(*) from 系统线"},
      {L"坏类型", Workbook("ledger_two_records"),
       "select count(*) from sqlite_master where name='坏类型'"},
  };
  for (const auto& c : cases) {
    // A new store per case keeps the entries of one case out of the next, but all work on the same
    // database.
    CLedgerDB store;
    store.SetProjectsFolder(Geo_string(projects.string()));
    store.SetProjectName(L"P1");
    store.AddEntry(c.type, Geo_string(c.path), {{L"名称", 1}});
    // Added after the failing entry, to show that the import carries on past it.
    store.AddEntry(kPoint, Geo_string(Workbook("ledger_eleven")), elevenFields);
    // One failed ledger makes the whole answer 0, though the other was imported.
    EXPECT_EQ(store.ImportAll(), 0) << c.path;
    // Still 10 and not 20 in the second round: importing again replaces the records of the type.
    EXPECT_EQ(SqliteRows(Database(), "select count(*) from 系统点"), "10\n") << c.path;
    EXPECT_EQ(SqliteRows(Database(), c.table), "0\n") << c.path;
  }
}

}  // namespace

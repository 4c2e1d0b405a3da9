// The reader on workbooks that LibreOffice made from the flat OpenDocument
// files of office_workbooks.py: every cell equals python3-xlrd's reading
// of the same file, and the kit's types are those the cells were written
// with.

#include <gtest/gtest.h>

#include <string>

#include "geo_string.h"
#include "peer_program.h"
#include "xls/basic_excel.h"
#include "xls_dump.h"

namespace {

using xls_test::Dump;
using YExcel::BasicExcel;
using YExcel::BasicExcelCell;
using YExcel::CellType;

std::string Workbook(const std::string& name) {
  return std::string(OMBRIX_XLS_WORKBOOKS) + "/" + name + ".xls";
}

TEST(XlsOffice, EveryCellEqualsXlrd) {
  const struct {
    const char* name;
    const char* compared;  // cells of every sheet over the larger range
  } cases[] = {
      {"kinds", "compared 35\n"},
      {"strings", "compared 1206\n"},
      {"ledger_eleven", "compared 56\n"},
      {"ledger_titles", "compared 18\n"},
  };
  for (const auto& c : cases) {
    BasicExcel book;
    ASSERT_TRUE(book.Load(Workbook(c.name))) << c.name;
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
        {"/usr/bin/python3", OMBRIX_SOURCE_DIR "/platform/xls/tests/xls_compare.py",
         Workbook(c.name)},
        Dump(book));
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output << run.errors;
    // The count proves that the script did compare cells: for kinds the first sheet gives 6 * 5 =
    // 30 and the two others 2 and 3.
    EXPECT_EQ(run.output, c.compared) << c.name;
  }
}

TEST(XlsOffice, TypesAsWritten) {
  BasicExcel book;
  ASSERT_TRUE(book.Load(Workbook("kinds")));
  ASSERT_EQ(book.GetTotalWorkSheets(), 3u);
  const auto* sheet = book.GetWorksheet(0);
  EXPECT_EQ(sheet->GetTotalRows(), 6u);
  EXPECT_EQ(sheet->GetTotalCols(), 5u);
  // The table also fixes what the getter of the other kind gives: number cells have empty text,
  // text and error cells the number 0. The result of =10/2 is expected as Double although 5 is
  // whole, since a formula's numeric result is stored as a double.
  const struct {
    std::size_t row, column;
    CellType type;
    std::wstring_view text;
    double number;
  } cases[] = {
      {0, 0, CellType::WString, L"编号", 0},   {1, 0, CellType::Int, L"", 7},
      {2, 0, CellType::Int, L"", -12},         {1, 2, CellType::WString, L"25 °C", 0},
      {1, 4, CellType::WString, L"café é", 0}, {2, 2, CellType::Double, L"", 3.14159},
      {2, 3, CellType::Double, L"", 5},                                          // =10/2
      {3, 1, CellType::WString, L"ab中", 0},   {3, 3, CellType::Other, L"", 0},  // =1/0
      {5, 1, CellType::WString, L"", 0},       {5, 3, CellType::Other, L"", 0},  // =2=2
      {5, 4, CellType::WString, L"ÿ", 0},
  };
  for (const auto& c : cases) {
    const BasicExcelCell* cell = sheet->Cell(c.row, c.column);
    ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
    EXPECT_EQ(cell->Type(), c.type) << c.row << "," << c.column;
    EXPECT_EQ(cell->GetWString(), c.text) << c.row << "," << c.column;
    // GetInteger is asked of Int cells only; text and error cells go through GetDouble, which must
    // give 0 for them.
    const double number = c.type == CellType::Int ? cell->GetInteger() : cell->GetDouble();
    EXPECT_EQ(number, c.number) << c.row << "," << c.column;
  }
  // Row 4 lies inside the sheet's 6 rows but holds nothing, so its cells are null and not blank
  // ones. Cell(6, 0) below is in the first row past the end and must give null too.
  for (std::size_t c = 0; c < 5; ++c) EXPECT_EQ(sheet->Cell(4, c), nullptr) << c;
  EXPECT_EQ(sheet->Cell(0, 3), nullptr);
  EXPECT_EQ(sheet->Cell(6, 0), nullptr);
  EXPECT_EQ(book.GetWorksheet(1)->Cell(1, 0)->GetDouble(), 2.5);
  EXPECT_EQ(book.GetWorksheet(2)->Cell(0, 2)->GetWString(), L"c");
}

TEST(XlsOffice, LongSharedStrings) {
  BasicExcel book;
  ASSERT_TRUE(book.Load(Workbook("strings")));
  const auto* sheet = book.GetWorksheet(0);
  EXPECT_EQ(sheet->Cell(1, 0)->GetWString(), L"台账条目0号");
  // Row r holds entry r - 1, so row 600 has item 599.
  EXPECT_EQ(sheet->Cell(600, 1)->GetWString(), L"item-599 °");
  // A BIFF8 record holds at most 8,224 bytes, so these texts have to go on in CONTINUE records:
  // 9,000 characters take 9,000 bytes even at one byte each, 6,000 wide ones take 12,000, and the
  // mixed texts below take at least 3,000 + 6,000 = 9,000.
  EXPECT_EQ(sheet->Cell(601, 0)->GetWString(), std::wstring(9000, L'é'));
  EXPECT_EQ(sheet->Cell(601, 1)->GetWString(), std::wstring(6000, L'长'));
  EXPECT_EQ(sheet->Cell(602, 0)->GetWString(),
            std::wstring(3000, L'x') + std::wstring(3000, L'中'));
  EXPECT_EQ(sheet->Cell(602, 1)->GetWString(),
            std::wstring(3000, L'中') + std::wstring(3000, L'y'));
}

TEST(XlsOffice, CloseEmptiesAndLoadReplaces) {
  BasicExcel book;
  ASSERT_TRUE(book.Load(Workbook("kinds")));
  ASSERT_TRUE(book.Load(Workbook("ledger_titles")));
  // kinds has three sheets and ledger_titles one, so a count of 1 shows that the second load
  // replaced the sheets instead of adding to them.
  EXPECT_EQ(book.GetTotalWorkSheets(), 1u);
  EXPECT_FALSE(book.Load(Workbook("no such file")));
  EXPECT_EQ(book.GetTotalWorkSheets(), 0u);
  // Loaded again so that Close has sheets to drop; this also shows that a failed load leaves the
  // book usable.
  ASSERT_TRUE(book.Load(Workbook("kinds")));
  book.Close();
  EXPECT_EQ(book.GetWorksheet(0), nullptr);
}

}  // namespace

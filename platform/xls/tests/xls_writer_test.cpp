// The kit's writing: compound files of every size read back whole, written
// workbooks read back cell for cell through our reader and python3-xlrd
// with their sheet names, and cells beyond the format's room are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compound_file.h"
#include "geo_string.h"
#include "peer_program.h"
#include "temp_folder.h"
#include "xls/basic_excel.h"
#include "xls/workbook_writer.h"
#include "xls_dump.h"

namespace {

using YExcel::BasicExcel;
using YExcel::WorkbookWriter;

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

TEST(XlsWriter, CompoundFilesOfEverySizeReadBack) {
  // Under the mini stream cutoff, one sector, several FAT sectors, and more
  // FAT sectors than the header lists (a DIFAT sector).
  for (const std::size_t size : {0u, 100u, 4096u, 70001u, 8000000u}) {
    const std::string stream = Pattern(size);
    const std::string file = YExcel::WriteCompoundFile(u"Workbook", stream);
    std::string copy;
    const std::string_view read = YExcel::ReadCompoundStream(file, u"Workbook", copy);
    ASSERT_GE(read.size(), std::max<std::size_t>(size, 4096)) << size;
    EXPECT_EQ(read.substr(0, size), stream) << size;
    EXPECT_EQ(read.find_first_not_of('\0', size), std::string_view::npos) << size;
  }
}

// Texts that take every path of the shared string table: 8-bit and 16-bit
// characters, a character beyond U+FFFF, texts longer than a record (so
// they go on in CONTINUE records), and one text in many cells.
struct WrittenBook {
  WorkbookWriter writer;
  std::wstring latinLong = std::wstring(20000, L'x') + L"é";
  std::wstring wideLong = std::wstring(12000, L'图') + L"end";
  WrittenBook() {
    const std::size_t data = writer.AddWorksheet(L"图层数据");
    const std::size_t other = writer.AddWorksheet(L"S2");
    EXPECT_TRUE(writer.SetText(data, 0, 0, L"序号"));
    EXPECT_TRUE(writer.SetText(data, 0, 1, L"a,b \"c\"\nd"));
    EXPECT_TRUE(writer.SetText(data, 1, 0, L"𠀀 beyond"));
    EXPECT_TRUE(writer.SetText(data, 2, 3, latinLong));
    EXPECT_TRUE(writer.SetText(data, 3, 2, wideLong));
    for (std::size_t row = 4; row < 2000; ++row) EXPECT_TRUE(writer.SetText(data, row, 1, L"同"));
    EXPECT_TRUE(writer.SetText(data, 0, 1, L"replaced"));
    EXPECT_TRUE(writer.SetText(other, 9, 3, L"other sheet"));
  }
};

TEST(XlsWriter, WrittenTextsReadBackThroughOurReaderAndXlrd) {
  WrittenBook book;
  ombrix_test::TempFolder folder;
  const std::string path = folder.join("book.xls");
  ASSERT_TRUE(book.writer.SaveAs(path));

  BasicExcel read;
  ASSERT_TRUE(read.Load(path));
  ASSERT_EQ(read.GetTotalWorkSheets(), 2u);
  const auto* sheet = read.GetWorksheet(0);
  const struct {
    std::size_t row, column;
    std::wstring text;
  } cells[] = {{0, 0, L"序号"},        {0, 1, L"replaced"},   {1, 0, L"𠀀 beyond"},
               {2, 3, book.latinLong}, {3, 2, book.wideLong}, {1999, 1, L"同"}};
  for (const auto& c : cells) {
    const auto* cell = sheet->Cell(c.row, c.column);
    ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
    EXPECT_EQ(cell->GetWString(), c.text) << c.row << "," << c.column;
  }
  EXPECT_EQ(sheet->Cell(0, 2), nullptr);
  EXPECT_EQ(read.GetWorksheet(1)->Cell(9, 3)->GetWString(), L"other sheet");

  const ombrix_test::ProgramRun compared = ombrix_test::RunProgram(
      {"/usr/bin/python3", OMBRIX_SOURCE_DIR "/platform/xls/tests/xls_compare.py", path},
      xls_test::Dump(read));
  EXPECT_EQ(compared.status, 0) << compared.output << compared.errors;
  const ombrix_test::ProgramRun names = ombrix_test::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys, xlrd\n"
       "sys.stdout.buffer.write('|'.join(xlrd.open_workbook(sys.argv[1]).sheet_names())"
       ".encode('utf-8'))",
       path});
  EXPECT_EQ(names.output, Geo_ToUTF8(L"图层数据|S2")) << names.errors;
}

// A text of 16-bit characters whose pair beyond U+FFFF meets the end of a
// record: at the end of the SST's own body (8,224 bytes less the two
// counts and the text's header leave 4,106 characters) and at the end of
// the CONTINUE after it (4,111 characters after its flag byte), and one
// that just fits. xlrd decodes each record's piece on its own, so a pair
// cut in two fails it.
TEST(XlsWriter, PairsBeyondU16NeverSplitAtARecordsEnd) {
  for (const std::size_t before : {4105u, 4105u + 4111u, 4104u}) {
    const std::wstring text = std::wstring(before, L'图') + L"𠀀尾";
    WorkbookWriter writer;
    writer.AddWorksheet(L"S");
    ASSERT_TRUE(writer.SetText(0, 0, 0, text));
    ombrix_test::TempFolder folder;
    const std::string path = folder.join("pair.xls");
    ASSERT_TRUE(writer.SaveAs(path));

    BasicExcel read;
    ASSERT_TRUE(read.Load(path)) << before;
    EXPECT_TRUE(read.GetWorksheet(0)->Cell(0, 0)->GetWString() == text) << before;
    const ombrix_test::ProgramRun xlrd =
        ombrix_test::RunProgram({"/usr/bin/python3", "-c",
                                 "import sys, xlrd\n"
                                 "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "sys.stdout.buffer.write(sheet.cell_value(0, 0).encode('utf-8'))",
                                 path});
    EXPECT_EQ(xlrd.status, 0) << before << ": " << xlrd.errors;
    // The texts are long: only whether they came back whole is shown.
    EXPECT_TRUE(xlrd.output == Geo_ToUTF8(text)) << before;
  }
}

TEST(XlsWriter, CellsBeyondTheFormatsRoomAreRefused) {
  WorkbookWriter writer;
  const std::size_t sheet = writer.AddWorksheet(L"S");
  const std::wstring longest(WorkbookWriter::kMaxCellCharacters, L'字');
  const struct {
    std::size_t sheet, row, column;
    std::wstring text;
    bool accepted;
  } cases[] = {
      {sheet, 65535, 255, L"x", true},
      {sheet, 65536, 0, L"x", false},
      {sheet, 0, 256, L"x", false},
      {sheet + 1, 0, 0, L"x", false},
      {sheet, 1, 1, longest, true},
      {sheet, 1, 2, longest + L"字", false},
      // A character beyond U+FFFF takes two of the cell's characters.
      {sheet, 1, 3, longest.substr(1) + L"𠀀", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(writer.SetText(c.sheet, c.row, c.column, c.text), c.accepted)
        << c.row << "," << c.column << " length " << c.text.size();
}

TEST(XlsWriter, AFileThatCannotBeWrittenIsNotLeftBehind) {
  ombrix_test::TempFolder folder;
  WorkbookWriter writer;
  writer.AddWorksheet(L"S");
  EXPECT_FALSE(writer.SaveAs(folder.join("missing/book.xls")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace

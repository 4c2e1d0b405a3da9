// How the bytes of a workbook are reached: a stream whose sectors are
// scattered over the file reads as one whose sectors follow each other,
// a pipe is read as a file is, and a file another program cuts short
// once it has been read leaves the bytes read intact.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "biff_builder.h"
#include "file_bytes.h"
#include "temp_folder.h"
#include "xls/basic_excel.h"

namespace {

using namespace biff_builder;

constexpr std::uint16_t kRows = 120;

// A row of one NUMBER each: the stream takes five sectors.
std::string NumbersFile() {
  std::string cells;
  for (std::uint16_t row = 0; row < kRows; ++row)
    cells += Record(0x0203, CellHead(row, 0) + F64(row + 0.5));
  return WorkbookFile("", kRows, 1, cells);
}

void ExpectNumbers(const YExcel::BasicExcel& book) {
  const YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->GetTotalRows(), kRows);
  for (std::uint16_t row = 0; row < kRows; ++row) {
    const YExcel::BasicExcelCell* cell = sheet->Cell(row, 0);
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->GetDouble(), row + 0.5) << row;
  }
}

// The stream's second and third sectors (file sectors 3 and 4) trade
// places, and the chain follows them: 2, 4, 3, 5, ...
std::string Scattered(std::string file) {
  const std::string sector3 = file.substr(4 * kSector, kSector);
  const std::string sector4 = file.substr(5 * kSector, kSector);
  file.replace(4 * kSector, kSector, sector4);
  file.replace(5 * kSector, kSector, sector3);
  Patch(file, kFatOffset + 4 * 2, U32(4));
  Patch(file, kFatOffset + 4 * 4, U32(3));
  Patch(file, kFatOffset + 4 * 3, U32(5));
  return file;
}

TEST(XlsFile, ScatteredStreamReadsAsConsecutive) {
  const std::string file = NumbersFile();
  YExcel::BasicExcel book;
  ASSERT_TRUE(book.LoadBytes(file));
  ExpectNumbers(book);
  const std::string scattered = Scattered(file);
  ASSERT_NE(scattered, file);
  ASSERT_TRUE(book.LoadBytes(scattered));
  ExpectNumbers(book);
  // Gathered, the stream is still held to its chain.
  std::string tooLong = scattered;
  Patch(tooLong, kWorkbookEntry + 120, U32(100000));
  EXPECT_FALSE(book.LoadBytes(tooLong));
}

TEST(XlsFile, PipeIsReadAndEmptyFileDoesNotLoad) {
  const ombrix_test::TempFolder folder;
  const std::string pipe = folder.join("pipe.xls");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string file = NumbersFile();
  std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << file; });
  YExcel::BasicExcel book;
  const bool loaded = book.Load(pipe);
  writer.join();
  ASSERT_TRUE(loaded);
  ExpectNumbers(book);

  const std::string empty = folder.join("empty.xls");
  std::ofstream(empty).close();
  EXPECT_FALSE(book.Load(empty));
  EXPECT_EQ(book.GetTotalWorkSheets(), 0u);
}

// The cut comes after the file was opened and before its records are
// parsed, the moment another program's truncation meets a load.
TEST(XlsFile, FileCutWhileLoadingKeepsTheBytesRead) {
  const ombrix_test::TempFolder folder;
  const std::string path = folder.join("cut.xls");
  std::ofstream(path, std::ios::binary) << NumbersFile();
  const YExcel::FileBytes file(path);
  ASSERT_TRUE(file.ok());
  ASSERT_EQ(::truncate(path.c_str(), 0), 0);
  YExcel::BasicExcel book;
  ASSERT_TRUE(book.LoadBytes(file.bytes()));
  ExpectNumbers(book);
  // Cut before the load, the file is simply not loadable.
  const std::string whole = NumbersFile();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
  EXPECT_FALSE(book.Load(path));
  EXPECT_EQ(book.GetTotalWorkSheets(), 0u);
}

}  // namespace

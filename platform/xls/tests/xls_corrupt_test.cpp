// Workbooks that are cut, loop, point outside themselves, claim more than
// they hold, are encrypted or are no workbook at all: each loads as "not
// loadable" and leaves the workbook empty (run under AddressSanitizer, so
// a read out of bounds fails the test as well).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "biff_builder.h"
#include "xls/basic_excel.h"

namespace {

using namespace biff_builder;
using namespace std::string_literals;

// A workbook that cannot be opened comes back as an empty string and not as an error; the size
// check in NotLoadable turns that into a failure.
std::string OfficeWorkbook() {
  std::ifstream in(std::string(OMBRIX_XLS_WORKBOOKS) + "/kinds.xls", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Cut(std::string file, std::size_t size) {
  file.resize(size);
  return file;
}

// The file is taken by value, so each case damages its own copy and the good workbook stays whole
// for the next one.
std::string Patched(std::string file, std::size_t offset, const std::string& bytes) {
  Patch(file, offset, bytes);
  return file;
}

const std::string kLabelSst = Record(0x00FD, CellHead(0, 0) + U32(0));

std::string WithSst(const std::string& sst, const std::string& cells = kLabelSst) {
  return WorkbookFile(sst, 1, 1, cells);
}

TEST(XlsCorrupt, NotLoadable) {
  const std::string office = OfficeWorkbook();
  // Keeps the cuts at 512 and 700 bytes real ones: resize would pad a shorter file with zero bytes
  // instead of cutting it.
  ASSERT_GT(office.size(), 4096u);
  const std::string good = WithSst(Record(0x00FC, U32(1) + U32(1) + StringHead(1, 0) + "a"));
  {
    YExcel::BasicExcel book;
    ASSERT_TRUE(book.LoadBytes(good));  // the patched cases below differ from this one only
  }
  // FAT entries take four bytes, so kFatOffset + 4 * 3 is the link of sector 3; set to 2, it sends
  // a chain running 2, 3 back to its start. The tree loop also renames its entry, so that the
  // search by name does not end there before it follows the sibling link. The MULRK record holds
  // one value for column 0 but names 3 as its last column, which would need four values.
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty file", ""},
      {"text file", "编号,名称\n1,a\n"},
      {"header only", Cut(office, 512)},
      {"cut in the FAT", Cut(office, 700)},
      {"cut in half", Cut(office, office.size() / 2)},
      {"signature wrong", Patched(good, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE0")},
      {"sector size of another version", Patched(good, 30, U16(12))},
      {"more FAT sectors than the file", Patched(good, 44, U32(1000))},
      {"FAT sector past the end", Patched(good, 76, U32(5000))},
      {"directory past the end", Patched(good, kFirstDirectorySectorField, U32(5000))},
      {"looping FAT", Patched(good, kFatOffset + 4 * 3, U32(2))},
      {"FAT chain outside the table", Patched(good, kFatOffset + 4 * 2, U32(900))},
      {"stream longer than its chain", Patched(good, kWorkbookEntry + 120, U32(100000))},
      {"directory tree loop",
       Patched(Patched(good, kWorkbookEntry, "X\0"s), kWorkbookEntry + 68, U32(1))},
      {"no Workbook stream", Patched(good, kWorkbookEntry, "X\0"s)},
      {"huge string count",
       WithSst(Record(0x00FC, U32(1) + U32(0xFFFFFFFF) + StringHead(1, 0) + "a"))},
      {"string longer than its record",
       WithSst(Record(0x00FC, U32(1) + U32(1) + StringHead(50, 0) + "abc"))},
      {"CONTINUE cut short",
       WithSst(Record(0x00FC, U32(1) + U32(1) + StringHead(10, 1) + "a\0"s) + Record(0x003C,
                                                                                     "\x01"
                                                                                     "b\0c\0"s))},
      {"16-bit character split", WithSst(Record(0x00FC, U32(1) + U32(1) + StringHead(2, 1) + "a"s) +
                                         Record(0x003C, "\x01\0b\0"s))},
      {"shared string index past the SST",
       WithSst(Record(0x00FC, U32(1) + U32(1) + StringHead(1, 0) + "a"),
               Record(0x00FD, CellHead(0, 0) + U32(1)))},
      {"NUMBER record too short", WithSst("", Record(0x0203, CellHead(0, 0)))},
      {"MULRK columns wrong",
       WithSst("", Record(0x00BD, U16(0) + U16(0) + U16(0) + U32(6) + U16(3)))},
      {"encrypted", WithSst(Record(0x002F, U16(0) + std::string(52, '\0')))},
      {"sheet offset past the end", Patched(good, good.find("\x85\0\x0D\0"s) + 4, U32(90000))},
  };
  for (const auto& c : cases) {
    YExcel::BasicExcel book;
    // A good load first gives the book a sheet, so the checks below prove that the failed load
    // emptied it, not that it was empty from the start.
    ASSERT_TRUE(book.LoadBytes(good));
    EXPECT_FALSE(book.LoadBytes(c.file)) << c.what;
    EXPECT_EQ(book.GetTotalWorkSheets(), 0u) << c.what;
    EXPECT_EQ(book.GetWorksheet(0), nullptr) << c.what;
  }
}

TEST(XlsCorrupt, FolderAndMissingFileDoNotLoad) {
  YExcel::BasicExcel book;
  // On Linux a folder can be opened for reading although reading it fails, so a successful open
  // alone must not count as a load.
  EXPECT_FALSE(book.Load(OMBRIX_XLS_WORKBOOKS));
  EXPECT_FALSE(book.Load(std::string(OMBRIX_XLS_WORKBOOKS) + "/missing.xls"));
}

}  // namespace

// The reader on hand-made workbooks: each record kind, the numbers RK
// packs, 8-bit strings as Latin-1 and strings that go on in CONTINUE
// records with a width of their own.

#include <gtest/gtest.h>

#include <string>

#include "biff_builder.h"
#include "xls/basic_excel.h"

namespace {

using namespace biff_builder;
using namespace std::string_literals;
using YExcel::BasicExcel;
using YExcel::BasicExcelCell;
using YExcel::BasicExcelWorksheet;
using YExcel::CellType;

constexpr std::uint16_t kSst = 0x00FC, kContinue = 0x003C, kLabelSst = 0x00FD;

// A sheet of one row holding `cells`.
const BasicExcelWorksheet* Load(BasicExcel& book, const std::string& globals,
                                const std::string& cells, std::uint32_t rows = 1,
                                std::uint16_t columns = 8) {
  const bool loaded = book.LoadBytes(WorkbookFile(globals, rows, columns, cells));
  EXPECT_TRUE(loaded);
  return loaded ? book.GetWorksheet(0) : nullptr;
}

std::string Rk(std::uint16_t column, std::uint32_t rk) {
  return Record(0x027E, CellHead(0, column) + U32(rk));
}

// The RK packing of a double: its high 30 bits.
std::uint32_t RkOfDouble(double value) {
  const std::string bytes = F64(value);
  return static_cast<std::uint8_t>(bytes[4]) | static_cast<std::uint8_t>(bytes[5]) << 8 |
         static_cast<std::uint8_t>(bytes[6]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[7])) << 24;
}

TEST(XlsRecords, RkValues) {
  const struct {
    std::uint32_t rk;
    CellType type;
    double value;
  } cases[] = {
      {7u << 2 | 2, CellType::Int, 7},
      {static_cast<std::uint32_t>(-3) << 2 | 2, CellType::Int, -3},
      {0x1FFFFFFFu << 2 | 2, CellType::Int, 536870911},  // the largest 30-bit integer
      {314u << 2 | 3, CellType::Double, 3.14},           // an integer in hundredths
      {RkOfDouble(2.5), CellType::Double, 2.5},
      {RkOfDouble(1234.0) | 1, CellType::Double, 12.34},  // a double in hundredths
  };
  for (const auto& c : cases) {
    BasicExcel book;
    const BasicExcelWorksheet* sheet = Load(book, "", Rk(0, c.rk));
    ASSERT_NE(sheet, nullptr);
    const BasicExcelCell* cell = sheet->Cell(0, 0);
    ASSERT_NE(cell, nullptr) << c.rk;
    EXPECT_EQ(cell->Type(), c.type) << c.rk;
    if (c.type == CellType::Int)
      EXPECT_EQ(cell->GetInteger(), c.value) << c.rk;
    else
      EXPECT_DOUBLE_EQ(cell->GetDouble(), c.value) << c.rk;
  }
}

TEST(XlsRecords, EachCellRecord) {
  const std::string cells =
      Record(0x0203, CellHead(0, 0) + F64(3.14159)) +  // NUMBER
      Record(0x0204, CellHead(0, 1) + StringHead(2, 0) +
                         "\xB0"
                         "C") +                      // LABEL, 8-bit
      Record(0x0201, CellHead(0, 2)) +               // BLANK
      Record(0x0205, CellHead(0, 3) + "\x01\x00") +  // BOOLERR true
      Record(0x00BD, U16(0) + U16(4) + U16(0) + U32(5u << 2 | 2) + U16(0) + U32(RkOfDouble(0.5)) +
                         U16(5)) +                                 // MULRK, columns 4-5
      Record(0x00BE, U16(0) + U16(6) + U16(0) + U16(0) + U16(7));  // MULBLANK, 6-7
  BasicExcel book;
  const BasicExcelWorksheet* sheet = Load(book, "", cells);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Cell(0, 0)->Type(), CellType::Double);
  EXPECT_EQ(sheet->Cell(0, 0)->GetDouble(), 3.14159);
  EXPECT_EQ(sheet->Cell(0, 1)->Type(), CellType::WString);
  EXPECT_EQ(sheet->Cell(0, 1)->GetWString(), L"°C");
  EXPECT_EQ(sheet->Cell(0, 2)->Type(), CellType::Undefined);
  EXPECT_EQ(sheet->Cell(0, 3)->Type(), CellType::Other);
  EXPECT_EQ(sheet->Cell(0, 4)->GetInteger(), 5);
  EXPECT_EQ(sheet->Cell(0, 5)->GetDouble(), 0.5);
  EXPECT_EQ(sheet->Cell(0, 6)->Type(), CellType::Undefined);
  EXPECT_EQ(sheet->Cell(0, 7)->Type(), CellType::Undefined);
}

TEST(XlsRecords, FormulaResults) {
  const std::string stringResult = "\0\0\0\0\0\0\xFF\xFF"s;
  const auto formula = [](std::uint16_t column, const std::string& result) {
    return Record(0x0006, CellHead(0, column) + result + U16(0) + U32(0) + U16(0));
  };
  const std::string cells =
      formula(0, F64(5.0)) + formula(1, stringResult) +
      Record(0x0207, StringHead(3, 1) +
                         "a\0\x2D\x4E"
                         "b\0"s) +               // "a中b", 16-bit
      formula(2, "\x01\0\x01\0\0\0\xFF\xFF"s) +  // boolean
      formula(3, "\x02\0\x07\0\0\0\xFF\xFF"s) +  // error
      formula(4, "\x03\0\0\0\0\0\xFF\xFF"s) +    // empty text
      formula(5, stringResult) +
      Record(0x0203, CellHead(0, 6) + F64(1)) +
      Record(0x0207, StringHead(1, 0) + "z");  // a STRING after another cell belongs to none
  BasicExcel book;
  const BasicExcelWorksheet* sheet = Load(book, "", cells);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Cell(0, 0)->Type(), CellType::Double);
  EXPECT_EQ(sheet->Cell(0, 0)->GetDouble(), 5.0);
  EXPECT_EQ(sheet->Cell(0, 1)->GetWString(), L"a中b");
  EXPECT_EQ(sheet->Cell(0, 2)->Type(), CellType::Other);
  EXPECT_EQ(sheet->Cell(0, 3)->Type(), CellType::Other);
  EXPECT_EQ(sheet->Cell(0, 4)->Type(), CellType::WString);
  EXPECT_EQ(sheet->Cell(0, 4)->GetWString(), L"");
  EXPECT_EQ(sheet->Cell(0, 5), nullptr);
}

std::string Sst(std::uint32_t count, const std::string& strings) {
  return Record(kSst, U32(count) + U32(count) + strings);
}

std::string LabelSst(std::uint16_t column, std::uint32_t index) {
  return Record(kLabelSst, CellHead(0, column) + U32(index));
}

TEST(XlsRecords, SharedStringsGoOnWithTheirOwnWidth) {
  // String 0: 16-bit "中文" then, in the CONTINUE, 8-bit "°C".
  // String 1: 8-bit "é" then 16-bit "中", with rich-text runs and a
  //   phonetic block that are skipped across the next CONTINUE.
  // String 2 starts right at the start of a CONTINUE, without a flag.
  const std::string globals =
      Sst(3, StringHead(4, 1) + "\x2D\x4E\x87\x65"s) +
      Record(kContinue, "\0\xB0"s + "C" + StringHead(2, 0x0C) + U16(1) + U32(3) + "\xE9") +
      Record(kContinue, "\x01\x2D\x4E"s + std::string(6, '\0')) + Record(kContinue, "\0"s) +
      Record(kContinue, StringHead(2, 0) + "ok");
  BasicExcel book;
  const BasicExcelWorksheet* sheet =
      Load(book, globals, LabelSst(0, 0) + LabelSst(1, 1) + LabelSst(2, 2));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Cell(0, 0)->GetWString(), L"中文°C");
  EXPECT_EQ(sheet->Cell(0, 1)->GetWString(), L"é中");
  EXPECT_EQ(sheet->Cell(0, 2)->GetWString(), L"ok");
}

TEST(XlsRecords, LatinOneIsNotTheCodePage) {
  // Every byte above 0x7F of an 8-bit string is the character of that
  // number: read through GBK, B0 43 would be one Chinese character.
  std::string bytes;
  std::wstring expected;
  for (int c = 0xA0; c <= 0xFF; ++c) {
    bytes.push_back(static_cast<char>(c));
    expected.push_back(static_cast<wchar_t>(c));
  }
  BasicExcel book;
  const BasicExcelWorksheet* sheet =
      Load(book, Sst(1, StringHead(static_cast<std::uint16_t>(bytes.size()), 0) + bytes),
           LabelSst(0, 0));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Cell(0, 0)->GetWString(), expected);
}

TEST(XlsRecords, CellsOutsideTheDimensionsAreDropped) {
  const std::string cells =
      Rk(1, 1u << 2 | 2) + Rk(2, 2u << 2 | 2) + Record(0x027E, CellHead(1, 0) + U32(3u << 2 | 2));
  BasicExcel book;
  const BasicExcelWorksheet* sheet = Load(book, "", cells, 1, 2);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetTotalRows(), 1u);
  EXPECT_EQ(sheet->GetTotalCols(), 2u);
  EXPECT_EQ(sheet->Cell(0, 0), nullptr);
  EXPECT_EQ(sheet->Cell(0, 1)->GetInteger(), 1);
  EXPECT_EQ(sheet->Cell(0, 2), nullptr);
  EXPECT_EQ(sheet->Cell(1, 0), nullptr);
}

TEST(XlsRecords, DimensionsAreCappedAtTheBiff8Sheet) {
  BasicExcel book;
  ASSERT_TRUE(book.LoadBytes(WorkbookFile("", 100000, 300, "")));
  EXPECT_EQ(book.GetWorksheet(0)->GetTotalRows(), 65536u);
  EXPECT_EQ(book.GetWorksheet(0)->GetTotalCols(), 256u);
  EXPECT_EQ(book.GetTotalWorkSheets(), 1u);
  EXPECT_EQ(book.GetWorksheet(1), nullptr);
}

}  // namespace

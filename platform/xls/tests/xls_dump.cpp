/*
 * Turns a loaded workbook into lines of text: one with the size of each sheet, followed by one for
 * each of its cells that is neither absent nor blank, row by row. A cell line gives sheet, row and
 * column, counted from 0, then a letter for the kind and the value if there is one, as in "0 1 0 n
 * 7".
 */
#include "xls_dump.h"

#include <charconv>

#include "geo_string.h"
#include "hex_text.h"

namespace xls_test {

using YExcel::BasicExcel;
using YExcel::BasicExcelCell;
using YExcel::CellType;

namespace {

// Hex keeps blanks and line ends inside a text from breaking the line form.
std::string Utf8Hex(std::wstring_view text) {
  const std::string utf8 = Geo_ToUTF8(text);
  return ombrix_test::HexOf(utf8.data(), utf8.size());
}

// to_chars writes the shortest digits that read back as the same double, at most 24 characters,
// and no closing NUL, so the string is built up to the returned end.
std::string NumberText(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

// Our cells in the form xls_compare.py reads.
std::string Dump(const BasicExcel& book) {
  std::string dump;
  for (std::size_t s = 0; s < book.GetTotalWorkSheets(); ++s) {
    const auto* sheet = book.GetWorksheet(s);
    const std::string prefix = std::to_string(s) + " ";
    dump += "sheet " + prefix + std::to_string(sheet->GetTotalRows()) + " " +
            std::to_string(sheet->GetTotalCols()) + "\n";
    for (std::size_t r = 0; r < sheet->GetTotalRows(); ++r)
      for (std::size_t c = 0; c < sheet->GetTotalCols(); ++c) {
        const BasicExcelCell* cell = sheet->Cell(r, c);
        if (cell == nullptr) continue;
        const std::string at = prefix + std::to_string(r) + " " + std::to_string(c);
        switch (cell->Type()) {
          case CellType::Int:
            dump += at + " n " + std::to_string(cell->GetInteger()) + "\n";
            break;
          case CellType::Double:
            dump += at + " n " + NumberText(cell->GetDouble()) + "\n";
            break;
          case CellType::WString:
            dump += at + " t " + Utf8Hex(cell->GetWString()) + "\n";
            break;
          case CellType::Other:
            dump += at + " o\n";
            break;
          default:
            break;
        }
      }
  }
  return dump;
}

}  // namespace xls_test

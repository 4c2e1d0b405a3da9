#pragma once
// Writing side of the spreadsheet kit: a BIFF8 workbook of named
// worksheets holding text cells, saved as the "Workbook" stream of a
// compound file. Texts go into the workbook's shared string table, so a
// text that repeats down a column is stored once.
//
// A BIFF8 sheet has room for 65,536 rows and 256 columns and a cell for
// 32,767 UTF-16 characters; a cell beyond them is refused rather than
// written into a workbook that readers would take as broken.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace YExcel {

class WorkbookWriter {
 public:
  static constexpr std::size_t kMaxRows = 65536;
  static constexpr std::size_t kMaxColumns = 256;
  static constexpr std::size_t kMaxCellCharacters = 32767;  // UTF-16 code units

  // A new empty worksheet at the end of the list; its index. The name is
  // cut to the format's 31 characters.
  std::size_t AddWorksheet(std::wstring_view name);
  // The text cell at row, column of that sheet (a later text for the same
  // cell replaces the earlier one). False, changing nothing, for a sheet
  // that does not exist, a place outside the sheet or a text too long.
  bool SetText(std::size_t sheet, std::size_t row, std::size_t column, std::wstring_view text);

  // The compound file's bytes.
  std::string Bytes() const;
  // Writes the file at `path` (UTF-8) whole; false, with no file left
  // behind, when it cannot be written completely.
  bool SaveAs(const std::string& path) const;

 private:
  struct Cell {
    std::uint32_t key;     // row * kMaxColumns + column: the order cells are written in
    std::uint32_t string;  // index into m_strings
  };
  struct Sheet {
    std::string name;  // UTF-16LE
    std::vector<Cell> cells;
  };

  std::uint32_t StringIndex(std::string utf16);

  std::vector<Sheet> m_sheets;
  std::vector<std::string> m_strings;  // the shared string table in UTF-16LE, in first-use order
  std::unordered_map<std::string, std::uint32_t> m_stringIndex;
};

}  // namespace YExcel

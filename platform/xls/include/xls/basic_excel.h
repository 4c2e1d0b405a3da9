#pragma once
// The spreadsheet kit: reads the BIFF8 workbooks (the "Workbook" stream of
// a compound file) that ledgers arrive in. A workbook is loaded whole;
// its worksheets, listed in the order of the workbook's sheet list, hold
// the cells of their DIMENSIONS range (at most 65,536 rows and 256
// columns) and nothing outside it.
//
// Workbooks come from the user, so nothing in a file is trusted: a file
// that is not a compound file, whose structures point outside it or loop,
// that is encrypted or whose records run short loads as "not loadable"
// and leaves the workbook empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace YExcel {

enum class CellType : std::uint8_t {
  Undefined,  // a blank cell: it holds a format and no value
  Int,        // a whole number kept as one (an integer RK value)
  Double,     // any other number: NUMBER, RK, a formula's number
  String,     // narrow text in the system code page
  WString,    // wide text; the workbook's 8-bit strings are widened as Latin-1
  Other,      // a boolean or an error value, or a formula's
};

// One cell's type and value. Text is a view into storage that the
// workbook keeps (or, for a cell made by hand, the maker keeps); a
// workbook's text is far shorter than the 2^32 characters a cell counts
// (a BIFF8 string holds at most 65,535).
class BasicExcelCell {
 public:
  BasicExcelCell() = default;  // Undefined
  explicit BasicExcelCell(int value) : m_int(value), m_type(CellType::Int) {}
  explicit BasicExcelCell(double value) : m_double(value), m_type(CellType::Double) {}
  explicit BasicExcelCell(std::string_view text)
      : m_text(text.data()),
        m_length(static_cast<std::uint32_t>(text.size())),
        m_type(CellType::String) {}
  explicit BasicExcelCell(std::wstring_view text)
      : m_text(text.data()),
        m_length(static_cast<std::uint32_t>(text.size())),
        m_type(CellType::WString) {}
  static BasicExcelCell Other() {
    BasicExcelCell cell;
    cell.m_type = CellType::Other;
    return cell;
  }

  CellType Type() const { return m_type; }
  // The value of the cell's type; 0 or empty for another type.
  int GetInteger() const { return m_type == CellType::Int ? m_int : 0; }
  double GetDouble() const { return m_type == CellType::Double ? m_double : 0; }
  std::string_view GetString() const {
    if (m_type != CellType::String) return {};
    return {static_cast<const char*>(m_text), m_length};
  }
  std::wstring_view GetWString() const {
    if (m_type != CellType::WString) return {};
    return {static_cast<const wchar_t*>(m_text), m_length};
  }

 private:
  // 16 bytes: a sheet holds up to 16M cells, and each byte of a cell is a
  // byte of fresh memory to fill at every load.
  union {
    int m_int = 0;
    double m_double;
    const void* m_text;  // the characters of a String or WString
  };
  std::uint32_t m_length = 0;  // their count
  CellType m_type = CellType::Undefined;
};

class BasicExcelWorksheet {
 public:
  // `expectedCells` only reserves room: a guess from the records' bytes.
  BasicExcelWorksheet(std::size_t rows, std::size_t columns, std::size_t expectedCells = 0)
      : m_rows(rows), m_columns(columns) {
    m_cells.reserve(std::min(expectedCells, rows * columns));
  }
  BasicExcelWorksheet(const BasicExcelWorksheet&) = delete;
  BasicExcelWorksheet& operator=(const BasicExcelWorksheet&) = delete;

  std::size_t GetTotalRows() const { return m_rows; }
  std::size_t GetTotalCols() const { return m_columns; }
  // The cell there, or null where the sheet holds none (outside its range
  // included).
  const BasicExcelCell* Cell(std::size_t row, std::size_t column) const;

  // Reading: sets a cell inside the range (one outside is dropped), keeps
  // a text for the cells that view it, and, once every cell is set, makes
  // the cells ready to be looked up (a later record for the same cell
  // replaces an earlier one).
  void SetCell(std::size_t row, std::size_t column, const BasicExcelCell& cell);
  std::wstring_view KeepText(std::wstring text);
  void FinishReading();

 private:
  struct Entry {
    std::uint32_t key;  // row * 256 + column
    BasicExcelCell cell;
  };

  std::size_t m_rows;     // from the sheet's DIMENSIONS, at most 65,536
  std::size_t m_columns;  // likewise, at most 256
  // The cells in the order of their keys, one entry per cell: most
  // sheets hold their cells row by row, so they arrive in this order.
  std::vector<Entry> m_cells;
  std::vector<std::uint32_t> m_rowStarts;  // the first entry of each row, and the end
  std::deque<std::wstring> m_texts;        // a deque: the views into it stay valid as it grows
};

class BasicExcel {
 public:
  BasicExcel();
  ~BasicExcel();
  BasicExcel(const BasicExcel&) = delete;
  BasicExcel& operator=(const BasicExcel&) = delete;

  // Loads the workbook at `path` (as the system takes it: UTF-8), first
  // closing the one loaded before. False when the file cannot be read or
  // is not a loadable workbook; the object is then empty.
  bool Load(const std::string& path);
  // The same from the file's bytes.
  bool LoadBytes(std::string_view bytes);
  void Close();

  std::size_t GetTotalWorkSheets() const { return m_sheets.size(); }
  // The sheet at that position of the workbook's list, or null.
  const BasicExcelWorksheet* GetWorksheet(std::size_t index) const;

 private:
  std::wstring m_sharedText;  // the SST's strings one after another, viewed by LABELSST cells
  std::vector<std::unique_ptr<BasicExcelWorksheet>> m_sheets;
};

}  // namespace YExcel

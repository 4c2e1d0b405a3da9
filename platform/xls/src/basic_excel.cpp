/*
 * Loads a workbook into sheets whose cells can be looked up by row and column. The "Workbook"
 * stream is taken out of the compound file and handed to ReadWorkbook with the sheet list and
 * shared text to fill. SetCell only appends entries; FinishReading must follow the last of them,
 * since it sorts the entries and builds the row index that Cell searches.
 */
#include "xls/basic_excel.h"

#include <algorithm>

#include "byte_view.h"
#include "compound_file.h"
#include "file_bytes.h"
#include "workbook_reader.h"

namespace YExcel {

namespace {

// Row 2, column 3 gets key 515, and 515 / 256 gives the row back; a column of 256 or more would
// run into the next row.
constexpr std::uint32_t kColumnsPerKey = 256;

}  // namespace

const BasicExcelCell* BasicExcelWorksheet::Cell(std::size_t row, std::size_t column) const {
  if (row + 1 >= m_rowStarts.size() || column >= m_columns) return nullptr;
  const auto first = m_cells.begin() + m_rowStarts[row];
  const auto last = m_cells.begin() + m_rowStarts[row + 1];
  const std::uint32_t key = static_cast<std::uint32_t>(row * kColumnsPerKey + column);
  const auto found = std::lower_bound(
      first, last, key, [](const Entry& entry, std::uint32_t k) { return entry.key < k; });
  return found != last && found->key == key ? &found->cell : nullptr;
}

void BasicExcelWorksheet::SetCell(std::size_t row, std::size_t column, const BasicExcelCell& cell) {
  if (row >= m_rows || column >= m_columns) return;
  m_cells.push_back({static_cast<std::uint32_t>(row * kColumnsPerKey + column), cell});
}

void BasicExcelWorksheet::FinishReading() {
  const auto byKey = [](const Entry& a, const Entry& b) { return a.key < b.key; };
  // Stable, so entries for one cell stay in reading order, which the pass below relies on.
  if (!std::is_sorted(m_cells.begin(), m_cells.end(), byKey))
    std::stable_sort(m_cells.begin(), m_cells.end(), byKey);
  // Of the entries for one cell, the last read stays.
  std::size_t kept = 0;
  // Keys 5, 5, 9 keep the second 5 and the 9; kept never passes i, so no unread entry is
  // overwritten.
  for (std::size_t i = 0; i < m_cells.size(); ++i)
    if (i + 1 == m_cells.size() || m_cells[i + 1].key != m_cells[i].key)
      m_cells[kept++] = m_cells[i];
  m_cells.resize(kept);
  m_rowStarts.assign(m_rows + 1, 0);
  std::size_t entry = 0;
  // Cells in rows 0, 0 and 2 of three give starts 0, 2, 2, 3: row 1 is empty because its start
  // equals the next one.
  for (std::size_t row = 0; row <= m_rows; ++row) {
    while (entry < m_cells.size() && m_cells[entry].key / kColumnsPerKey < row) ++entry;
    m_rowStarts[row] = static_cast<std::uint32_t>(entry);
  }
}

std::wstring_view BasicExcelWorksheet::KeepText(std::wstring text) {
  return m_texts.emplace_back(std::move(text));
}

BasicExcel::BasicExcel() = default;
BasicExcel::~BasicExcel() = default;

bool BasicExcel::Load(const std::string& path) {
  Close();
  const FileBytes file(path);
  return file.ok() && LoadBytes(file.bytes());
}

bool BasicExcel::LoadBytes(std::string_view bytes) {
  Close();
  try {
    // Nothing read keeps a view into the stream: it may be the file's own bytes.
    std::string copy;
    // The result may be a view into copy, which therefore has to outlive the ReadWorkbook call.
    const std::string_view stream = ReadCompoundStream(bytes, u"Workbook", copy);
    ReadWorkbook(stream, m_sharedText, m_sheets);
    return true;
  } catch (const XlsFormatError&) {
    Close();
    return false;
  }
}

void BasicExcel::Close() {
  m_sheets.clear();
  m_sharedText.clear();
}

const BasicExcelWorksheet* BasicExcel::GetWorksheet(std::size_t index) const {
  return index < m_sheets.size() ? m_sheets[index].get() : nullptr;
}

}  // namespace YExcel

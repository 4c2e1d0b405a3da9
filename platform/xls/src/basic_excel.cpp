#include "xls/basic_excel.h"

#include <cstdio>

#include "byte_view.h"
#include "compound_file.h"
#include "workbook_reader.h"

namespace YExcel {

const BasicExcelCell* BasicExcelWorksheet::Cell(std::size_t row, std::size_t column) const {
  if (row >= m_cells.size() || column >= m_cells[row].size() || !m_cells[row][column])
    return nullptr;
  return &*m_cells[row][column];
}

void BasicExcelWorksheet::SetCell(std::size_t row, std::size_t column, const BasicExcelCell& cell) {
  if (row >= m_rows || column >= m_columns) return;
  if (row >= m_cells.size()) m_cells.resize(row + 1);
  std::vector<std::optional<BasicExcelCell>>& cells = m_cells[row];
  if (column >= cells.size()) cells.resize(column + 1);
  cells[column] = cell;
}

std::wstring_view BasicExcelWorksheet::KeepText(std::wstring text) {
  return m_texts.emplace_back(std::move(text));
}

BasicExcel::BasicExcel() = default;
BasicExcel::~BasicExcel() = default;

bool BasicExcel::Load(const std::string& path) {
  Close();
  // Read through stdio: a stream buffer throws where the path is a folder.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             std::fclose);
  if (!file) return false;
  std::string bytes;
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    bytes.append(buffer, count);
  return !std::ferror(file.get()) && LoadBytes(bytes);
}

bool BasicExcel::LoadBytes(std::string_view bytes) {
  Close();
  try {
    const std::string stream = ReadCompoundStream(bytes, u"Workbook");
    ReadWorkbook(stream, m_sharedStrings, m_sheets);
    return true;
  } catch (const XlsFormatError&) {
    Close();
    return false;
  }
}

void BasicExcel::Close() {
  m_sheets.clear();
  m_sharedStrings.clear();
}

const BasicExcelWorksheet* BasicExcel::GetWorksheet(std::size_t index) const {
  return index < m_sheets.size() ? m_sheets[index].get() : nullptr;
}

}  // namespace YExcel

#pragma once
// The records of a BIFF8 "Workbook" stream, read into the kit's objects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xls/basic_excel.h"

namespace YExcel {

// Reads the globals (shared strings, the sheet list) and every sheet of
// the list. Throws XlsFormatError on anything that is not a readable
// BIFF8 workbook, an encrypted one included.
void ReadWorkbook(std::string_view stream, std::vector<std::wstring>& sharedStrings,
                  std::vector<std::unique_ptr<BasicExcelWorksheet>>& sheets);

}  // namespace YExcel

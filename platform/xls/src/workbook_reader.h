#pragma once
// The records of a BIFF8 "Workbook" stream, read into the kit's objects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xls/basic_excel.h"

namespace YExcel {

// Reads the globals (shared strings, the sheet list) and every sheet of
// the list; the shared strings go one after another into `sharedText`,
// which the sheets' cells view. Throws XlsFormatError on anything that is
// not a readable BIFF8 workbook, an encrypted one included.
void ReadWorkbook(std::string_view stream, std::wstring& sharedText,
                  std::vector<std::unique_ptr<BasicExcelWorksheet>>& sheets);

}  // namespace YExcel

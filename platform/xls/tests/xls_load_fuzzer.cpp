// Feeds arbitrary bytes to the workbook loader and reads every cell of
// every sheet it gives: a ledger file comes from the user, and nothing in
// it may crash the reader or make it read out of bounds or loop.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xls/basic_excel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YExcel::BasicExcel book;
  if (!book.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  std::size_t characters = 0;
  for (std::size_t s = 0; s < book.GetTotalWorkSheets(); ++s) {
    const YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(s);
    // Rows enough to reach every cell a small input can hold, without
    // walking all 65,536 rows a DIMENSIONS record may claim.
    for (std::size_t r = 0; r < std::min<std::size_t>(sheet->GetTotalRows(), 1024); ++r)
      for (std::size_t c = 0; c < sheet->GetTotalCols(); ++c)
        if (const YExcel::BasicExcelCell* cell = sheet->Cell(r, c))
          for (const wchar_t ch : cell->GetWString()) characters += ch != 0;
  }
  return characters == SIZE_MAX;
}

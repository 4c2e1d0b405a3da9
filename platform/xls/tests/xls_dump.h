#pragma once
// A workbook's cells as our reader gives them, in the dump form that
// xls_compare.py compares with python3-xlrd's reading of the same file.

#include <string>

#include "xls/basic_excel.h"

namespace xls_test {

std::string Dump(const YExcel::BasicExcel& book);

}  // namespace xls_test

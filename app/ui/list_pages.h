#pragma once
// The page arithmetic of the lists that show a page of rows at a time and
// turn pages with a spin or two buttons: pages count from 1, and a list
// without rows has no page (page 0 of 0).

#include <algorithm>

#include "geo_string.h"

// How many pages `rows` rows fill, `rowsPerPage` to a page.
constexpr int PageCount(int rows, int rowsPerPage) {
  return (rows + rowsPerPage - 1) / rowsPerPage;
}

// The page a list opens on: the first, or 0 while there is none.
constexpr int FirstPage(int pages) { return pages > 0 ? 1 : 0; }

// The rows of `page`: from FirstRowOfPage up to, not including,
// EndRowOfPage, which never passes `rows`. Page 0 has none.
constexpr int FirstRowOfPage(int page, int rowsPerPage) {
  return std::max(page - 1, 0) * rowsPerPage;
}
constexpr int EndRowOfPage(int page, int rowsPerPage, int rows) {
  return std::min(rows, page * rowsPerPage);
}

// The page a step leads to from `page` of `pages`: below 0 the next, above
// 0 the previous, 0 the same page; false, with `page` kept, past either end.
bool StepPage(int& page, int pages, int delta);

// "第<page>页（共<pages>页）", the page text of the lists that show no other.
Geo_string PageText(int page, int pages);

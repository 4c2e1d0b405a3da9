/*
 * Steps through pages within bounds and words their position; at page 0 of 0 both directions fail.
 */
#include "ui/list_pages.h"

bool StepPage(int& page, int pages, int delta) {
  if (delta < 0) {
    if (page >= pages) return false;
    ++page;
  } else if (delta > 0) {
    if (page <= 1) return false;
    --page;
  }
  return true;
}

Geo_string PageText(int page, int pages) {
  Geo_string text;
  text.format(L"第%d页（共%d页）", page, pages);
  return text;
}

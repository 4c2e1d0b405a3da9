// The page arithmetic of the paged lists.
#include <gtest/gtest.h>

#include "ui/list_pages.h"

namespace {

// Table-driven checks of page arithmetic in which pages count from 1 and page 0 stands for an
// empty list. One table gives list sizes with the page count and row bounds they must yield; the
// other gives steps, with the return value of StepPage and the page it leaves in the variable
// passed to it.
struct PagesCase {
  int rows, rowsPerPage;
  int pages, firstPage;
  int lastPageFirstRow, lastPageEndRow;
};

TEST(ListPages, CountsPagesAndTheRowsOfEach) {
  const PagesCase cases[] = {
      {0, 6, 0, 0, 0, 0},     // no rows: page 0 of 0, which shows nothing
      {1, 6, 1, 1, 0, 1},     //
      {6, 6, 1, 1, 0, 6},     // exactly full
      {13, 6, 3, 1, 12, 13},  // one row on the last page
      {25, 12, 3, 1, 24, 25}, {30, 15, 2, 1, 15, 30},
  };
  for (const PagesCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.rowsPerPage << " a page");
    const int pages = PageCount(c.rows, c.rowsPerPage);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(FirstPage(pages), c.firstPage);
    EXPECT_EQ(FirstRowOfPage(pages, c.rowsPerPage), c.lastPageFirstRow);
    // The end row is exclusive and stops at the row count: 13 rows at 6 a page end page 3 at 13,
    // not 18.
    EXPECT_EQ(EndRowOfPage(pages, c.rowsPerPage, c.rows), c.lastPageEndRow);
    EXPECT_EQ(FirstRowOfPage(FirstPage(pages), c.rowsPerPage), 0);
  }
}

struct StepCase {
  int page, pages, delta;
  bool moved;
  int after;
};

TEST(ListPages, StepsStopAtEitherEnd) {
  // A negative delta raises the page number and a positive one lowers it.
  const StepCase cases[] = {
      {1, 3, -1, true, 2}, {3, 3, -1, false, 3}, {2, 3, +1, true, 1},  {1, 3, +1, false, 1},
      {2, 3, 0, true, 2},  {0, 0, -1, false, 0}, {0, 0, +1, false, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "page " << c.page << " of " << c.pages << ", step " << c.delta);
    int page = c.page;
    EXPECT_EQ(StepPage(page, c.pages, c.delta), c.moved);
    EXPECT_EQ(page, c.after);
  }
}

TEST(ListPages, PageText) {
  EXPECT_EQ(PageText(1, 3), L"第1页（共3页）");
  EXPECT_EQ(PageText(0, 0), L"第0页（共0页）");
}

}  // namespace

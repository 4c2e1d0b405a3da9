// The tab sheet: its page limit, selection answers, which page shows after
// Show, where the pages lie for either tab row, and copied titles.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/tab_sheet.h"

namespace {

// The sheet is declared first so the pages, its children once shown, go
// before it.
struct Sheet {
  explicit Sheet(int pages, bool atBottom = false) {
    sheet.resize(240, 260);
    sheet.SetTabsAtBottom(atBottom);
    for (int i = 0; i < pages; ++i) {
      dialogs.push_back(std::make_unique<CDialog>(100 + i, nullptr));
      sheet.AddPage(std::to_wstring(i).c_str(), dialogs.back().get(), 100 + i);
    }
  }
  // Qt reports a child as visible only while its ancestors are shown too, so a test must show the
  // sheet before it relies on this.
  std::vector<bool> Visible() const {
    std::vector<bool> v;
    for (const auto& d : dialogs) v.push_back(d->isVisible());
    return v;
  }
  CTabSheet sheet;
  std::vector<std::unique_ptr<CDialog>> dialogs;
};

TEST(TabSheet, RefusesASeventeenthPage) {
  Sheet s(16);
  EXPECT_EQ(s.sheet.GetPageCount(), 16);
  CDialog extra(200, nullptr);
  EXPECT_FALSE(s.sheet.AddPage(L"多余", &extra, 200));
  EXPECT_EQ(s.sheet.GetPageCount(), 16);
  s.sheet.show();
  s.sheet.Show();
  EXPECT_EQ(s.sheet.GetTabBar()->count(), 16);
  // A refused page is not taken over as a child, even by Show, so it still belongs to the caller.
  EXPECT_EQ(extra.parentWidget(), nullptr);
}

TEST(TabSheet, SetCurSelAnswers) {
  Sheet s(3);
  s.sheet.show();
  s.sheet.Show();
  // The answer is the page selected before the call, so 0 here and again on moving to page 2. The
  // indexes 16 and -1 are answered with -1 and leave page 0 showing.
  EXPECT_EQ(s.sheet.SetCurSel(0), 0);
  EXPECT_EQ(s.sheet.SetCurSel(16), -1);
  EXPECT_EQ(s.sheet.SetCurSel(-1), -1);
  EXPECT_EQ(s.Visible(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(s.sheet.SetCurSel(2), 0);
  EXPECT_EQ(s.sheet.GetCurSel(), 2);
  EXPECT_EQ(s.Visible(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(s.sheet.SetCurSel(1), 2);
  EXPECT_EQ(s.Visible(), (std::vector<bool>{false, true, false}));
}

TEST(TabSheet, ShowsPageZeroAfterShow) {
  // The second round selects page 2 before Show, which must still go back to page 0.
  for (const bool changedBefore : {false, true}) {
    SCOPED_TRACE(changedBefore);
    Sheet s(3);
    s.sheet.show();
    if (changedBefore) {
      EXPECT_EQ(s.sheet.SetCurSel(2), 0);
    }
    s.sheet.Show();
    EXPECT_EQ(s.Visible(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.sheet.GetCurSel(), 0);
    // A tap on tab 2 then shows page 2.
    QTabBar* tabs = s.sheet.GetTabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(s.Visible(), (std::vector<bool>{false, false, true}));
  }
}

TEST(TabSheet, PlacesThePagesBesideTheTabRow) {
  for (const bool atBottom : {false, true}) {
    SCOPED_TRACE(atBottom ? "bottom" : "top");
    Sheet s(2, atBottom);
    s.sheet.show();
    s.sheet.Show();
    QTabBar* tabs = s.sheet.GetTabBar();
    // tabRect is relative to the tab bar; moved by the bar's position it is in the sheet's
    // coordinates, like the geometry of the pages.
    const QRect r = tabs->tabRect(0).translated(tabs->pos());
    const QRect row = tabs->geometry();
    // The page starts at the first tab's left edge and leaves two columns free at the right of the
    // 240-pixel sheet.
    const int width = 240 - r.left() - 2;
    for (const auto& page : s.dialogs) {
      const QRect g = page->geometry();
      if (atBottom) {
        // With the tab's top at 230 the height is 228: the page fills rows 1 to 228 and row 229
        // stays free.
        EXPECT_EQ(g, QRect(r.left(), 1, width, r.top() - 2));
        EXPECT_LT(g.bottom(), row.top());
      } else {
        // QRect::bottom() is the last row inside, so adding 2 leaves one row free. With a bottom
        // of 20 the page starts at 22, is 236 high and ends at row 257, two rows short of the
        // sheet's end.
        EXPECT_EQ(g, QRect(r.left(), r.bottom() + 2, width, 260 - (r.bottom() + 2) - 2));
        EXPECT_GT(g.top(), row.bottom());
      }
    }
  }
}

TEST(TabSheet, KeepsATitlePassedAsATemporary) {
  CTabSheet sheet;
  CDialog page(100, nullptr);
  // The temporary string dies at the end of this statement, before Show builds the tabs, so the
  // sheet must hold its own copy of the title.
  sheet.AddPage(std::wstring(L"坐标系统参数设置").c_str(), &page, 100);
  sheet.show();
  sheet.Show();
  EXPECT_EQ(sheet.GetTabBar()->tabText(0), QString("坐标系统参数设置"));
}

}  // namespace

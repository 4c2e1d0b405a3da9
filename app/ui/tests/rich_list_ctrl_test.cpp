// The rich list off screen: which editor a tap opens, the taps that open
// none, the choice list's size, cell colours by pixels, images before text,
// the header's click and fixed dividers, and the key report.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "gdi/owner_draw.h"
#include "rich_list_fixture.h"
#include "ui/image_list.h"
#include "ui/sort_header_ctrl.h"

namespace {

// Taps, drags and keys act on the list of RichListFixture, whose four columns start 70 pixels
// wide, and the tests look at what follows: the editor that Open() finds, the messages the parent
// recorded, or the pixels of a Snapshot(). The column and row sets are filled before the tap,
// since the tap chooses the editor. Colours are compared as 0xRRGGBB numbers; a COLORREF keeps red
// in its lowest byte, so it is converted first, and the alpha byte is masked off on both sides.
QRgb Rgb(COLORREF colour) {
  return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) & 0xFFFFFF;
}
QRgb At(const QImage& image, QPoint at) { return image.pixel(at) & 0xFFFFFF; }

TEST(RichList, WithoutTheEditLabelsStyleATapOnlySelects) {
  RichListFixture f(3, false);
  f.Tap(1, 0);
  // This tap lands on the row that is already selected, so both a new and a selected row are
  // covered.
  f.Tap(1, 1);
  EXPECT_EQ(f.list->GetSelectedRow(), 1);
  EXPECT_EQ(f.Open(), Editor::None);
}

TEST(RichList, ATapBesideTheLastRowHitsNoCellAndKeepsTheSelection) {
  RichListFixture f(3);
  // With the four columns read-only, a tap opens no editor and the test sees the selection alone.
  f.list->m_readOnlyColumns = {0, 1, 2, 3};
  f.Tap(1, 0);
  ASSERT_EQ(f.list->GetSelectedRow(), 1);
  f.TapAt(QPoint(30, f.Cell(2, 0).bottom() + 40));          // below the last row
  // The columns end at 4 * 70 = 280, so x 310 is still inside the 480 pixel wide list but beside
  // its cells.
  f.TapAt(QPoint(4 * 70 + 30, f.Cell(0, 0).center().y()));  // right of the last column
  EXPECT_EQ(f.list->GetSelectedRow(), 1);
  EXPECT_EQ(f.Open(), Editor::None);
}

// In an ordinary row a date column opens its picker even when it is read-only, as cell (0, 3)
// shows. In a choice row read-only wins, so (1, 3) opens nothing, and the choice list comes before
// the date picker, as at (1, 1).
TEST(RichList, TheRowAndColumnChooseTheEditor) {
  // Row 1 is a choice row; columns 2 and 3 are read-only, 1 and 3 dates.
  const struct {
    int row, column;
    Editor expected;
  } cases[] = {
      {0, 0, Editor::Text},   {0, 1, Editor::Date},   {0, 2, Editor::None}, {0, 3, Editor::Date},
      {1, 0, Editor::Choice}, {1, 1, Editor::Choice}, {1, 2, Editor::None}, {1, 3, Editor::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
    RichListFixture f;
    f.parent.choices = {L"点", L"线", L"面"};
    f.list->m_choiceRows = {1};
    f.list->m_readOnlyColumns = {2, 3};
    f.list->m_dateColumns = {1, 3};
    f.Tap(c.row, c.column);
    EXPECT_EQ(f.Open(), c.expected);
    const bool asked = c.expected == Editor::Choice;
    // The parent is asked for choices once, with the row as WPARAM, and not at all when another
    // editor or none opens.
    EXPECT_EQ(f.parent.choiceRequests, asked ? std::vector<WPARAM>{1} : std::vector<WPARAM>{});
  }
}

TEST(RichList, AColumnNarrowerThanTenPixelsGetsNoChoiceList) {
  for (const auto& [width, expected] : {std::pair{9, Editor::None}, {10, Editor::Choice}}) {
    SCOPED_TRACE(width);
    RichListFixture f;
    f.parent.choices = {L"点"};
    f.list->m_choiceRows = {0};
    // The width is set before the tap because Tap aims at the middle of the cell as it is then.
    f.list->setColumnWidth(3, width);
    f.Tap(0, 3);
    EXPECT_EQ(f.Open(), expected);
  }
}

TEST(RichList, TheChoiceListShowsUpToTenChoicesBelowTheCell) {
  // The window covers the cell and, below it, one row per choice up to ten, plus one more: 3
  // choices give 4 extra rows, and 12 are held at 10 and give 11.
  for (const auto& [count, extraRows] : {std::pair{3, 4}, {12, 11}}) {
    SCOPED_TRACE(count);
    RichListFixture f;
    for (int i = 0; i < count; ++i) f.parent.choices.push_back(L"选项" + std::to_wstring(i));
    f.list->m_choiceRows = {0};
    f.Tap(0, 1);
    ASSERT_EQ(f.Open(), Editor::Choice);
    const QRect cell = f.Cell(0, 1);
    // The list widget's parent is the editor window itself. It is a direct child of the viewport,
    // so its geometry can be compared with the cell's rectangle.
    const QWidget* window = f.list->viewport()->findChild<QListWidget*>()->parentWidget();
    EXPECT_EQ(window->geometry(),
              QRect(cell.left(), cell.top(), 70, cell.height() * (1 + extraRows)));
  }
}

TEST(RichList, CellColoursAreDrawnAndMinusOneRestoresTheDefaults) {
  RichListFixture f(3, false);
  f.list->SetTextColumns({3});
  // Column 3 holds empty text, so its centre shows pure background. Column 1 has text, so its
  // sample is taken near the top right corner.
  const QPoint inside = f.Cell(1, 3).center();
  const QPoint plain = f.Cell(1, 1).topRight() + QPoint(-3, 2);  // right of the text
  f.list->SetCellColors(1, 3, RGB(255, 255, 255), RGB(200, 30, 30));
  f.list->SetCellColors(1, 1, RGB(255, 255, 255), RGB(30, 30, 200));
  EXPECT_EQ(At(f.list->Snapshot(), inside), 0xC81E1Eu);
  EXPECT_EQ(At(f.list->Snapshot(), plain), 0x1E1EC8u);

  // Selected, the platform's column takes the highlight; the list's own
  // text column keeps the cell's colours.
  f.Tap(1, 0);
  EXPECT_EQ(At(f.list->Snapshot(), plain), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(At(f.list->Snapshot(), inside), 0xC81E1Eu);

  f.list->SetCellColors(1, 3, kDefaultCellColour, kDefaultCellColour);
  EXPECT_EQ(At(f.list->Snapshot(), inside), Rgb(GetSysColor(COLOR_WINDOW)));
  COLORREF text = 0, back = 0;
  // A cell set back to the defaults reports the system colours, not the -1 that was stored.
  ASSERT_TRUE(f.list->GetCellColors(1, 3, &text, &back));
  EXPECT_EQ(text, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(back, GetSysColor(COLOR_WINDOW));

  // The records go with their rows; a cell outside the list is left alone.
  f.list->DeleteItem(0);
  // With row 0 gone, the old row 1 is now row 0 and must have brought its blue background along.
  ASSERT_TRUE(f.list->GetCellColors(0, 1, &text, &back));
  EXPECT_EQ(back, RGB(30, 30, 200));
  // Two rows and columns 0 to 3 remain, so row 7 and column 4 both lie outside.
  f.list->SetCellColors(7, 0, 0, 0);
  f.list->SetCellColors(0, 4, 0, 0);
  EXPECT_FALSE(f.list->GetCellColors(7, 0, &text, &back));
}

TEST(RichList, ImageColumnsDrawTheImageThenTheText) {
  RichListFixture f;
  QImage strip(30, 15, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 255));
  // The strip holds two images 15 pixels wide. Columns 17 to 27 are 2 to 12 within image 1,
  // leaving a border in the mask colour, so a sample 7 pixels into the cell hits the square and
  // one at 1 pixel hits the mask.
  for (int x = 17; x < 28; ++x)
    for (int y = 2; y < 13; ++y) strip.setPixel(x, y, qRgb(0, 128, 0));  // image 1: a square
  CImageList images;
  ASSERT_TRUE(images.Create(strip, 15, RGB(255, 0, 255)));
  f.list->SetImageList(&images);
  f.list->SetImageColumns({0});
  f.list->SetItemImage(0, 0, 1);
  f.list->SetCellColors(0, 0, RGB(0, 0, 0), RGB(250, 250, 210));
  const QRect cell = f.Cell(0, 0);
  const QImage rows = f.list->Snapshot();
  const int middle = cell.top() + cell.height() / 2;
  EXPECT_EQ(At(rows, QPoint(cell.left() + 7, middle)), 0x008000u);
  EXPECT_EQ(At(rows, QPoint(cell.left() + 1, middle)), 0xFAFAD2u);  // the mask shows the cell
  // The search starts right after the image and stops at the first dark pixel, black text on a
  // light cell. If there is no text, -1 remains and the check below fails as well.
  int firstInk = -1;
  for (int x = cell.left() + 15; x < cell.right() && firstInk < 0; ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      if (qGray(rows.pixel(x, y)) < 100) {
        firstInk = x;
        break;
      }
  EXPECT_GE(firstInk, cell.left() + 15 + 2);
}

TEST(RichList, AHeaderClickSwallowsTheNextSetItemTextAndHidesTheDatePicker) {
  RichListFixture f;
  f.list->m_dateColumns = {2};
  f.Tap(1, 2);
  ASSERT_EQ(f.Open(), Editor::Date);
  QHeaderView* header = f.list->GetHeaderCtrl();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(35, header->height() / 2));
  // The call reports success although the text stays as it was. One click swallows one call: the
  // same call made again does write.
  EXPECT_TRUE(f.list->SetItemText(0, 1, L"面"));
  EXPECT_EQ(f.Text(0, 1), L"线");
  EXPECT_TRUE(f.list->SetItemText(0, 1, L"面"));
  EXPECT_EQ(f.Text(0, 1), L"面");
  EXPECT_FALSE(f.list->SetItemText(9, 1, L"面"));
  // A click on the heading leaves the sort state alone: still no column, still ascending.
  EXPECT_EQ(f.list->GetHeaderCtrl()->m_sortColumn, -1);
  EXPECT_TRUE(f.list->GetHeaderCtrl()->m_ascending);
}

TEST(RichList, AFixedWidthColumnRefusesDividerDragsAndDoubleTaps) {
  RichListFixture f;
  f.list->m_fixedWidthColumns = {0};
  QWidget* header = f.list->GetHeaderCtrl()->viewport();
  const int y = header->height() / 2;
  const auto drag = [&](int from, int to) {
    // The press has to land on the divider, which is grabbed at a column's last pixel: x 69 for
    // column 0 and x 139 for column 1.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(from, y));
    QTest::mouseMove(header, QPoint((from + to) / 2, y));
    QTest::mouseMove(header, QPoint(to, y));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(to, y));
  };
  drag(69, 110);
  EXPECT_EQ(f.list->columnWidth(0), 70);
  drag(139, 180);  // column 1 is free
  // The drag covers 180 - 139 = 41 pixels, and 70 + 41 = 111.
  EXPECT_EQ(f.list->columnWidth(1), 111);

  // The fixed width stops the user's drags but not this call. The divider now lies at x 19, where
  // the double click goes.
  f.list->setColumnWidth(0, 20);  // a fit on double tap would widen it
  QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(19, y));
  EXPECT_EQ(f.list->columnWidth(0), 20);
}

TEST(RichList, KeysReportTheRowSelectedAfterThem) {
  RichListFixture f;
  // Read-only columns keep the tap from opening an editor, which would take the keys meant for the
  // list.
  f.list->m_readOnlyColumns = {0, 1, 2, 3};
  f.Tap(0, 0);
  QTest::keyClick(f.list, Qt::Key_Down);
  QTest::keyClick(f.list, Qt::Key_Down);
  QTest::keyClick(f.list, Qt::Key_Down);  // stays on the last row
  QTest::keyClick(f.list, Qt::Key_Up);
  // From row 0 the keys lead to rows 1, 2, 2 and 1. The repeated 2 shows that a report follows the
  // key, even when the selection does not move.
  EXPECT_EQ(f.parent.keyMoves, (std::vector<WPARAM>{1, 2, 2, 1}));

  f.list->clearSelection();
  QTest::keyClick(f.list, Qt::Key_A);
  // With no row selected there is nothing to report, so the count stays at 4.
  EXPECT_EQ(f.parent.keyMoves.size(), 4u);
}

}  // namespace

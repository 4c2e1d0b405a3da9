// The styled list and its header, off screen: the theme's pixels, the
// alignments, the row buttons on the selected row, the check column,
// moving rows and the row buttons a caller's rule chooses per row.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "recording_parent.h"
#include "screen_mode.h"
#include "ui/ce_button_st.h"
#include "ui/header_ctrl_cl.h"
#include "ui/list_ctrl_cl.h"
#include "win/window_messages.h"

namespace {

constexpr int kListId = 1001;
constexpr QRgb kBack = 0xF5F5F5, kSelected = 0xB5B5B4, kHeader = 0xFFDB61, kBoxFrame = 0x5792D3;
constexpr QRgb kWhite = 0xFFFFFF, kGreyBox = 0xD4D0C8, kCheckMark = 0x1F5FBF;
constexpr QRgb kCamera = 0x3F7FDF, kEditPicture = 0xE07020;

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
QImage Rows(CListCtrlCl& list) { return list.viewport()->grab().toImage(); }
QImage HeaderPixels(CListCtrlCl& list) {
  return list.GetHeaderCtrl()->viewport()->grab().toImage();
}

// The columns of `area` holding dark (text) pixels: first and last.
std::pair<int, int> InkSpan(const QImage& image, QRect area) {
  area &= image.rect();
  int first = -1, last = -1;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (qGray(image.pixel(x, y)) < 100) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// A styled list in a dialog-like parent, three columns of 70 pixels.
struct Fixture {
  explicit Fixture(int rows, int column0Format = LVCFMT_LEFT, bool checks = false) {
    parent.resize(240, 320);
    list = new CListCtrlCl(&parent);
    list->setObjectName(QString::number(kListId));
    list->setGeometry(0, 0, 240, 200);
    list->ApplyDefaultStyle();
    list->m_checkColumn = checks;
    list->InsertColumn(0, L"名称", column0Format, 70);
    list->InsertColumn(1, L"类型", LVCFMT_CENTER, 70);
    list->InsertColumn(2, L"长度", LVCFMT_RIGHT, 70);
    for (int r = 0; r < rows; ++r) {
      list->InsertItem(r, QString("行%1").arg(r).toStdWString().c_str());
      list->SetItemText(r, 2, L"8");
    }
    parent.show();
  }
  QRect Cell(int row, int column) const {
    return list->visualRect(list->model()->index(row, column));
  }
  void Tap(int row) {
    const QRect cell = Cell(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 6, cell.center().y()));
  }
  RecordingParent parent;
  CListCtrlCl* list;
};

TEST(StyledList, PaintsTheThemeColours) {
  Fixture f(3, LVCFMT_LEFT, true);
  int row = 1;
  f.list->SelectRow(row);
  const QImage rows = Rows(*f.list);
  const QRect selected = f.Cell(1, 1);  // column 1 of row 1 holds no text
  EXPECT_EQ(At(rows, selected.center().x(), selected.center().y()), kSelected);
  const QRect plain = f.Cell(0, 1);
  EXPECT_EQ(At(rows, plain.center().x(), plain.center().y()), kBack);
  EXPECT_EQ(At(rows, 120, rows.height() - 2), kBack);  // below the rows
  // The check box: 13 wide from the label's left, 2 pixels in from top and
  // bottom, white inside its blue frame.
  const QRect label = f.Cell(0, 0);
  EXPECT_EQ(At(rows, label.left(), label.top() + 2), kBoxFrame);
  EXPECT_EQ(At(rows, label.left() + 12, label.bottom() - 2), kBoxFrame);
  EXPECT_EQ(At(rows, label.left() + 6, label.center().y()), kWhite);
  const QImage header = HeaderPixels(*f.list);
  EXPECT_EQ(At(header, 68, header.height() - 1), kHeader);
  // Rows of 19 pixels, the header 1.1 times the height Qt gives it.
  EXPECT_EQ(f.list->rowHeight(0), 19);
}

TEST(StyledList, TextBesideACheckBoxStartsPastTheBox) {
  for (const bool hiRes : {false, true}) {
    SCOPED_TRACE(hiRes ? "high resolution" : "normal");
    ScreenMode mode(hiRes);
    Fixture f(1, LVCFMT_LEFT, true);
    const QRect label = f.Cell(0, 0);
    const int boxWidth = hiRes ? 34 : 13;  // square in high resolution
    const auto [first, last] = InkSpan(Rows(*f.list), label);
    ASSERT_GE(first, 0);
    EXPECT_GE(first, label.left() + boxWidth + 1);
  }
}

TEST(StyledList, CaptionsFollowColumnZeroWhileCellsKeepTheirOwnAlignment) {
  const struct {
    const char* name;
    int column0Format;
    int captionFrom, captionTo;  // where column 2's caption ink may lie
  } cases[] = {
      {"left", LVCFMT_LEFT, 142, 170},
      {"centre", LVCFMT_CENTER, 160, 192},
      {"right", LVCFMT_RIGHT, 180, 208},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(1, c.column0Format);
    const QImage header = HeaderPixels(*f.list);
    const auto [first, last] = InkSpan(header, QRect(141, 0, 69, header.height()));
    ASSERT_GE(first, 0);
    EXPECT_GE(first, c.captionFrom);
    EXPECT_LE(last, c.captionTo);
    // Column 2 was inserted right-aligned: its "8" ends at the cell's edge.
    const QImage rows = Rows(*f.list);
    const auto [textFirst, textLast] = InkSpan(rows, f.Cell(0, 2).adjusted(0, 0, -2, 0));
    EXPECT_GE(textFirst, 195);
    EXPECT_GE(textLast, 203);
  }
}

// A text wider than its cell shows its beginning, whatever the column's
// alignment: the centred and the right-aligned cell show it as the
// left-aligned one does. A short text keeps its column's alignment.
TEST(StyledList, ACellWiderThanItsColumnShowsItsBeginning) {
  const std::wstring name = L"城北路十号配电变压器台区";  // 12 characters, 70 pixels of column
  Fixture f(1, LVCFMT_LEFT);
  for (int column : {0, 1, 2}) f.list->SetItemText(0, column, name.c_str());
  const QImage rows = Rows(*f.list);
  const QRect left = f.Cell(0, 0);
  const QImage shown = rows.copy(left);
  for (int column : {1, 2}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(f.list->CellTextAlignment(0, column), UINT(DT_LEFT));
    EXPECT_EQ(rows.copy(f.Cell(0, column)), shown);
  }
  f.list->SetItemText(0, 1, L"短");
  f.list->SetItemText(0, 2, L"8");
  EXPECT_EQ(f.list->CellTextAlignment(0, 1), UINT(DT_CENTER));
  EXPECT_EQ(f.list->CellTextAlignment(0, 2), UINT(DT_RIGHT));
}

TEST(StyledList, KeepsTheAlignmentStringWhenAColumnGoes) {
  Fixture f(0);
  EXPECT_EQ(f.list->GetHeaderCtrl()->GetAlignment(), "012");
  EXPECT_TRUE(f.list->DeleteColumn(1));
  EXPECT_FALSE(f.list->DeleteColumn(5));
  EXPECT_EQ(f.list->GetHeaderCtrl()->GetAlignment(), "012");
  EXPECT_EQ(f.list->GetColumnCount(), 2);
  f.list->InsertColumn(0, L"新", 7, 40);  // unknown formats centre
  EXPECT_EQ(f.list->GetHeaderCtrl()->GetAlignment(), "0121");
}

TEST(StyledList, PutsTheRowButtonsOnTheSelectedRow) {
  for (const bool hiRes : {false, true}) {
    SCOPED_TRACE(hiRes ? "high resolution" : "normal");
    ScreenMode mode(hiRes);
    Fixture f(3);
    const int b = hiRes ? 60 : 30, rowHeight = hiRes ? 38 : 19;
    EXPECT_EQ(f.list->rowHeight(2), rowHeight);
    f.list->CreateRowButtons();
    CCeButtonST* first = f.list->GetRowButton(0);
    CCeButtonST* second = f.list->GetRowButton(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->objectName(), "50032");
    EXPECT_EQ(second->objectName(), "50033");
    EXPECT_FALSE(first->isVisible());
    int row = 2;
    f.list->SelectRow(row);
    const int right = f.list->viewport()->width();
    const int top = f.Cell(2, 0).top();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->geometry(), QRect(right - 2 * b, top, b, rowHeight - 1));
    EXPECT_EQ(second->geometry(), QRect(right - b, top, b, rowHeight - 1));
  }
}

TEST(StyledList, ALoneRowButtonSitsAtTheRightEdge) {
  Fixture f(2);
  f.list->CreateRowButtons(CListCtrlCl::RowButtonSet::SecondOnly);
  EXPECT_EQ(f.list->GetRowButton(0), nullptr);
  int row = 0;
  f.list->SelectRow(row);
  EXPECT_EQ(f.list->GetRowButton(1)->x(), f.list->viewport()->width() - 30);
}

TEST(StyledList, HidesTheRowButtonsWhileTheSelectedRowIsOutOfView) {
  Fixture f(40);
  f.list->CreateRowButtons();
  CCeButtonST* first = f.list->GetRowButton(0);
  int row = 5;
  f.list->SelectRow(row);
  EXPECT_TRUE(first->isVisible());
  f.list->verticalScrollBar()->setValue(10);  // row 5 above the header
  EXPECT_FALSE(first->isVisible());
  EXPECT_FALSE(f.list->GetRowButton(1)->isVisible());
  f.list->verticalScrollBar()->setValue(0);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->y(), f.Cell(5, 0).top());
  row = 35;
  f.list->SelectRow(row);  // scrolls it into view
  EXPECT_TRUE(first->isVisible());
  f.list->verticalScrollBar()->setValue(0);  // below the client area
  EXPECT_FALSE(first->isVisible());
}

// A list wider than its window: a tap on a row, in a column that reaches
// past the right edge, chooses the row and leaves the list where it was
// sideways, so the first column's title stays whole; rows out of view
// below still come up.
TEST(StyledList, ATapOnARowNeverScrollsSideways) {
  Fixture f(40);
  f.list->setColumnWidth(2, 300);
  QCoreApplication::processEvents();  // the scroll bar's range follows
  ASSERT_GT(f.list->horizontalScrollBar()->maximum(), 0);
  const QRect wide = f.Cell(3, 2);
  QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, wide.topLeft() + QPoint(5, 5));
  EXPECT_EQ(f.list->GetSelectedRow(), 3);
  EXPECT_EQ(f.list->horizontalScrollBar()->value(), 0);
  int row = 35;
  f.list->SelectRow(row);
  EXPECT_GT(f.list->verticalScrollBar()->value(), 0);
  EXPECT_EQ(f.list->horizontalScrollBar()->value(), 0);
}

TEST(StyledList, DeletingTheLastRowHidesTheRowButtons) {
  Fixture f(1);
  f.list->CreateRowButtons();
  int row = 0;
  f.list->SelectRow(row);
  ASSERT_TRUE(f.list->GetRowButton(0)->isVisible());
  EXPECT_TRUE(f.list->DeleteItem(0));
  EXPECT_FALSE(f.list->GetRowButton(0)->isVisible());
  EXPECT_FALSE(f.list->GetRowButton(1)->isVisible());
  EXPECT_FALSE(f.list->DeleteItem(0));
}

TEST(StyledList, SuppressedRowButtonsAreNeverMade) {
  Fixture f(2);
  f.list->m_suppressRowButtons = TRUE;
  f.list->CreateRowButtons();
  EXPECT_EQ(f.list->GetRowButton(0), nullptr);
  EXPECT_EQ(f.list->GetRowButton(1), nullptr);
  EXPECT_EQ(f.list->findChild<QWidget*>("50032"), nullptr);
  int row = 1;
  f.list->SelectRow(row);  // nothing to place
}

TEST(StyledList, ARowButtonTellsTheParentWhichWasPressed) {
  Fixture f(2);
  f.list->CreateRowButtons();
  int row = 1;
  f.list->SelectRow(row);
  QTest::mouseClick(f.list->GetRowButton(0), Qt::LeftButton);
  QTest::mouseClick(f.list->GetRowButton(1), Qt::LeftButton);
  const std::vector<SentMessage> expected = {{WM_LIST_ROW_BUTTON, kListId, 0},
                                             {WM_LIST_ROW_BUTTON, kListId, 1}};
  EXPECT_EQ(f.parent.messages, expected);
  EXPECT_EQ(f.list->GetSelectedRow(), 1);
}

TEST(StyledList, TapsOnTheCheckBoxesFollowTheMode) {
  for (const bool multiple : {false, true}) {
    SCOPED_TRACE(multiple ? "multiple" : "single");
    Fixture f(3, LVCFMT_LEFT, true);
    f.list->m_multipleCheck = multiple;
    f.Tap(0);
    f.Tap(2);
    EXPECT_EQ(bool(f.list->GetCheck(0)), multiple);
    EXPECT_TRUE(f.list->GetCheck(2));
    EXPECT_FALSE(f.list->GetCheck(1));
    const QImage rows = Rows(*f.list);
    const QRect label = f.Cell(2, 0);
    EXPECT_EQ(At(rows, label.left() + 4, label.top() + 6), kCheckMark);
    // A tap beside the box only selects.
    const QRect text = f.Cell(1, 1);
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, text.center());
    EXPECT_FALSE(f.list->GetCheck(1));
    EXPECT_EQ(f.list->GetSelectedRow(), 1);
  }
}

TEST(StyledList, OtherStatesShowAGreyedBox) {
  const struct {
    int16_t state;
    bool multiple;
    bool checkedAfterTap;
  } cases[] = {{-1, false, false}, {-1, true, false}, {2, false, true}, {2, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << (c.multiple ? " multiple" : " single"));
    Fixture f(2, LVCFMT_LEFT, true);
    f.list->m_multipleCheck = c.multiple;
    ASSERT_TRUE(f.list->SetCheckState(1, c.state));
    const QRect label = f.Cell(1, 0);
    EXPECT_EQ(At(Rows(*f.list), label.left() + 6, label.center().y()), kGreyBox);
    f.Tap(1);
    EXPECT_EQ(bool(f.list->GetCheck(1)), c.checkedAfterTap);
  }
}

TEST(StyledList, CheckOperationsOutsideTheListChangeNothing) {
  Fixture f(3, LVCFMT_LEFT, true);
  ASSERT_TRUE(f.list->SetCheck(1, TRUE));
  for (int row : {-1, 3, 100}) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(f.list->SetCheck(row, TRUE));
    EXPECT_FALSE(f.list->SetCheckState(row, 1));
    EXPECT_FALSE(f.list->GetCheck(row));
    EXPECT_FALSE(f.list->SetCheckExclusive(row, 1));
    EXPECT_EQ(f.list->ClickRadioCheck(row), -1);
    EXPECT_EQ(f.list->ToggleCheck(row), -1);
  }
  EXPECT_TRUE(f.list->GetCheck(1));
  EXPECT_FALSE(f.list->GetCheck(0));
  // A list without the check column has no states at all.
  Fixture plain(2);
  EXPECT_FALSE(plain.list->SetCheck(0, TRUE));
  EXPECT_FALSE(plain.list->GetCheck(0));
}

TEST(StyledList, MoveRowOnlyMovesBetweenTwoRowsOfTheList) {
  const std::pair<int, int> refused[] = {{1, 1}, {-1, 0}, {0, -1}, {3, 0}, {0, 3}};
  for (auto [from, to] : refused) {
    SCOPED_TRACE(testing::Message() << from << " -> " << to);
    Fixture f(3, LVCFMT_LEFT, true);
    f.list->MoveRow(from, to);
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(f.list->GetItemText(r, 0), QString("行%1").arg(r).toStdWString());
    }
    EXPECT_EQ(f.list->GetSelectedRow(), -1);
  }
}

TEST(StyledList, MovedRowKeepsItsTextsAndCheckAndIsSelected) {
  Fixture f(3, LVCFMT_LEFT, true);
  f.list->SetItemText(0, 1, L"文本型");
  f.list->SetCheck(0, TRUE);
  int from = 0, to = 2;
  f.list->MoveRow(from, to);
  EXPECT_EQ(f.list->GetItemText(2, 0), L"行0");
  EXPECT_EQ(f.list->GetItemText(2, 1), L"文本型");
  EXPECT_EQ(f.list->GetItemText(2, 2), L"8");
  EXPECT_TRUE(f.list->GetCheck(2));
  EXPECT_FALSE(f.list->GetCheck(0));
  EXPECT_EQ(f.list->GetItemText(0, 0), L"行1");
  EXPECT_EQ(f.list->GetItemText(1, 0), L"行2");
  EXPECT_EQ(f.list->GetSelectedRow(), 2);
}

// The rule is the caller's (the attribute page's decides by field type).
TEST(StyledList, FieldTypeModeChoosesTheButtonsByType) {
  using enum CListCtrlCl::RowButtons;
  // Outlives the list, which asks the rule again as it goes.
  static constexpr CListCtrlCl::RowButtons byRow[] = {None, Camera, Standard};
  Fixture f(3);
  f.list->SetRowButtonRule([](int row) { return byRow[row]; });
  f.list->CreateRowButtons();
  CCeButtonST* second = f.list->GetRowButton(1);
  const struct {
    int row;
    bool shown;
    QRgb picture;
  } cases[] = {{0, false, 0}, {1, true, kCamera}, {2, true, kEditPicture}, {1, true, kCamera}};
  for (auto c : cases) {
    SCOPED_TRACE(c.row);
    f.list->SelectRow(c.row);
    EXPECT_EQ(second->isVisible(), c.shown);
    EXPECT_EQ(f.list->GetRowButton(0)->isVisible(), c.shown);
    if (c.shown) {
      EXPECT_EQ(At(second->Snapshot(), 3, 3), c.picture);
    }
  }
}

TEST(StyledList, FieldTypeModeWithoutTheSecondButtonShowsNone) {
  Fixture f(1);
  f.list->SetRowButtonRule([](int) { return CListCtrlCl::RowButtons::Standard; });
  f.list->CreateRowButtons(CListCtrlCl::RowButtonSet::FirstOnly);
  int row = 0;
  f.list->SelectRow(row);
  EXPECT_FALSE(f.list->GetRowButton(0)->isVisible());
}

}  // namespace

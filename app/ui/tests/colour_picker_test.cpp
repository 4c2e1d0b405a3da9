// The colour picker and its popup: the palette boxes, the starting box,
// the keyboard moves, and the messages the picker's parent receives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "recording_parent.h"
#include "ui/colour_palette.h"
#include "ui/colour_picker.h"
#include "ui/colour_popup.h"
#include "ui/modal_run.h"
#include "ui/rgb_color_dlg.h"
#include "win/window_messages.h"

namespace {

// The fixture turns this number into the picker's object name, and the expected messages carry it
// back as their third field, after the message and the colour.
constexpr int kId = 1234;
constexpr COLORREF kOutside = RGB(1, 2, 3);  // in no palette box
constexpr int kDefault = CColourPopup::kDefaultBox;
constexpr int kCustom = CColourPopup::kCustomBox;

// A picker inside a shown parent that records what it is sent. The parent is declared first
// because the picker's initialiser takes its address. Each test, and each row of a table, builds
// its own fixture, so the message list starts empty.
struct PickerFixture {
  RecordingParent parent;
  CColourPicker* picker = new CColourPicker(&parent);
  explicit PickerFixture(COLORREF colour, int pickerTop = 10) {
    picker->setObjectName(QString::number(kId));
    picker->setGeometry(20, pickerTop, 60, 22);
    picker->SetColour(colour);
    // With the parent at the screen's origin, the picker's top inside the parent is also its top
    // on the screen, which the test of the popup's placement relies on.
    parent.move(0, 0);
    parent.show();
  }
  // Clicks the picker and takes the popup Qt then has active. The click returns while the popup is
  // still open, so a test can go on to drive it. The result is null if no popup opened or if it is
  // of another type.
  CColourPopup* Open() {
    QTest::mouseClick(picker, Qt::LeftButton);
    return dynamic_cast<CColourPopup*>(QApplication::activePopupWidget());
  }
  // Drops colour and id, for tests that check only which messages came and in what order.
  std::vector<UINT> Numbers() const {
    std::vector<UINT> out;
    for (const SentMessage& m : parent.messages) out.push_back(m.message);
    return out;
  }
};

// Press and release do different work: the press moves the selection to the box under it, the
// release makes the choice and closes the popup. Tests that look at the state in between send the
// two by hand.
void Tap(CColourPopup* popup, QPoint at) {
  QTest::mousePress(popup, Qt::LeftButton, {}, at);
  QTest::mouseRelease(popup, Qt::LeftButton, {}, at);
}

TEST(ColourPopup, EachBoxShowsItsColourAtItsCentre) {
  PickerFixture f(PaletteEntry(0).colour);
  CColourPopup* popup = f.Open();
  ASSERT_NE(popup, nullptr);
  const QImage image = popup->Snapshot();
  for (int i = 0; i < kPaletteColours; ++i) {
    const COLORREF c = PaletteEntry(i).colour;
    const QRect box = popup->BoxRect(i);
    EXPECT_EQ(box.size(), QSize(18, 18)) << i;
    // A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the colour is taken
    // apart and rebuilt. The masks drop the alpha byte.
    EXPECT_EQ(image.pixel(box.center()) & 0xFFFFFF,
              qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF)
        << i;
  }
  popup->close();
}

// A colour found in the palette starts on its own box. The default colour starts on the default
// box, or on the custom box when there is no default box. A colour found nowhere starts on the
// custom box, or on kNoBox when that is missing too.
TEST(ColourPopup, StartsOnTheBoxOfItsColour) {
  const struct {
    const char* name;
    COLORREF colour;
    const wchar_t* defaultText;
    const wchar_t* customText;
    int expected;
  } cases[] = {
      {"a palette colour", PaletteEntry(13).colour, L"系统颜色", L"用户自定义颜色", 13},
      {"white, the last", RGB(255, 255, 255), L"", L"", 39},
      {"the default colour", kDefaultColour, L"系统颜色", L"用户自定义颜色", kDefault},
      {"the default colour, no default box", kDefaultColour, L"", L"用户自定义颜色", kCustom},
      {"outside the palette", kOutside, L"系统颜色", L"用户自定义颜色", kCustom},
      {"outside, no custom box", kOutside, L"系统颜色", L"", CColourPopup::kNoBox},
  };
  for (const auto& c : cases) {
    PickerFixture f(c.colour);
    f.picker->SetDefaultText(c.defaultText);
    f.picker->SetCustomText(c.customText);
    CColourPopup* popup = f.Open();
    ASSERT_NE(popup, nullptr) << c.name;
    EXPECT_EQ(popup->GetStartBox(), c.expected) << c.name;
    // A text whose first character is the terminator must leave its box without a rectangle; with
    // a longer text the box must have one.
    EXPECT_EQ(popup->BoxRect(kDefault).isEmpty(), *c.defaultText == 0) << c.name;
    EXPECT_EQ(popup->BoxRect(kCustom).isEmpty(), *c.customText == 0) << c.name;
    // Until the first move the selection equals the starting box. The arrow key test uses this to
    // begin each row on a chosen box.
    EXPECT_EQ(popup->GetSelectedBox(), c.expected) << c.name;
    if (c.expected != CColourPopup::kNoBox) {
      // Under the stylus from the start: a raised frame, white at the top
      // left; once the stylus moves on, the box is lit in the highlight
      // colour inside a sunken frame.
      const QPoint corner = popup->BoxRect(c.expected).topLeft();
      EXPECT_EQ(popup->Snapshot().pixel(corner) & 0xFFFFFF, 0xFFFFFFu) << c.name;
      // The highlight only shows once the selection has left the box, so one step in either
      // direction will do: box 13 steps on, box 39 steps back.
      QTest::keyClick(popup, c.expected == 39 ? Qt::Key_Left : Qt::Key_Right);
      const QImage moved = popup->Snapshot();
      EXPECT_EQ(moved.pixel(corner) & 0xFFFFFF, 0x808080u) << c.name;
      EXPECT_EQ(moved.pixel(corner + QPoint(1, 1)) & 0xFFFFFF, qRgb(10, 36, 106) & 0xFFFFFF)
          << c.name;
    }
    popup->close();
  }
}

// Left and Right walk a ring: boxes 0 to 39, custom, default, then 0 again, skipping a text box
// that is missing. Up and Down move by a row of eight, so 3 goes down to 11. Where the row runs
// out they join the same ring: 35 + 8 = 43 is past 39, so Down goes to custom, else default, else
// 0, while Up from 3 goes to default, else custom, else 39.
TEST(ColourPopup, ArrowKeysFollowTheTableAndReportEveryMove) {
  enum Boxes { Both, DefaultOnly, CustomOnly, Neither };
  const struct {
    int from;
    Boxes boxes;
    Qt::Key key;
    int expected;
  } cases[] = {
      {0, Both, Qt::Key_Right, 1},
      {39, Both, Qt::Key_Right, kCustom},
      {39, DefaultOnly, Qt::Key_Right, kDefault},
      {39, Neither, Qt::Key_Right, 0},
      {kDefault, Both, Qt::Key_Right, 0},
      {kCustom, Both, Qt::Key_Right, kDefault},
      {kCustom, CustomOnly, Qt::Key_Right, 0},
      {5, Both, Qt::Key_Left, 4},
      {0, Both, Qt::Key_Left, kDefault},
      {0, CustomOnly, Qt::Key_Left, kCustom},
      {0, Neither, Qt::Key_Left, 39},
      {kDefault, Both, Qt::Key_Left, kCustom},
      {kDefault, DefaultOnly, Qt::Key_Left, 39},
      {kCustom, Both, Qt::Key_Left, 39},
      {3, Both, Qt::Key_Down, 11},
      {35, Both, Qt::Key_Down, kCustom},
      {35, DefaultOnly, Qt::Key_Down, kDefault},
      {35, Neither, Qt::Key_Down, 0},
      {kCustom, Both, Qt::Key_Down, kDefault},
      {kCustom, CustomOnly, Qt::Key_Down, 0},
      {kDefault, Both, Qt::Key_Down, 0},
      {11, Both, Qt::Key_Up, 3},
      {3, Both, Qt::Key_Up, kDefault},
      {3, CustomOnly, Qt::Key_Up, kCustom},
      {3, Neither, Qt::Key_Up, 39},
      {kDefault, Both, Qt::Key_Up, kCustom},
      {kDefault, DefaultOnly, Qt::Key_Up, 39},
      {kCustom, Both, Qt::Key_Up, 39},
  };
  for (const auto& c : cases) {
    // The starting colour is what puts the popup on the row's box, as kOutside lies in no palette
    // box and so lands on the custom one. This needs the box to exist: a row that starts from
    // kDefault or kCustom must not leave that box out.
    const COLORREF start = c.from == kDefault  ? kDefaultColour
                           : c.from == kCustom ? kOutside
                                               : PaletteEntry(c.from).colour;
    PickerFixture f(start);
    f.picker->SetDefaultText(c.boxes == Both || c.boxes == DefaultOnly ? L"系统颜色" : L"");
    f.picker->SetCustomText(c.boxes == Both || c.boxes == CustomOnly ? L"用户自定义颜色" : L"");
    CColourPopup* popup = f.Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetSelectedBox(), c.from);
    QTest::keyClick(popup, c.key);
    EXPECT_EQ(popup->GetSelectedBox(), c.expected) << c.from << " key " << c.key;
    // The custom box has no colour of its own, so moving onto it reports the colour the popup
    // opened with. Right from 39 onto the custom box reports the colour of 39 again.
    const COLORREF reported = c.expected == kDefault  ? kDefaultColour
                              : c.expected == kCustom ? start
                                                      : PaletteEntry(c.expected).colour;
    // The whole list is compared, so one key press must send exactly one change.
    const std::vector<SentMessage> expected = {{WM_COLOUR_DROPDOWN, start, kId},
                                               {WM_COLOUR_CHANGED, reported, kId}};
    EXPECT_EQ(f.parent.messages, expected) << c.from << " key " << c.key;
    popup->close();
  }
}

// Two keys lead from box 0 to 39 and back, and each reports a change, even the one that lands on
// the opening colour again. Return then closes with OK, and no further change follows because the
// chosen colour is the one the popup opened with.
TEST(ColourPopup, AKeyThatStaysOnItsBoxStillReportsAndEnterEndsWithOk) {
  PickerFixture f(PaletteEntry(0).colour);
  f.picker->SetDefaultText(L"");
  f.picker->SetCustomText(L"");
  // The popup is destroyed during this test, and a QPointer turns null when that happens, where a
  // plain pointer would dangle.
  QPointer<CColourPopup> popup = f.Open();
  // From the last colour with neither text box, Down goes to the first.
  QTest::keyClick(popup, Qt::Key_Left);  // 0 -> 39
  QTest::keyClick(popup, Qt::Key_Down);  // 39 -> 0
  QTest::keyClick(popup, Qt::Key_Return);
  EXPECT_EQ(f.Numbers(),
            (std::vector<UINT>{WM_COLOUR_DROPDOWN, WM_COLOUR_CHANGED, WM_COLOUR_CHANGED,
                               WM_COLOUR_CLOSEUP, WM_COLOUR_SELECT_OK}));
  // The popup's deletion is only posted when it closes. The test runs no event loop that would
  // carry it out, so the event is delivered by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(popup.isNull());
  EXPECT_FALSE(f.picker->IsPopupOpen());
}

// Box 9 is already selected, so neither the press nor the OK has a change to report: just the
// opening, the closing and the OK remain.
TEST(ColourPopup, PickingTheShownColourSendsNoChange) {
  PickerFixture f(PaletteEntry(9).colour);
  CColourPopup* popup = f.Open();
  EXPECT_TRUE(f.picker->IsPopupOpen());
  Tap(popup, popup->BoxRect(9).center());
  const COLORREF c = PaletteEntry(9).colour;
  const std::vector<SentMessage> expected = {
      {WM_COLOUR_DROPDOWN, c, kId}, {WM_COLOUR_CLOSEUP, c, kId}, {WM_COLOUR_SELECT_OK, c, kId}};
  EXPECT_EQ(f.parent.messages, expected);
  EXPECT_EQ(f.picker->GetColour(), c);
}

// The change is sent twice: once when the press moves the selection from 9 to 20, and once after
// the OK because the choice differs from the opening colour. A parent that acts on each change
// must cope with the repeat.
TEST(ColourPopup, PickingAnotherColourEndsWithAChange) {
  const COLORREF before = PaletteEntry(9).colour, after = PaletteEntry(20).colour;
  PickerFixture f(before);
  CColourPopup* popup = f.Open();
  Tap(popup, popup->BoxRect(20).center());
  const std::vector<SentMessage> expected = {{WM_COLOUR_DROPDOWN, before, kId},
                                             {WM_COLOUR_CHANGED, after, kId},
                                             {WM_COLOUR_CLOSEUP, after, kId},
                                             {WM_COLOUR_SELECT_OK, after, kId},
                                             {WM_COLOUR_CHANGED, after, kId}};
  EXPECT_EQ(f.parent.messages, expected);
  EXPECT_EQ(f.picker->GetColour(), after);
}

// With tracking on, the press already alters the picker's colour, so a cancel has to put it back.
// This happens before the close-up message, which carries the old colour. No change message
// announces the return, so a parent that followed the touched colour must take the old one from
// the closing messages.
TEST(ColourPopup, ReleasingOutsideCancelsAndRestoresTheColour) {
  const COLORREF before = PaletteEntry(9).colour, touched = PaletteEntry(30).colour;
  PickerFixture f(before);
  f.picker->SetTrackSelection(TRUE);
  QPointer<CColourPopup> popup = f.Open();
  QTest::mousePress(popup, Qt::LeftButton, {}, popup->BoxRect(30).center());
  EXPECT_EQ(f.picker->GetColour(), touched);  // the colour follows the stylus
  // The point is in the popup's own coordinates, left of its edge and below its bottom, so it lies
  // in no box.
  QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-5, popup->height() + 5));
  const std::vector<SentMessage> expected = {{WM_COLOUR_DROPDOWN, before, kId},
                                             {WM_COLOUR_CHANGED, touched, kId},
                                             {WM_COLOUR_CLOSEUP, before, kId},
                                             {WM_COLOUR_SELECT_CANCEL, before, kId}};
  EXPECT_EQ(f.parent.messages, expected);
  EXPECT_EQ(f.picker->GetColour(), before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(popup.isNull());
}

// Without tracking, GetColour keeps the old colour during the drag. The press is on 30 but the
// stylus is lifted on 31, and the box of the release counts.
TEST(ColourPopup, WithoutTrackSelectionTheShownColourWaitsForTheChoice) {
  PickerFixture f(PaletteEntry(9).colour);
  CColourPopup* popup = f.Open();
  QTest::mousePress(popup, Qt::LeftButton, {}, popup->BoxRect(30).center());
  EXPECT_EQ(f.picker->GetColour(), PaletteEntry(9).colour);
  QTest::mouseMove(popup, popup->BoxRect(31).center());
  QTest::mouseRelease(popup, Qt::LeftButton, {}, popup->BoxRect(31).center());
  EXPECT_EQ(f.picker->GetColour(), PaletteEntry(31).colour);
}

TEST(ColourPopup, ATapOnNoBoxChangesNothing) {
  PickerFixture f(PaletteEntry(9).colour);
  CColourPopup* popup = f.Open();
  QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(1, 1));  // the window's edge
  EXPECT_EQ(popup->GetSelectedBox(), 9);
  EXPECT_EQ(f.Numbers(), std::vector<UINT>{WM_COLOUR_DROPDOWN});
  // The press left the popup open, so Escape can still end it. That closes it as a cancel, with no
  // change message in between.
  QTest::keyClick(popup, Qt::Key_Escape);
  EXPECT_EQ(f.Numbers(),
            (std::vector<UINT>{WM_COLOUR_DROPDOWN, WM_COLOUR_CLOSEUP, WM_COLOUR_SELECT_CANCEL}));
}

TEST(ColourPopup, OpensBelowThePickerOrAboveItNearTheScreensBottom) {
  // The picker is 22 high. At 10 it covers rows 10 to 31, so the popup starts at row 32. At 280 it
  // ends at row 301, too near the bottom, so the popup goes above and ends at row 279.
  for (int top : {10, 280}) {
    PickerFixture f(PaletteEntry(0).colour, top);
    CColourPopup* popup = f.Open();
    const QRect picker(f.picker->mapToGlobal(QPoint(0, 0)), f.picker->size());
    if (top == 10) {
      EXPECT_EQ(popup->geometry().top(), picker.bottom() + 1);
    } else {
      EXPECT_EQ(popup->geometry().bottom(), picker.top() - 1);
    }
    EXPECT_EQ(popup->geometry().left(), picker.left());
    // QRect's right edge is inclusive, so 239 is the last column of a screen 240 wide.
    EXPECT_LE(popup->geometry().right(), 239);
    popup->close();
  }
}

TEST(ColourPopup, TheCustomBoxTakesTheRgbDialogsColour) {
  // The script has to be in place before the tap: the dialog runs inside it, and the lines after
  // the tap already see its result.
  ScriptDialog(CRgbColorDlg::IDD, [](CDialog& dialog) {
    auto* red = static_cast<QLineEdit*>(dialog.GetDlgItem(CRgbColorDlg::IDC_EDIT_RED));
    // Selecting first makes the typed digits replace the old value instead of joining it.
    red->selectAll();
    QTest::keyClicks(red, "40");
    static_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
  });
  PickerFixture f(PaletteEntry(9).colour);
  CColourPopup* popup = f.Open();
  Tap(popup, popup->BoxRect(kCustom).center());
  // Only red is typed; 200 and 100 are the green and blue the dialog already held.
  const COLORREF chosen = RGB(40, 200, 100);
  EXPECT_EQ(f.parent.messages.back(), (SentMessage{WM_COLOUR_CHANGED, chosen, kId}));
  EXPECT_EQ(f.picker->GetColour(), chosen);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{CRgbColorDlg::IDD});
}

// The height stays 22 whatever is asked for, and the width has a floor of 40: 20 becomes 40, while
// 90 is kept.
TEST(ColourPicker, KeepsItsHeightAndShowsItsColour) {
  RecordingParent parent;
  // Declared after its parent, the picker is destroyed first and leaves the parent's children, so
  // the parent does not delete an object on the stack.
  CColourPicker picker(&parent);
  picker.setGeometry(5, 5, 20, 40);
  EXPECT_EQ(picker.geometry(), QRect(5, 5, 40, 22));
  picker.setGeometry(5, 5, 90, 40);
  EXPECT_EQ(picker.size(), QSize(90, 22));
  picker.SetColour(RGB(0, 128, 255));
  EXPECT_EQ(picker.Snapshot().pixel(20, 11) & 0xFFFFFF, 0x0080FFu);
  // Mode 1 keeps a colour of its own. Writing RGB(1, 1, 1) there leaves the earlier colour alone,
  // and mode 2 brings back the one set before any mode was chosen.
  picker.SetSelectionMode(1);
  picker.SetColour(RGB(1, 1, 1));
  EXPECT_EQ(picker.GetColour(), RGB(1, 1, 1));
  picker.SetSelectionMode(2);
  EXPECT_EQ(picker.GetColour(), RGB(0, 128, 255));
}

}  // namespace

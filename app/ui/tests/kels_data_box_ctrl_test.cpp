// The value box: its colours, which font draws which line where, the
// degrees-and-minutes texts, and that taps end on it.
#include <gtest/gtest.h>

#include <QTest>
#include <cwchar>
#include <set>

#include "gdi/owner_draw.h"
#include "recording_parent.h"
#include "ui/degrees_minutes_text.h"
#include "ui/kels_data_box_ctrl.h"
#include "ui/q710_db_combo_box_ctrl.h"

namespace {

// Compares the value box's picture with one drawn here through the same kind of GDI text calls.
// Both are reduced to their sets of black pixels below the caption band, so a wrong font, place or
// alignment shows as a difference while colours are checked apart, at single pixels. The remaining
// tests cover the coordinate texts, the handling of taps and the hidden pick list.
constexpr QSize kBox(400, 300);

// qRgb sets the alpha byte; it is masked off here and on each pixel read, so that only the colour
// is compared.
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

// One line as the box should draw it: a face's height, the area and the
// alignment across.
struct Line {
  std::wstring text;
  // Positive, which GDI takes as the height of the character cell, not of the character alone.
  int height;
  RECT area;
  UINT align;
};

// The black pixels at or below row `top`.
std::set<std::pair<int, int>> Ink(const QImage& image, int top) {
  // Only pure black counts, so blended pixels at the edges of the glyphs are left out on both
  // sides.
  std::set<std::pair<int, int>> ink;
  for (int y = top; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0) ink.insert({x, y});
  return ink;
}

// The lines drawn in "黑体" weight 900 over the value area's colour.
QImage Reference(const std::vector<Line>& lines) {
  QImage image(kBox, QImage::Format_RGB32);
  image.fill(Rgb(200, 200, 220));
  HDC dc = CreateSurfaceDC(&image, 96, 96);
  // Otherwise DrawText would fill the background behind the text with the DC's own background
  // colour.
  SetBkMode(dc, TRANSPARENT);
  for (const Line& line : lines) {
    LOGFONTW log{};
    log.lfHeight = line.height;
    log.lfWeight = 900;
    std::wcscpy(log.lfFaceName, L"黑体");
    HFONT font = CreateFontIndirect(&log);
    {
      // The guard's block ends before DeleteObject, because a font must not be deleted while it is
      // selected into a DC.
      SelectGuard selected(dc, font);
      // DrawText takes a changeable rectangle, so it gets a copy.
      RECT area = line.area;
      DrawText(dc, line.text.c_str(), int(line.text.size()), &area,
               line.align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    DeleteObject(font);
  }
  DeleteDC(dc);
  return image;
}

struct BoxFixture {
  CKelsDataBoxCtrl box;
  BoxFixture() {
    box.resize(kBox);
    box.SetFontSize(0);  // fonts A 70, B 90 and C 120 high
    box.SetTitle(L"海拔");
  }
};

// Below the caption band ("黑体" 30 + 4), the value area shrunk by one.
constexpr int kBand = 34;
// The value area keeps 6 pixels free left and right of the 400 wide box; one more on each side
// gives 7 and 393.
constexpr RECT kInner{7, kBand + 1, 393, 299};
// The upper half ends at 35 + (299 - 35) / 2 = 167, where the lower one begins.
constexpr RECT kUpper{7, kBand + 1, 393, kBand + 1 + (299 - kBand - 1) / 2};
constexpr RECT kLower{7, kUpper.bottom, 393, 299};
// Two pixels more on the left, for the form with value and unit; a value alone starts at the edge
// of the area.
constexpr RECT Indented(RECT r) { return {r.left + 2, r.top, r.right, r.bottom}; }

TEST(ValueBox, FillsTheBackgroundAndTheValueArea) {
  CKelsDataBoxCtrl box;
  box.resize(120, 60);
  box.SetTitle(L"速度");
  QImage image = box.Snapshot();
  // Without SetFontSize the caption font is 16 high, and the band adds 4.
  const int band = 16 + 4;
  EXPECT_EQ(image.pixel(2, 58) & 0xFFFFFF, Rgb(231, 243, 247));
  EXPECT_EQ(image.pixel(117, 30) & 0xFFFFFF, Rgb(231, 243, 247));
  EXPECT_EQ(image.pixel(110, band - 1) & 0xFFFFFF, Rgb(231, 243, 247));
  EXPECT_EQ(image.pixel(6, band) & 0xFFFFFF, Rgb(200, 200, 220));
  EXPECT_EQ(image.pixel(113, 59) & 0xFFFFFF, Rgb(200, 200, 220));
  box.SetTitle(L"");  // the band shrinks to 2 pixels
  image = box.Snapshot();
  EXPECT_EQ(image.pixel(60, 1) & 0xFFFFFF, Rgb(231, 243, 247));
  EXPECT_EQ(image.pixel(60, 2) & 0xFFFFFF, Rgb(200, 200, 220));
  // The first colour is the value area's, the second the background's.
  box.SetColors(RGB(10, 20, 30), RGB(40, 50, 60));
  image = box.Snapshot();
  EXPECT_EQ(image.pixel(60, 2) & 0xFFFFFF, Rgb(10, 20, 30));
  EXPECT_EQ(image.pixel(2, 30) & 0xFFFFFF, Rgb(40, 50, 60));
}

TEST(ValueBox, DrawsEachLineInTheFontOfItsForm) {
  const struct {
    const char* name;
    const wchar_t* value;
    const wchar_t* unit;
    // The switch matters only when a unit is shown, raising both lines from 70 to 90; a value
    // alone is 90 either way. Without a value the unit is not drawn either.
    BYTE fontB;
    std::vector<Line> expected;
  } cases[] = {
      {"value alone", L"128.5", L"", 0, {{L"128.5", 90, kInner, DT_LEFT}}},
      {"value alone, font-B switch", L"128.5", L"", 1, {{L"128.5", 90, kInner, DT_LEFT}}},
      {"value and unit",
       L"128.5",
       L"米",
       0,
       {{L"128.5", 70, Indented(kUpper), DT_LEFT}, {L"米", 70, Indented(kLower), DT_LEFT}}},
      {"value and unit, font-B switch",
       L"128.5",
       L"米",
       1,
       {{L"128.5", 90, Indented(kUpper), DT_LEFT}, {L"米", 90, Indented(kLower), DT_LEFT}}},
      {"no value", L"", L"米", 0, {}},
  };
  for (const auto& c : cases) {
    BoxFixture f;
    f.box.SetText(0, c.value);
    f.box.SetText(1, c.unit);
    f.box.m_useFontB = c.fontB;
    EXPECT_EQ(Ink(f.box.Snapshot(), kBand), Ink(Reference(c.expected), kBand)) << c.name;
  }
}

TEST(ValueBox, TheFontsFollowTheMode) {
  const struct {
    // Mode 0 gives the 90 high font; 1 and 7 both give 32, so a larger number does not mean a
    // larger font. The band follows the caption: 16 + 4 = 20 or 30 + 4 = 34.
    int mode;  // -1: large fonts off
    int caption;
    int fontB;
  } cases[] = {{-1, 16, 24}, {0, 30, 90}, {1, 30, 32}, {7, 30, 32}};
  for (const auto& c : cases) {
    CKelsDataBoxCtrl box;
    box.resize(kBox);
    box.SetTitle(L"海拔");
    box.SetText(0, L"128.5");
    if (c.mode >= 0) box.SetFontSize(c.mode);
    const int band = c.caption + 4;
    const RECT inner{7, band + 1, kBox.width() - 7, kBox.height() - 1};
    EXPECT_EQ(Ink(box.Snapshot(), band),
              Ink(Reference({{L"128.5", c.fontB, inner, DT_LEFT}}), band))
        << c.mode;
  }
}

TEST(ValueBox, AValueAloneIsCentredVertically) {
  BoxFixture f;
  f.box.SetText(0, L"888");
  const auto ink = Ink(f.box.Snapshot(), kBand);
  ASSERT_FALSE(ink.empty());
  // Starts beyond the 300 rows of the picture, so the first ink found replaces it.
  int top = 1000, bottom = 0;
  for (const auto& [x, y] : ink) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // The digits' ink sits within a few pixels of the area's middle.
  EXPECT_NEAR((top + bottom) / 2.0, (kInner.top + kInner.bottom) / 2.0, 8);
  EXPECT_GT(bottom - top, 50);  // font B, 90 high
}

TEST(ValueBox, ShowsTheCoordinatesCentredInFontAOrC) {
  for (BYTE fontB : {0, 1}) {
    BoxFixture f;
    f.box.m_showCoordinates = TRUE;
    // 0.0853 of a degree is 5.118 minutes, shown as 05.12; the 0.25 of the longitude is 15.00.
    f.box.m_latitude = 30.0853;
    f.box.m_longitude = 8.25;
    f.box.m_useFontB = fontB;
    // With m_showCoordinates set, the coordinates take the place of the value text.
    f.box.SetText(0, L"ignored");
    // The same switch picks 120 instead of 70 here, not the 90 used for values.
    const int height = fontB ? 120 : 70;
    const std::vector<Line> expected = {{L"N 30°05.12'", height, kUpper, DT_CENTER},
                                        {L"E008°15.00'", height, kLower, DT_CENTER}};
    EXPECT_EQ(Ink(f.box.Snapshot(), kBand), Ink(Reference(expected), kBand)) << int(fontB);
  }
}

TEST(ValueBox, CoordinatesOutOfRangeShowZeroNorthAndEast) {
  const auto picture = [](double latitude, double longitude) {
    CKelsDataBoxCtrl box;
    box.resize(200, 100);
    box.m_showCoordinates = TRUE;
    box.m_latitude = latitude;
    box.m_longitude = longitude;
    return box.Snapshot();
  };
  const QImage zero = picture(0, 0);
  // The limits 90 and 180 themselves count as outside. One bad number sets both to zero: the valid
  // latitude 10 beside longitude 180 is not shown.
  for (const auto& [latitude, longitude] :
       {std::pair{90.0, 10.0}, {-95.0, 10.0}, {10.0, 180.0}, {10.0, -181.0}}) {
    EXPECT_EQ(picture(latitude, longitude), zero) << latitude << "," << longitude;
  }
  // A pair just inside the limits has to differ, otherwise a box that drew nothing would pass as
  // well.
  EXPECT_NE(picture(89.9, 179.9), zero);
}

TEST(DegreesMinutes, TextsOfLatitudesAndLongitudes) {
  // Rounding must carry into the degrees: 99.9999999 has 59.999994 minutes, which would print as
  // 60.00, so the text becomes E100°00.00'. Latitudes have a blank and two digits, longitudes
  // three digits.
  const struct {
    bool latitude;
    double value;
    const wchar_t* text;
  } cases[] = {
      {true, 30.0853, L"N 30°05.12'"},
      {false, 8.25, L"E008°15.00'"},
      {true, -45.5, L"S 45°30.00'"},
      {false, -122.5, L"W122°30.00'"},
      {true, 5.5, L"N 05°30.00'"},
      {false, 45.75, L"E045°45.00'"},
      {true, 0.0, L"N 00°00.00'"},
      {false, 0.0, L"E000°00.00'"},
      // Minutes that round up to the next whole number or degree.
      {true, 30.1666666666, L"N 30°10.00'"},
      {false, 59.9999999, L"E060°00.00'"},
      {false, 99.9999999, L"E100°00.00'"},
      {true, 95.0, L"N "},  // beyond the pole: the hemisphere alone
  };
  for (const auto& c : cases) {
    const std::wstring text = c.latitude ? LatitudeText(c.value) : LongitudeText(c.value);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

class PressCounter : public RecordingParent {
 public:
  int presses = 0;

 protected:
  // Qt passes a press that a child ignores on to its parent, so this counts the taps that the
  // children let through.
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(ValueBox, TapsEndOnTheBox) {
  PressCounter parent;
  auto* box = new CKelsDataBoxCtrl(&parent);
  box->setGeometry(10, 10, 100, 50);
  // A bare QWidget ignores the press; it proves that the parent would have counted one from the
  // box.
  auto* plain = new QWidget(&parent);
  plain->setGeometry(10, 100, 100, 50);
  parent.show();
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(50, 25));
  EXPECT_EQ(parent.presses, 0);
  QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(50, 25));
  EXPECT_EQ(parent.presses, 1);  // a control that does not swallow it
}

TEST(ValueBox, CarriesAHiddenPickListThatReportsToIt) {
  RecordingParent parent;
  auto* box = new CKelsDataBoxCtrl(&parent);
  parent.show();
  auto* pickList = box->findChild<CQ710DBComboBoxCtrl*>();
  ASSERT_NE(pickList, nullptr);
  EXPECT_TRUE(pickList->isHidden());
  // The pick list's notifications go to the box itself, not to the window that holds the box.
  EXPECT_EQ(NotifyWindowOf(pickList), box->GetSafeHwnd());
}

}  // namespace

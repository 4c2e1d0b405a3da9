// The scale bar: where it stands on frames of several widths, its length
// at several DPIs, its label and its units' letter.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/stream_io.h"
#include "core_test_util.h"
#include "display/gis_display_trans.h"
#include "display/scale_bar.h"
#include "drawing_fixture.h"
#include "screen_display_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ScaleBar, LabelsInMetresBelowAKilometre) {
  const struct {
    double scale;
    const wchar_t* label;
  } cases[] = {
      {50000, L"500米"},
      {99999, L"1000米"},  // 0.99999 km is not yet a kilometre
      {100000, L"1公里"},
      {249999, L"2公里"},  // 2.49999 + 0.5, truncated
      {250000, L"3公里"},
      {420739635, L"4207公里"},
      // A view loaded with factor 0 has an infinite scale: the lengths
      // saturate instead of leaving the 32-bit range.
      {kInf, L"2147483647公里"},
      {1e300, L"2147483647公里"},
      {-kInf, L"-2147483648米"},
      {std::numeric_limits<double>::quiet_NaN(), L"0公里"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleBarLabel(c.scale), c.label) << c.scale;
}

TEST(ScaleBar, UnitLetters) {
  const wchar_t* letters[] = {L"d", L"m", L"k", L"c", L"mm", L"", L"", L"", L"", L""};
  for (int32_t units = 0; units < 10; ++units)
    EXPECT_STREQ(ScaleBarUnitText(units), letters[units]) << units;
  EXPECT_STREQ(ScaleBarUnitText(-1), L"");
}

// A frame ending between 400 and 520 (a 480-pixel-wide screen) has the
// bar 120 and 40 pixels from the corner and its texts twice as far from
// it; other frames 60 and 20. One centimetre of bar: 38 x 6 pixels at 96
// dpi, 76 x 12 at 192.
TEST(ScaleBar, StandsByTheCornerOfTheFrame) {
  const struct {
    int width, height, dpi;
    int32_t units;
    int x0, y0, length, height6, k;
  } cases[] = {
      {240, 320, 96, kUnitsDegree, 180, 300, 38, 6, 1},
      {640, 480, 96, kUnitsDegree, 580, 460, 38, 6, 1},
      {480, 640, 96, kUnitsMetre, 360, 600, 38, 6, 2},
      {400, 300, 96, kUnitsDegree, 280, 260, 38, 6, 2},
      {520, 300, 96, kUnitsDegree, 400, 260, 38, 6, 2},
      {399, 300, 96, kUnitsDegree, 339, 280, 38, 6, 1},
      {521, 300, 96, kUnitsDegree, 461, 280, 38, 6, 1},
      {640, 480, 192, kUnitsMile, 580, 460, 76, 12, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                 std::to_string(c.dpi));
    Canvas canvas(c.width + 100, c.height + 100);  // room for a bar reaching past the frame
    Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
    const RECT frame{0, 0, c.width, c.height};
    trans->SetDeviceFrame(&frame);
    trans->SetDPI(c.dpi, c.dpi);
    trans->SetMapUnits(c.units);
    const HGDIOBJ brush = GetCurrentObject(canvas.dc, OBJ_BRUSH);
    const int live = GdiLiveObjectCount();
    DrawScaleBar(canvas.dc, trans.get(), frame);
    EXPECT_EQ(GdiLiveObjectCount(), live);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(canvas.dc), 0x000000u);

    const PixelSet inside = Box(c.x0 + 1, c.y0 + 1, c.x0 + c.length - 1, c.y0 + c.height6 - 1);
    EXPECT_EQ(OfColour(canvas.image, 0x000000),
              Minus(Box(c.x0, c.y0, c.x0 + c.length, c.y0 + c.height6), inside));
    EXPECT_EQ(Minus(inside, OfColour(canvas.image, PixelOf(kBar))), PixelSet{});
    const PixelSet letter = Minus(OfColour(canvas.image, PixelOf(kBar)), inside);
    const std::wstring units = ScaleBarUnitText(c.units);
    SIZE cell{};
    GetTextExtentPoint32(canvas.dc, units.c_str(), int(units.size()), &cell);
    EXPECT_EQ(letter.empty(), units.empty());
    EXPECT_EQ(Minus(letter, Box(c.x0 - 11 * c.k, c.y0 - 6 * c.k, c.x0 - 11 * c.k + cell.cx,
                                c.y0 - 6 * c.k + cell.cy)),
              PixelSet{});
    const std::wstring label = ScaleBarLabel(trans->GetScale(nullptr));
    GetTextExtentPoint32(canvas.dc, label.c_str(), int(label.size()), &cell);
    const PixelSet red = OfColour(canvas.image, kRed);
    EXPECT_FALSE(red.empty());
    EXPECT_EQ(Minus(red, Box(c.x0, c.y0 - 15 * c.k, c.x0 + cell.cx, c.y0 - 15 * c.k + cell.cy)),
              PixelSet{});
  }
}

// Over a red selection the red label keeps a white edge one pixel round
// its strokes, so it can still be read.
TEST(ScaleBar, TheLabelIsEdgedInWhiteOverRed) {
  const RECT frame{0, 0, 240, 320};
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  trans->SetDeviceFrame(&frame);
  trans->SetDPI(96, 96);
  Canvas alone(240, 320);
  DrawScaleBar(alone.dc, trans.get(), frame);
  const PixelSet strokes = OfColour(alone.image, kRed);
  ASSERT_FALSE(strokes.empty());

  Canvas over(240, 320, 0xFFFF0000);
  DrawScaleBar(over.dc, trans.get(), frame);
  const PixelSet white = OfColour(over.image, 0xFFFFFF);
  EXPECT_FALSE(white.empty());
  EXPECT_EQ(Minus(strokes, OfColour(over.image, kRed)), PixelSet{});
  // Each white pixel touches a stroke; every stroke's outer pixel has white
  // beside it.
  PixelSet near;
  for (const Pixel& p : strokes)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (over.image.rect().contains(p.first + dx, p.second + dy))
          near.insert({p.first + dx, p.second + dy});
  EXPECT_EQ(Minus(white, near), PixelSet{});
  EXPECT_EQ(Minus(near, Unite(strokes, white)), PixelSet{});
}

// A display whose transformation was loaded with factor 0 (the record
// takes it) still presents its picture, the label saturated.
TEST_F(ScreenTest, AViewOfFactorZeroStillShowsItsBar) {
  Attach();
  auto saved = NewStream();
  Gis_ObjPtr<Gis_DisplayTrans> flat(new Gis_DisplayTrans());
  const RECT frame{0, 0, kWindowWidth, kWindowHeight};
  flat->SetDeviceFrame(&frame);
  flat->Save(saved.get(), nullptr);
  saved->Seek(0, kSeekBegin);
  WriteF64(saved.get(), 0.0);  // the factor
  saved->Seek(0, kSeekBegin);
  ASSERT_NE(flat->Load(saved.get(), nullptr), 0u);
  ASSERT_EQ(m_screen.display->SetDisplayTransPtr(flat.get()), 1);
  EXPECT_EQ(ScaleBarLabel(flat->GetScale(nullptr)), L"2147483647公里");
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  EXPECT_FALSE(OfColour(m_window.image, kRed).empty());
  EXPECT_EQ(m_window.At(360, 600), 0x000000u);
}

}  // namespace

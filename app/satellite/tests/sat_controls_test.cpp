// The sky plot and the signal bars, read from their drawn pixels: labels by
// system, bar kinds by use and signal, the clamped heights, the ground and
// the gradient, and the setters that refuse slots past the end.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "gdi/owner_draw.h"
#include "live_state_fixture.h"
#include "satellite/sat_ctrl.h"
#include "satellite/sat_pillar_ctrl.h"
#include "screen_mode.h"
#include "ui/owner_drawn.h"
#include "ui/scoped_gdi.h"
#include "ui_pictures.h"

namespace {

using namespace satellite_test;

constexpr QRgb kUsedBar = 0x6699FF;      // 102, 153, 255
constexpr QRgb kOutline = 0x305F8D;      // 48, 95, 141
constexpr QRgb kGround = 0x98CCFF;       // 152, 204, 255
constexpr QRgb kGradientTop = 0xC5EDF4;  // 197, 237, 244

// The pixels of exactly `colour` inside `box`.
std::set<std::pair<int, int>> InkOf(const QImage& image, const RECT& box, QRgb colour) {
  std::set<std::pair<int, int>> ink;
  for (int y = std::max(0, int(box.top)); y < std::min(image.height(), int(box.bottom)); ++y)
    for (int x = std::max(0, int(box.left)); x < std::min(image.width(), int(box.right)); ++x)
      if (Rgb(image, x, y) == colour) ink.insert({x, y});
  return ink;
}

// `text` as the sky plot writes a label into `box`, on white.
QImage LabelAlone(QSize size, const RECT& box, const wchar_t* text, COLORREF colour) {
  QImage image;
  DrawOnImage(&image, size, QFont(), [&](HDC dc, const RECT& client) {
    FillSolidRect(dc, client, RGB(255, 255, 255));
    ScopedGdiObject font(dc, FontRequest{L"宋体", 12});
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT r = box;
    DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  });
  return image;
}

class SkyPlot : public LiveStateTest {};

TEST_F(SkyPlot, LabelsCarryTheSystemLetter) {
  const struct {
    int system;
    const wchar_t* label;
    COLORREF colour;
    QRgb ink;
  } cases[] = {
      {2, L"R65", RGB(0, 0, 0), 0x000000},    // GLONASS
      {1, L"D65", RGB(0, 0, 255), 0x0000FF},  // the system-1 kind, in blue
      {0, L"65", RGB(0, 0, 0), 0x000000},     // GPS: the number alone
      {3, L"65", RGB(0, 0, 0), 0x000000},     // others too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    CSatCtrl plot;
    plot.resize(221, 145);
    // Away from the ring and the direction marks.
    ASSERT_TRUE(plot.SetSatellite(0, 65, 20, 45, 40, c.system));
    plot.SetSatelliteCount(1);
    const QImage image = plot.Snapshot();
    const POINT at = plot.SatellitePoint(0);
    const RECT box{at.x - 16, at.y - 8, at.x + 16, at.y + 8};
    const auto drawn = InkOf(image, box, c.ink);
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, InkOf(LabelAlone(image.size(), box, c.label, c.colour), box, c.ink));
    if (c.system == 2) SaveUiPicture(image, "sky-plot-label-240x320");
  }
}

TEST_F(SkyPlot, PlacesBySkyPositionAndDrawsOnlyTheCount) {
  CSatCtrl plot;
  // Centre (110, 72); the marks' rim 72 - 8, the horizon a mark's half and
  // a symbol's half inside it: 64 - 16 - 1.
  plot.resize(221, 145);
  const struct {
    int elevation, azimuth;
    POINT at;
  } cases[] = {
      {90, 0, {110, 72}},    // the zenith at the centre
      {0, 90, {157, 72}},    // the horizon in the east
      {0, 180, {110, 119}},  // south is down
      {60, 270, {86, 72}},   // on the ring, west
  };
  for (int i = 0; i < 4; ++i) {
    plot.SetSatellite(i, i + 1, cases[i].elevation, cases[i].azimuth, 30, 0);
  }
  plot.SetSatelliteCount(4);
  plot.Snapshot();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(plot.SatellitePoint(i).x, cases[i].at.x) << i;
    EXPECT_EQ(plot.SatellitePoint(i).y, cases[i].at.y) << i;
  }
  // A satellite past the count leaves its place as the ground shows it.
  plot.SetSatelliteCount(3);
  const QImage three = plot.Snapshot();
  plot.SetSatelliteCount(2);
  const QImage two = plot.Snapshot();
  const POINT south = plot.SatellitePoint(2);
  EXPECT_NE(Rgb(three, south.x + 5, south.y - 5), Rgb(two, south.x + 5, south.y - 5));
}

// On both screens (the sky page's plot sizes): a satellite on the horizon
// in each direction is drawn whole inside the plot, and the direction
// marks stay whole beside the satellites next to them.
TEST_F(SkyPlot, HorizonSatellitesAreWholeAndTheMarksStayOnTop) {
  constexpr QRgb kUsedFill = 0x5FCF6F;  // the used symbol's inside
  constexpr QRgb kMark = 0x1F5FBF;      // the direction marks' ground
  for (const bool hiRes : {false, true}) {
    SCOPED_TRACE(hiRes);
    SetAssumedScreenHiRes(hiRes);
    const int scale = hiRes ? 2 : 1;
    CSatCtrl plot;
    plot.resize(226 * scale, 145 * scale);
    const QImage marksAlone = plot.Snapshot();
    const int bearings[] = {0, 90, 180, 270};
    for (int i = 0; i < 4; ++i) {
      plot.SetSatellite(i, i + 1, 0, bearings[i], 40, 0);
      plot.SetSatelliteUsed(i, true);
    }
    plot.SetSatelliteCount(4);
    const QImage image = plot.Snapshot();
    SaveUiPicture(image, "sky-plot-horizon-" + QString(hiRes ? "480x640" : "240x320"));
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(bearings[i]);
      const POINT at = plot.SatellitePoint(i);
      const QRect square = plot.SymbolRect(i);
      EXPECT_TRUE(image.rect().contains(square));
      const RECT symbol{square.left(), square.top(), square.right() + 1, square.bottom() + 1};
      // The symbol shows on its outer half, towards the mark.
      const RECT outer = bearings[i] == 0     ? RECT{symbol.left, symbol.top, symbol.right, at.y}
                         : bearings[i] == 90  ? RECT{at.x, symbol.top, symbol.right, symbol.bottom}
                         : bearings[i] == 180 ? RECT{symbol.left, at.y, symbol.right, symbol.bottom}
                                              : RECT{symbol.left, symbol.top, at.x, symbol.bottom};
      EXPECT_FALSE(InkOf(image, outer, kUsedFill).empty());
    }
    // Every pixel of a mark's ground is as it is without satellites.
    const RECT whole{0, 0, image.width(), image.height()};
    const auto marks = InkOf(marksAlone, whole, kMark);
    EXPECT_FALSE(marks.empty());
    EXPECT_EQ(InkOf(image, whole, kMark), marks);
  }
  SetAssumedScreenHiRes(false);
}

// On both screens, at the sky page's plot size: the nine satellites of the
// sample walk and satellites low in each direction, next to the marks,
// each a symbol inside the plot that covers neither a mark nor another
// satellite.
TEST_F(SkyPlot, MarksAndSatellitesNeverCoverEachOther) {
  const struct {
    int prn, elevation, azimuth;
  } sky[] = {
      {2, 62, 45},   {5, 48, 140}, {9, 35, 300}, {12, 71, 210}, {15, 22, 95},
      {18, 15, 255}, {21, 40, 20}, {25, 9, 170}, {29, 55, 330},
  };
  const int lowBearings[] = {0, 90, 180, 270, 45, 135, 225, 315};
  for (const bool hiRes : {false, true}) {
    SCOPED_TRACE(hiRes);
    ScreenMode mode(hiRes);
    const int scale = hiRes ? 2 : 1;
    CSatCtrl plot;
    plot.resize(226 * scale, 145 * scale);
    int count = 0;
    for (const auto& s : sky) plot.SetSatellite(count++, s.prn, s.elevation, s.azimuth, 40, 0);
    for (const int bearing : lowBearings) plot.SetSatellite(count++, 30, 0, bearing, 40, 0);
    plot.SetSatelliteCount(count);
    const QImage image = plot.Snapshot();
    SaveUiPicture(image, "sky-plot-sample-" + QString(hiRes ? "480x640" : "240x320"));
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      const QRect symbol = plot.SymbolRect(i);
      EXPECT_TRUE(image.rect().contains(symbol));
      for (int mark = 0; mark < 4; ++mark)
        EXPECT_FALSE(symbol.intersects(plot.MarkRect(mark))) << "mark " << mark;
      // The sample's satellites apart from each other.
      for (int j = 0; j < i && i < int(std::size(sky)); ++j)
        EXPECT_FALSE(symbol.intersects(plot.SymbolRect(j))) << "satellite " << j;
    }
  }
}

TEST_F(SkyPlot, SettersRefuseSlotsPastTheEnd) {
  CSatCtrl plot;
  EXPECT_TRUE(plot.SetSatellite(49, 1, 2, 3, 4, 0));
  EXPECT_FALSE(plot.SetSatellite(50, 1, 2, 3, 4, 0));
  EXPECT_FALSE(plot.SetSatellite(-1, 1, 2, 3, 4, 0));
  EXPECT_TRUE(plot.SetSatelliteUsed(49, true));
  EXPECT_FALSE(plot.SetSatelliteUsed(50, true));
  plot.SetSatelliteCount(60);
  EXPECT_EQ(plot.GetSatelliteCount(), 50);
  plot.SetSatelliteCount(-3);
  EXPECT_EQ(plot.GetSatelliteCount(), 0);
}

class SignalBars : public LiveStateTest {
 protected:
  // 219 x 111: columns 16 wide from x 16, grid step 22, bars stand on y 95.
  void SetUp() override { bars.resize(219, 111); }
  CSatPillarCtrl bars;
};

TEST_F(SignalBars, KindsAndHeightsOfBars) {
  ASSERT_EQ(bars.GridStep(), 22);
  const struct {
    int snr;
    bool used;
    int top;  // -1: no bar
  } cases[] = {
      {60, true, 7},    // drawn as 50: full height, four steps
      {50, true, 7},    //
      {36, true, 51},   // two steps
      {10, true, 95},   // used, below the floor: no height
      {36, false, 51},  // unused above 22: an outline
      {60, false, 7},   //
      {23, false, 92},  //
      {22, false, -1},  // unused at 22 or less: nothing
      {5, false, -1},   //
  };
  for (int i = 0; i < int(std::size(cases)); ++i)
    ASSERT_TRUE(bars.SetSatellite(i, i + 1, 45, 90, cases[i].snr, cases[i].used));
  const QImage image = bars.Snapshot();
  SaveUiPicture(image, "signal-bars-240x320");
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    const RECT column = bars.ColumnRect(i);
    const int left = column.left + 3, right = column.right - 3 - 1, middle = left + 5;
    EXPECT_EQ(column.bottom, 95);
    if (c.used) {
      if (c.top < 95) {
        EXPECT_EQ(Rgb(image, middle, c.top), kUsedBar);
        EXPECT_EQ(Rgb(image, middle, 94), kUsedBar);
        EXPECT_EQ(Rgb(image, left, 94), kUsedBar);
        EXPECT_EQ(Rgb(image, right, 94), kUsedBar);
      }
      EXPECT_NE(Rgb(image, middle, c.top - 1), kUsedBar);
      EXPECT_NE(Rgb(image, left - 1, 94), kUsedBar);
    } else if (c.top >= 0) {
      EXPECT_EQ(Rgb(image, left, 94), kOutline);
      EXPECT_EQ(Rgb(image, right, 94), kOutline);
      EXPECT_EQ(Rgb(image, middle, 94), kOutline);
      EXPECT_EQ(Rgb(image, middle, c.top), kOutline);
      EXPECT_NE(Rgb(image, left, c.top - 1), kOutline);
      const int inside = (c.top + 94) / 2;
      EXPECT_NE(Rgb(image, middle, inside), kOutline);  // not filled
      EXPECT_NE(Rgb(image, middle, inside), kUsedBar);
    } else {
      for (int y : {80, 90, 94}) EXPECT_EQ(Rgb(image, left, y), kGround) << y;
    }
  }
}

TEST_F(SignalBars, GroundGradientAndGrid) {
  const QImage image = bars.Snapshot();
  EXPECT_EQ(Rgb(image, 100, 0), kGradientTop);
  EXPECT_EQ(Rgb(image, 100, 69), Rgb(image, 20, 69));
  EXPECT_NE(Rgb(image, 100, 69), kGradientTop);
  // Below the gradient's 70 rows, off the grid lines.
  EXPECT_EQ(Rgb(image, 200, 80), kGround);
  EXPECT_EQ(Rgb(image, 200, 70), kGround);
  // The grid lines at 22, 29, 36, 43 and 50 from the left margin on.
  for (int y : {95, 73, 51, 29, 7}) {
    EXPECT_EQ(Rgb(image, 16, y), kOutline) << y;
    EXPECT_EQ(Rgb(image, 218, y), kOutline) << y;
    EXPECT_NE(Rgb(image, 15, y), kOutline) << y;
  }
}

TEST_F(SignalBars, SettersRefuseSlotsPastTwelve) {
  EXPECT_TRUE(bars.SetSatellite(11, 1, 2, 3, 40, true));
  EXPECT_FALSE(bars.SetSatellite(12, 1, 2, 3, 40, true));
  EXPECT_FALSE(bars.SetSatellite(-1, 1, 2, 3, 40, true));
}

}  // namespace

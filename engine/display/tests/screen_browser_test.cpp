// The screen display's browser part: panning the picture with the stylus
// and moving and zooming the view. The view is 480 x 640 pixels at one
// pixel per map unit, map (0, 0) in the middle: device (x, y) is map
// (x - 240, 320 - y).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "debug_lines.h"
#include "screen_display_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct View {
  double x, y, scale;
};

class BrowserTest : public ScreenTest {
 protected:
  void SetUp() override { Attach(); }

  View Now() const {
    double centre[2] = {0, 0};
    m_screen.Trans()->GetCenter(centre);
    return {centre[0], centre[1], m_screen.Trans()->GetScale(nullptr)};
  }
  static void ExpectView(const View& actual, const View& expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_NEAR(actual.scale / expected.scale, 1.0, 1e-12);
  }
  // A mark in the base image, drawn as a layer draws: onto a copy of the
  // base image in the layer cache, then committed.
  void MarkBase(const RECT& box, COLORREF colour) {
    const int32_t layer = m_screen.display->GetCacheId();
    m_screen.caches->EraseCacheEnvelope(layer, nullptr);
    m_screen.caches->CopyBaseToCacheShifted(layer, 0, 0);
    m_screen.Mark(layer, box, colour);
    m_screen.caches->CommitCache(layer);
  }
};

TEST_F(BrowserTest, APanFrameShowsThePictureMovedOverTheBackColour) {
  DebugLines debug;
  MarkBase({200, 200, 210, 210}, RGB(200, 0, 0));
  m_screen.Mark(0, {300, 100, 310, 110}, RGB(0, 0, 255));  // the selection moves along
  ASSERT_EQ(m_screen.caches->SetCacheFixedSize(0, 1), 1);
  const View before = Now();

  const POINT down{100, 100}, to{130, 90};
  ASSERT_EQ(m_screen.browser->BeginPan(&down), 1);
  const int live = GdiLiveObjectCount();
  ASSERT_EQ(m_screen.browser->PanTo(&to), 1);
  EXPECT_EQ(GdiLiveObjectCount(), live);
  EXPECT_EQ(OfColour(m_window.image, 0xC80000), Box(230, 190, 240, 200));
  EXPECT_EQ(Shown(), Unite(Box(230, 190, 240, 200), Box(330, 90, 340, 100)));
  EXPECT_EQ(CountOf(m_window.image, PixelOf(kBack), {0, 0, 30, 640}), 30 * 640);
  EXPECT_EQ(CountOf(m_window.image, PixelOf(kBack), {0, 630, 480, 640}), 480 * 10);
  EXPECT_EQ(OfColour(m_window.image, 0x000000),
            Minus(Box(360, 600, 398, 606), Box(361, 601, 397, 605)));
  EXPECT_EQ(CountOf(m_window.image, kUnwritten), 0);
  ExpectView(Now(), before);  // the view moves only when the pan ends

  ASSERT_EQ(m_screen.browser->EndPan(), 1);
  ExpectView(Now(), {before.x - 30, before.y - 10, before.scale});  // west and south
  for (int32_t id : {0, 1, 2})
    EXPECT_EQ(Painted(m_screen.CachePicture(id), 0xFFFFFF), PixelSet{}) << id;
  EXPECT_EQ(debug.lines, (std::vector<std::wstring>{L"开始平移\n", L"结束平移\n"}));
  EXPECT_EQ(m_screen.browser->EndPan(), 0);
}

TEST_F(BrowserTest, APanWithoutAMoveKeepsTheViewAndStillClearsTheCaches) {
  m_screen.Mark(2, {10, 10, 20, 20}, RGB(0, 0, 255));
  const View before = Now();
  const POINT down{100, 100};
  ASSERT_EQ(m_screen.browser->BeginPan(&down), 1);
  ASSERT_EQ(m_screen.browser->EndPan(), 1);
  ExpectView(Now(), before);
  EXPECT_EQ(Painted(m_screen.CachePicture(2), 0xFFFFFF), PixelSet{});
  EXPECT_EQ(Painted(m_window.image, kUnwritten), PixelSet{});  // nothing presented
}

TEST_F(BrowserTest, WhatAPanRefuses) {
  const POINT down{100, 100}, again{0, 0}, to{130, 90};
  EXPECT_EQ(m_screen.browser->PanTo(&to), 0);
  EXPECT_EQ(m_screen.browser->EndPan(), 0);
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  EXPECT_EQ(m_screen.browser->BeginPan(&down), 0);
  m_screen.display->FinishDrawing();

  MarkBase({200, 200, 210, 210}, RGB(200, 0, 0));
  ASSERT_EQ(m_screen.browser->BeginPan(&down), 1);
  EXPECT_EQ(m_screen.browser->BeginPan(&again), 0);  // the first start point stays
  ASSERT_EQ(m_screen.browser->PanTo(&to), 1);
  EXPECT_EQ(OfColour(m_window.image, 0xC80000), Box(230, 190, 240, 200));
  const View before = Now();
  const double scale = 1000, xy[2] = {5, 5};
  const RECT rect{0, 0, 100, 100};
  const Gis_EnvelopeRect envelope{0, 10, 10, 0};
  EXPECT_EQ(m_screen.browser->SetScale(&scale), 0);
  EXPECT_EQ(m_screen.browser->CenterAt(xy), 0);
  EXPECT_EQ(m_screen.browser->CenterAtDevicePoint(&again), 0);
  EXPECT_EQ(m_screen.browser->ZoomInRect(&rect), 0);
  EXPECT_EQ(m_screen.browser->ZoomOutRect(&rect), 0);
  EXPECT_EQ(m_screen.browser->ZoomInToEnvelope(&envelope), 0);
  EXPECT_EQ(m_screen.browser->ZoomOutToEnvelope(&envelope), 0);
  ExpectView(Now(), before);
  ASSERT_EQ(m_screen.browser->EndPan(), 1);
  ExpectView(Now(), {before.x - 30, before.y - 10, before.scale});
}

TEST_F(BrowserTest, ViewOperationsMoveAndScaleTheView) {
  const View start = Now();
  const POINT corner{0, 0};
  ASSERT_EQ(m_screen.browser->CenterAtDevicePoint(&corner), 1);
  ExpectView(Now(), {-240, 320, start.scale});
  const double xy[2] = {12.5, -3};
  ASSERT_EQ(m_screen.browser->CenterAt(xy), 1);
  ExpectView(Now(), {12.5, -3, start.scale});
  const double scale = 5000;
  ASSERT_EQ(m_screen.browser->SetScale(&scale), 1);
  ExpectView(Now(), {12.5, -3, 5000});

  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  const double other = 9000;
  EXPECT_EQ(m_screen.browser->SetScale(&other), 0);
  EXPECT_EQ(m_screen.browser->CenterAt(xy), 0);
  m_screen.display->FinishDrawing();
  ExpectView(Now(), {12.5, -3, 5000});
}

// A rectangle more than 5 pixels each way is zoomed to; a thinner one is
// a tap around its middle that halves (in) or doubles (out) the scale.
TEST_F(BrowserTest, ZoomRectanglesAndTaps) {
  const double s = Now().scale;
  struct Case {
    const char* name;
    bool in;
    RECT rect;
    View expected;
  } cases[] = {
      {"tap 5 wide", true, {100, 100, 105, 300}, {-137.5, 120, s * 0.5}},
      {"tap 5 high", true, {100, 100, 300, 105}, {-40, 217.5, s * 0.5}},
      {"6 x 6", true, {100, 100, 106, 106}, {-137, 217, s / 80}},
      {"6 x 6 upside down", true, {106, 106, 100, 100}, {-137, 217, s / 80}},
      {"tap out", false, {10, 10, 10, 10}, {-230, 310, s * 2}},
      {"out of a quarter", false, {0, 0, 240, 320}, {-120, 160, s * 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double centre[2] = {0, 0};
    m_screen.Trans()->SetCenter(centre);
    m_screen.Trans()->SetScale(&s);
    ASSERT_EQ(c.in ? m_screen.browser->ZoomInRect(&c.rect) : m_screen.browser->ZoomOutRect(&c.rect),
              1);
    ExpectView(Now(), c.expected);
  }
}

// An envelope twice the view's width and as high as the view fits it at
// half the factor: zooming in to it doubles the scale denominator.
TEST_F(BrowserTest, ZoomToEnvelopes) {
  const double s = Now().scale;
  const Gis_EnvelopeRect wide{-480, 320, 480, -320};
  ASSERT_EQ(m_screen.browser->ZoomInToEnvelope(&wide), 1);
  ExpectView(Now(), {0, 0, s * 2});
  // The view (960 x 1280 map units now) fits into this 4 times across:
  // zooming out shrinks the view into its place.
  const Gis_EnvelopeRect quarter{0, 160, 240, 0};
  ASSERT_EQ(m_screen.browser->ZoomOutToEnvelope(&quarter), 1);
  ExpectView(Now(), {120, 80, s * 2 * 4});
}

// Envelopes that give no zoom factor, and numbers that are not finite,
// are refused with the view unchanged; so is an empty transformation.
TEST_F(BrowserTest, ViewOperationsRefuseWhatNoViewCanHold) {
  const Gis_EnvelopeRect envelopes[] = {
      {5, 10, 5, 0},     {0, 5, 10, 5},     {kNaN, 10, 10, 0},     {0, 10, kInf, 0},
      {0, -kInf, 10, 0}, {0, 10, 10, kNaN}, {-1e308, 1, 1e308, 0},
  };
  Gis_ObjPtr<ITF_DisplayTrans> trans = m_screen.Trans();
  const View before = Now();
  for (const Gis_EnvelopeRect& e : envelopes) {
    SCOPED_TRACE(std::to_string(e.left) + " " + std::to_string(e.top) + " " +
                 std::to_string(e.right) + " " + std::to_string(e.bottom));
    EXPECT_EQ(m_screen.browser->ZoomInToEnvelope(&e), 0);
    EXPECT_EQ(m_screen.browser->ZoomOutToEnvelope(&e), 0);
  }
  EXPECT_EQ(m_screen.browser->ZoomInToEnvelope(nullptr), 0);
  EXPECT_EQ(m_screen.browser->ZoomInRect(nullptr), 0);
  for (double bad : {kNaN, kInf}) {
    const double xy[2] = {bad, 0};
    EXPECT_EQ(m_screen.browser->SetScale(&bad), 0);
    EXPECT_EQ(m_screen.browser->CenterAt(xy), 0);
  }
  EXPECT_EQ(m_screen.display->SetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans>()), 0);
  EXPECT_EQ(m_screen.display->SetDisplayTransPtr(nullptr), 0);
  EXPECT_EQ(m_screen.Trans().get(), trans.get());
  ExpectView(Now(), before);
}

}  // namespace

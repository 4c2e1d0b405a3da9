#pragma once
// What the screen display tests share: a display made by class name, as
// the map makes it, seen through its three interfaces; the 480 x 640
// window surface at 96 dpi it attaches to (a colour nothing draws, so that a pixel never
// written shows); marks drawn with plain drawing calls on a cache's
// context, and the pictures of caches and the window.

#include <gtest/gtest.h>

#include "core_test_util.h"
#include "drawing_fixture.h"
#include "itf_display.h"
#include "pixels.h"
#include "symbol_test_util.h"

namespace korvath_map::test {

constexpr int kWindowWidth = 480, kWindowHeight = 640;
constexpr COLORREF kBack = 0xFCEEE6;     // a new display's back colour
constexpr COLORREF kBar = 0xFEC121;      // the scale bar's colour
constexpr QRgb kRed = 0xFF0000;          // the scale label's colour, as a pixel
constexpr QRgb kUnwritten = 0xFF102030;  // the window before anything reaches it

struct Screen {
  Gis_ObjPtr<ITF_Display> display = Make<ITF_Display>(L"Gis_ScreenDisplay", L"ITF_Display");
  Gis_ObjPtr<ITF_DisplayCache> caches;
  Gis_ObjPtr<ITF_ScreenBrowser> browser;

  Screen() {
    caches.QueryFrom(display.get(), L"ITF_DisplayCache");
    browser.QueryFrom(display.get(), L"ITF_ScreenBrowser");
  }
  Gis_ObjPtr<ITF_DisplayTrans> Trans() const {
    Gis_ObjPtr<ITF_DisplayTrans> trans;
    display->GetDisplayTrans(&trans);
    return trans;
  }
  HDC CacheDC(int32_t id) const {
    HDC dc = nullptr;
    caches->GetCacheDC(id, &dc);
    return dc;
  }
  // Fills `box` on the cache's context, as the program draws its marks.
  void Mark(int32_t id, const RECT& box, COLORREF colour) const {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(CacheDC(id), &box, brush);
    DeleteObject(brush);
  }
  // The first width x height pixels of a context, copied out.
  static QImage Picture(HDC dc, int width = kWindowWidth, int height = kWindowHeight) {
    Canvas copy(width, height, kUnwritten);
    BitBlt(copy.dc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    return copy.image.copy();
  }
  QImage CachePicture(int32_t id) const { return Picture(CacheDC(id)); }
};

class ScreenTest : public ::testing::Test {
 protected:
  // Attached to the window, the frame the window's size.
  void Attach() {
    ASSERT_EQ(m_screen.display->SetDC(m_window.dc), 1);
    RECT frame{0, 0, m_window.image.width(), m_window.image.height()};
    ASSERT_EQ(m_screen.display->SetDeviceFrame(&frame), 1);
  }
  // The window's pixels that differ from the back colour, left of and
  // above the scale bar's corner (x from 330, y from 560).
  PixelSet Shown() const {
    return Minus(Painted(m_window.image, PixelOf(kBack)),
                 Box(330, 560, m_window.image.width(), m_window.image.height()));
  }

  Canvas m_window{kWindowWidth, kWindowHeight, kUnwritten};
  Screen m_screen;
};

// How many pixels of `box` (the whole image without one) are of `colour`:
// for large areas, where a pixel set would be slow to build.
inline int CountOf(const QImage& image, QRgb colour, RECT box = {0, 0, -1, -1}) {
  if (box.right < 0) box = RECT{0, 0, image.width(), image.height()};
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
  return count;
}

inline PixelSet Moved(const PixelSet& pixels, int dx, int dy) {
  PixelSet out;
  for (const auto& [x, y] : pixels) out.insert({x + dx, y + dy});
  return out;
}

}  // namespace korvath_map::test

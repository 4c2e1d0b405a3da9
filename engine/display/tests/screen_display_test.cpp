// The screen display: its interfaces, attaching to the window, the
// presented picture (base image, overlays, scale bar) and the caches.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "display/gis_simple_point_symbol.h"
#include "display/scale_bar.h"
#include "geometry/geometry_stream.h"
#include "geometry/gis_point.h"
#include "itf_point_symbols.h"
#include "screen_display_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Drives a screen display through its three interfaces and checks its answers, the exact pixels it
// produces and the number of live GDI objects. A Screen alone has no window; ScreenTest adds one,
// and Attach connects the display to it. Marks and symbols go into caches, committing a cache lays
// it on the base image, and Refresh puts the base image, the overlay caches and the scale bar into
// the window. Colours given to the display are COLORREFs with red in the low byte, while image
// pixels have red in the high byte, so 0xFF0000 set as a colour is read back as 0x0000FF.
void* Ask(ITF_Obj* obj, const wchar_t* name) {
  void* out = nullptr;
  obj->QueryInterface(name, &out);
  if (out) obj->Release();  // the test only compares addresses
  return out;
}

TEST(ScreenDisplay, AnswersItsThreePartsAndNothingElse) {
  Screen s;
  ITF_Obj* display = s.display.get();
  ITF_Obj* caches = s.caches.get();
  ITF_Obj* browser = s.browser.get();
  ASSERT_NE(caches, nullptr);
  ASSERT_NE(browser, nullptr);
  struct Case {
    const wchar_t* name;
    void* part;
  } cases[] = {
      {L"ITF_Obj", display},           {L"ITF_Persist", display},
      {L"Gis_Persist", display},       {L"ITF_Display", display},
      {L"Gis_Display", display},       {L"ITF_DisplayCache", caches},
      {L"Gis_DisplayCache", caches},   {L"ITF_ScreenBrowser", browser},
      {L"Gis_ScreenBrowser", browser}, {L"Gis_ScreenDisplay", nullptr},
      {L"Gis_MiniDisplay", nullptr},   {L"ITF_Symbol", nullptr},
  };
  // Each name is asked through all three parts, and the address must be the same whichever part is
  // asked. The display's own class name is not an interface and gives null, like the names of
  // foreign classes.
  for (const Case& c : cases)
    for (ITF_Obj* through : {display, caches, browser})
      EXPECT_EQ(Ask(through, c.name), c.part) << Narrow(c.name);
  // The three are the pointers Screen holds. Ask gives back each reference it gets, so a higher
  // count would mean that QueryInterface took too many.
  EXPECT_EQ(display->GetRefCount(), 3u);  // one count for the three parts
  EXPECT_STREQ(browser->GetClassName(), L"Gis_ScreenDisplay");
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(caches->Clone(&copy), 0);
}

TEST(ScreenDisplay, ANewDisplayHasThreeCachesAndNoWindow) {
  Screen s;
  EXPECT_EQ(s.display->GetOverlayCacheId(), 0);
  EXPECT_EQ(s.display->GetTopOverlayCacheId(), 1);
  EXPECT_EQ(s.display->GetCacheId(), 2);
  EXPECT_EQ(s.caches->GetCacheCount(), 3);
  EXPECT_EQ(s.display->GetBackColor(), kBack);
  EXPECT_EQ(s.display->IsDrawing(), 0);
  HDC dc = nullptr;
  RECT frame{0, 0, 10, 10};
  EXPECT_EQ(s.display->GetDC(&dc), 0);
  EXPECT_EQ(s.display->GetDeviceFrame(&frame), 0);
  // A frame is refused until SetDC has given a window, so attaching has to go in that order.
  EXPECT_EQ(s.display->SetDeviceFrame(&frame), 0);
  // The answer says only that the cache exists; a caller has to look at the context itself.
  EXPECT_EQ(s.caches->GetCacheDC(2, &dc), 1);
  EXPECT_EQ(dc, nullptr);              // no context before the window
  EXPECT_EQ(s.display->Refresh(), 1);  // reaches no window
  EXPECT_EQ(s.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), 3);
}

TEST(ScreenDisplay, CacheIdsAreNeverReused) {
  Screen s;
  ASSERT_EQ(s.caches->RemoveCache(1), 1);
  EXPECT_EQ(s.caches->RemoveCache(1), 0);
  int32_t id = -1;
  // The index is a place in the list, not an id: with cache 1 gone, place 1 holds cache 2.
  ASSERT_EQ(s.caches->GetCacheIdAt(1, &id), 1);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(s.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), 3);
  EXPECT_EQ(s.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), 4);
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < s.caches->GetCacheCount(); ++i)
    if (s.caches->GetCacheIdAt(i, &id)) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2, 3, 4}));
  EXPECT_EQ(s.caches->GetCacheIdAt(-1, &id), 0);
  // Four caches are left, so 4 is the first place beyond the end.
  EXPECT_EQ(s.caches->GetCacheIdAt(4, &id), 0);
  s.caches->RemoveAllCaches();
  EXPECT_EQ(s.caches->GetCacheCount(), 0);
  // Removing every cache does not start the count again: 4 was the last id given, so 5 follows.
  EXPECT_EQ(s.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), 5);
  EXPECT_EQ(s.display->GetOverlayCacheId(), 0);  // the ids are kept, their caches gone
}

TEST_F(ScreenTest, DrawingRefusesWhatWouldChangeTheSurface) {
  Attach();
  Canvas other(10, 10);
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  EXPECT_EQ(m_screen.display->StartDrawing(), 0);
  // -1, not 0: 0 is the overlay cache's id.
  EXPECT_EQ(m_screen.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), -1);
  const RECT frame{0, 0, 10, 10};
  EXPECT_EQ(m_screen.caches->CreateCacheInFrame(&frame, 0xFFFFFF, 255, 0, SRCAND), -1);
  EXPECT_EQ(m_screen.caches->GetCacheCount(), 3);
  EXPECT_EQ(m_screen.caches->RemoveCache(2), 0);
  // RemoveAllCaches gives no answer to check, so the count below shows that it did nothing.
  m_screen.caches->RemoveAllCaches();
  EXPECT_EQ(m_screen.caches->GetCacheCount(), 3);
  EXPECT_EQ(m_screen.display->SetDC(other.dc), 0);
  COLORREF colour = 0;
  EXPECT_EQ(m_screen.caches->SetCacheBackColor(2, 0x00FF00), 0);
  // Even reading a cache's back colour is refused while drawing; it is read again after
  // FinishDrawing.
  EXPECT_EQ(m_screen.caches->GetCacheBackColor(2, &colour), 0);
  EXPECT_EQ(m_screen.display->SetBackColor(0x00FF00), 0);
  ASSERT_EQ(m_screen.display->FinishDrawing(), 1);
  // Drawing does not nest: one FinishDrawing ends it and the second finds nothing to end.
  EXPECT_EQ(m_screen.display->FinishDrawing(), 0);

  HDC window = nullptr;
  EXPECT_EQ(m_screen.display->GetDC(&window), 1);
  EXPECT_EQ(window, m_window.dc);  // the old contexts stayed
  EXPECT_EQ(m_screen.caches->GetCacheBackColor(2, &colour), 1);
  EXPECT_EQ(colour, 0xFFFFFFu);
  EXPECT_EQ(m_screen.display->GetBackColor(), kBack);
  // The two refused creations used up no id.
  EXPECT_EQ(m_screen.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), 3);
}

// An empty display shows its back colour and the scale bar: a 38 x 6 bar
// (one centimetre at 96 dpi) at (360, 600) on a 480-pixel-wide frame,
// outlined by the context's black pen, the label in red above it edged in
// white, the units' letter ("d": degrees) to its left.
TEST_F(ScreenTest, AnEmptyPictureIsTheBackColourAndTheScaleBar) {
  Attach();
  // Taken after attaching, so that the display's bitmaps are already counted and only what Refresh
  // makes and fails to free would show.
  const int live = GdiLiveObjectCount();
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  EXPECT_EQ(GdiLiveObjectCount(), live);

  // Box leaves out its right and bottom edges. The bar covers x 360 to 397 and y 600 to 605, its
  // inside 36 x 4 pixels, which leaves 228 - 144 = 84 pixels of outline.
  const PixelSet inside = Box(361, 601, 397, 605);
  const PixelSet outline = Minus(Box(360, 600, 398, 606), inside);
  EXPECT_EQ(OfColour(m_window.image, 0x000000), outline);
  // The letter has the bar's colour, so whatever of that colour lies outside the bar belongs to
  // the letter. The next check then asks that the inside is filled without a hole.
  const PixelSet letter = Minus(OfColour(m_window.image, PixelOf(kBar)), inside);
  EXPECT_EQ(Minus(OfColour(m_window.image, PixelOf(kBar)), letter), inside);

  const std::wstring label = ScaleBarLabel(m_screen.Trans()->GetScale(nullptr));
  EXPECT_EQ(label, L"4207公里");
  SIZE labelCell{}, letterCell{};
  // The glyphs depend on the font, so the test measures the text's cell and asks only that the
  // coloured pixels lie in it.
  GetTextExtentPoint32(m_window.dc, label.c_str(), int(label.size()), &labelCell);
  GetTextExtentPoint32(m_window.dc, L"d", 1, &letterCell);
  const PixelSet red = OfColour(m_window.image, kRed);
  EXPECT_FALSE(red.empty());
  EXPECT_TRUE(Minus(red, Box(360, 570, 360 + labelCell.cx, 570 + labelCell.cy)).empty());
  EXPECT_FALSE(letter.empty());
  EXPECT_TRUE(Minus(letter, Box(338, 588, 338 + letterCell.cx, 588 + letterCell.cy)).empty());

  // The white edge may reach one pixel beyond the label's cell on each side, hence the box from
  // (359, 569).
  const PixelSet edge = OfColour(m_window.image, 0xFFFFFF);
  EXPECT_TRUE(Minus(edge, Box(359, 569, 361 + labelCell.cx, 571 + labelCell.cy)).empty());
  // Together the parts account for every pixel that differs from the back colour, so nothing else
  // was painted.
  EXPECT_EQ(Painted(m_window.image, PixelOf(kBack)),
            Unite(Unite(outline, inside), Unite(Unite(red, edge), letter)));
}

// The overlay caches are laid over the base image with their white left
// out, the top overlay last; the layer cache reaches the picture only when
// committed.
TEST_F(ScreenTest, OverlaysShowOverTheBaseImageWithoutTheirWhite) {
  Attach();
  m_screen.Mark(0, {10, 10, 30, 30}, RGB(0, 0, 255));
  m_screen.Mark(1, {20, 20, 40, 40}, RGB(0, 200, 0));
  m_screen.Mark(2, {100, 100, 110, 110}, RGB(200, 0, 0));
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  // The squares overlap from (20, 20) to (30, 30). The top overlay wins there, which leaves 400 -
  // 100 = 300 blue pixels.
  const PixelSet blue = Minus(Box(10, 10, 30, 30), Box(20, 20, 40, 40));
  EXPECT_EQ(OfColour(m_window.image, 0x0000FF), blue);
  EXPECT_EQ(OfColour(m_window.image, 0x00C800), Box(20, 20, 40, 40));
  // The mark in cache 2 is missing here because that cache has not been committed.
  EXPECT_EQ(Shown(), Unite(blue, Box(20, 20, 40, 40)));

  // How a layer draws: from a copy of the base image, then committed.
  const int32_t layer = m_screen.display->GetCacheId();
  // Clears the mark made above, so that the red square seen later can only come from the steps
  // below.
  ASSERT_EQ(m_screen.caches->EraseCacheEnvelope(layer, nullptr), 1);
  // Committing lays the whole cache on the base image, so the cache first takes the base's own
  // pixels to put back around the new mark.
  ASSERT_EQ(m_screen.caches->CopyBaseToCacheShifted(layer, 0, 0), 1);
  m_screen.Mark(layer, {100, 100, 110, 110}, RGB(200, 0, 0));
  ASSERT_EQ(m_screen.caches->CommitCache(layer), 1);
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  EXPECT_EQ(OfColour(m_window.image, 0xC80000), Box(100, 100, 110, 110));
  EXPECT_EQ(Shown(), Unite(Unite(blue, Box(20, 20, 40, 40)), Box(100, 100, 110, 110)));
}

TEST_F(ScreenTest, RemovedOverlaysLeaveTheBaseImageAndTheBar) {
  Attach();
  m_screen.Mark(0, {10, 10, 30, 30}, RGB(0, 0, 255));
  m_screen.caches->RemoveAllCaches();
  // Refresh still answers 1, although the overlay ids it would show no longer name any cache.
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(OfColour(m_window.image, kRed).empty());
}

// The whole cache moved left by dx and up by dy; what it does not cover
// stays as it was.
TEST_F(ScreenTest, ACacheDrawnAtAnOffsetIsShownMoved) {
  Attach();
  const int32_t layer = m_screen.display->GetCacheId();
  m_screen.Mark(layer, {100, 100, 110, 120}, RGB(200, 0, 0));
  struct Case {
    int dx, dy;
  } cases[] = {{10, 0}, {0, 10}, {-10, 5}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    // A new canvas for each case, as the pixels the cache does not cover are checked too.
    Canvas dest(kWindowWidth, kWindowHeight, kUnwritten);
    ASSERT_EQ(m_screen.caches->DrawCacheAt(dest.dc, layer, c.dx, c.dy), 1);
    // Positive offsets move the picture left and up: dx 10 brings the mark from x 100 to 90, and
    // (-10, 5) brings it to (110, 95).
    EXPECT_EQ(OfColour(dest.image, 0xC80000), Moved(Box(100, 100, 110, 120), -c.dx, -c.dy));
    // The part of the canvas the moved cache reaches. For (-10, 5) it runs from (10, 0) to (480,
    // 635), so 307200 - 470 * 635 = 8750 pixels stay unwritten.
    const RECT covered{std::max(0, -c.dx), std::max(0, -c.dy),
                       std::min(kWindowWidth, kWindowWidth - c.dx),
                       std::min(kWindowHeight, kWindowHeight - c.dy)};
    EXPECT_EQ(CountOf(dest.image, kUnwritten, covered), 0);
    EXPECT_EQ(CountOf(dest.image, kUnwritten),
              kWindowWidth * kWindowHeight -
                  (covered.right - covered.left) * (covered.bottom - covered.top));
  }
  // Offsets beyond any bitmap show nothing and do not overflow.
  Canvas dest(kWindowWidth, kWindowHeight, kUnwritten);
  // INT32_MIN has no positive counterpart in 32 bits, so negating it or subtracting it from a
  // width would overflow.
  for (int32_t d : {INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(m_screen.caches->DrawCacheAt(dest.dc, layer, d, 0), 1);
    EXPECT_EQ(m_screen.caches->DrawCacheAt(dest.dc, layer, 0, d), 1);
    EXPECT_EQ(m_screen.caches->CopyBaseToCacheShifted(layer, d, d), 1);
  }
  EXPECT_TRUE(Painted(dest.image, kUnwritten).empty());
}

TEST_F(ScreenTest, ARectangleOfACacheGoesToTheSamePlace) {
  Attach();
  const int32_t layer = m_screen.display->GetCacheId();
  m_screen.Mark(layer, {100, 100, 140, 140}, RGB(200, 0, 0));
  Canvas dest(kWindowWidth, kWindowHeight, kUnwritten);
  const RECT part{120, 90, 160, 130};
  ASSERT_EQ(m_screen.caches->DrawCacheRect(dest.dc, layer, &part), 1);
  // The mark ends at x 140 and starts at y 100, so only its overlap with the rectangle arrives, in
  // the same place.
  EXPECT_EQ(OfColour(dest.image, 0xC80000), Box(120, 100, 140, 130));
  // The whole rectangle is written, with the cache's white around the mark.
  EXPECT_EQ(Painted(dest.image, kUnwritten), Box(120, 90, 160, 130));
}

// A second frame replaces the bitmaps of the first: none of them is left
// allocated. A fixed-size cache keeps its bitmap and content; the others
// come back cleared to their back colour.
TEST_F(ScreenTest, ANewFrameRemakesTheBitmapsButTheFixedOnes) {
  Attach();
  const int live = GdiLiveObjectCount();
  m_screen.Mark(1, {10, 10, 20, 20}, RGB(0, 0, 255));
  m_screen.Mark(2, {10, 10, 20, 20}, RGB(0, 0, 255));
  // Cache 2 already has its bitmap of the first frame, and fixing the size makes it keep that one.
  // Cache 1 has the same mark and is not fixed, for comparison.
  ASSERT_EQ(m_screen.caches->SetCacheFixedSize(2, 1), 1);
  uint8_t fixed = 0;
  ASSERT_EQ(m_screen.caches->GetCacheFixedSize(2, &fixed), 1);
  EXPECT_EQ(fixed, 1);

  const RECT smaller{0, 0, 240, 320};
  ASSERT_EQ(m_screen.display->SetDeviceFrame(&smaller), 1);
  // One new bitmap for each one freed: the count would rise if a bitmap of the first frame were
  // left.
  EXPECT_EQ(GdiLiveObjectCount(), live);
  BITMAP bitmap{};
  // The bitmap selected into the cache's context is the cache's own, so its size is the cache's
  // size.
  GetObject(GetCurrentObject(m_screen.CacheDC(1), OBJ_BITMAP), sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, 240);
  EXPECT_EQ(bitmap.bmHeight, 320);
  GetObject(GetCurrentObject(m_screen.CacheDC(2), OBJ_BITMAP), sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, kWindowWidth);

  EXPECT_EQ(Painted(Screen::Picture(m_screen.CacheDC(1), 240, 320), 0xFFFFFF), PixelSet{});
  // CachePicture reads the full window size, which the fixed cache still has.
  EXPECT_EQ(OfColour(m_screen.CachePicture(2), 0x0000FF), Box(10, 10, 20, 20));

  RECT frame{};
  ASSERT_EQ(m_screen.display->GetDeviceFrame(&frame), 1);
  EXPECT_EQ(frame.right, 240);
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  // The bar of a 240-pixel-wide frame: 60 and 20 pixels from the corner.
  EXPECT_EQ(m_window.At(180, 300), 0x000000u);
  // The first pixel past the smaller frame's right and bottom edges. No Refresh ran with the
  // larger frame, so nothing has written it; the mask drops the alpha byte.
  EXPECT_EQ(m_window.At(240, 320), kUnwritten & 0xFFFFFF);  // beyond the frame
}

TEST_F(ScreenTest, DetachingAndDestroyingFreeEveryBitmap) {
  const int live = GdiLiveObjectCount();
  {
    // The inner block destroys the display before the last count is taken.
    Screen s;
    Canvas other(100, 100);
    // The context comes first and the frame second; the bitmaps counted below exist only after
    // both.
    ASSERT_EQ(s.display->SetDC(m_window.dc), 1);
    RECT frame{0, 0, kWindowWidth, kWindowHeight};
    ASSERT_EQ(s.display->SetDeviceFrame(&frame), 1);
    const int attached = GdiLiveObjectCount();
    EXPECT_EQ(attached - live, 6);             // base, composition, pan and three caches
    // Another context frees all six bitmaps at once, and they are made again only when
    // SetDeviceFrame follows.
    ASSERT_EQ(s.display->SetDC(other.dc), 1);  // caches wait for the next frame
    EXPECT_EQ(GdiLiveObjectCount(), live);
    ASSERT_EQ(s.display->SetDeviceFrame(&frame), 1);
    EXPECT_EQ(GdiLiveObjectCount(), attached);
  }
  EXPECT_EQ(GdiLiveObjectCount(), live);
}

TEST_F(ScreenTest, CacheSizeBackColourAndOldBitmap) {
  Attach();
  // Made while attached, so the cache has a bitmap without waiting for a new frame.
  const int32_t id = m_screen.caches->CreateCache(0x00FF00, 7, 0, SRCCOPY);
  ASSERT_EQ(id, 3);
  ASSERT_EQ(m_screen.caches->SetCacheSize(id, 200, 100), 1);
  BITMAP bitmap{};
  HGDIOBJ current = GetCurrentObject(m_screen.CacheDC(id), OBJ_BITMAP);
  GetObject(current, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, 200);
  EXPECT_EQ(bitmap.bmHeight, 100);
  // The new bitmap is filled with the cache's back colour over its whole size.
  EXPECT_EQ(OfColour(Screen::Picture(m_screen.CacheDC(id), 200, 100), 0x00FF00),
            Box(0, 0, 200, 100));
  // A width or height of zero or less is refused.
  EXPECT_EQ(m_screen.caches->SetCacheSize(id, 0, 100), 0);
  EXPECT_EQ(m_screen.caches->SetCacheSize(id, 200, -1), 0);

  // The bitmap the context held before the cache's own was selected. GDI wants it selected back
  // before the cache's bitmap is deleted, so it has to be a different one.
  HBITMAP old = nullptr;
  ASSERT_EQ(m_screen.caches->GetCacheOldBitmap(id, &old), 1);
  EXPECT_NE(old, nullptr);
  EXPECT_NE(old, current);

  ASSERT_EQ(m_screen.caches->SetCacheBackColor(id, 0xFF0000), 1);
  COLORREF back = 0;
  ASSERT_EQ(m_screen.caches->GetCacheBackColor(id, &back), 1);
  EXPECT_EQ(back, 0xFF0000u);
  // The back colour remakes the bitmap at the frame's size: the cache was 200 x 100 and now all
  // 307200 pixels of the window's size have the colour.
  EXPECT_EQ(CountOf(m_screen.CachePicture(id), 0x0000FF), kWindowWidth * kWindowHeight);

  const RECT frame{0, 0, 50, 40};
  const int32_t framed = m_screen.caches->CreateCacheInFrame(&frame, 0x0000FF, 0, 0, SRCCOPY);
  // The id follows 3, and the bitmap takes its size from the given rectangle instead of the
  // display's frame.
  ASSERT_EQ(framed, 4);
  GetObject(GetCurrentObject(m_screen.CacheDC(framed), OBJ_BITMAP), sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, 50);
  EXPECT_EQ(bitmap.bmHeight, 40);
  const RECT flat{0, 0, 50, 0};
  // A frame without height, like no frame at all, gives -1, since 0 is a valid id.
  EXPECT_EQ(m_screen.caches->CreateCacheInFrame(&flat, 0, 0, 0, SRCCOPY), -1);
  EXPECT_EQ(m_screen.caches->CreateCacheInFrame(nullptr, 0, 0, 0, SRCCOPY), -1);
}

// Caches composite into each other and take parts of the base image and
// of the window.
TEST_F(ScreenTest, CachesCopyBetweenThemselvesTheBaseAndTheWindow) {
  Attach();
  const int32_t layer = m_screen.display->GetCacheId();
  const int32_t scratch = m_screen.caches->CreateCache(0xFFFFFF, 255, 0, SRCCOPY);
  m_screen.Mark(scratch, {50, 50, 60, 60}, RGB(0, 0, 255));
  // The source comes first, then the target. The offset works as in DrawCacheAt: dy 10 moves the
  // mark up from y 50 to 40.
  ASSERT_EQ(m_screen.caches->DrawCacheIntoCacheAt(scratch, layer, 0, 10), 1);
  EXPECT_EQ(OfColour(m_screen.CachePicture(layer), 0x0000FF), Box(50, 40, 60, 50));
  // A null envelope clears the whole cache, so that each check sees only the copy made after it.
  ASSERT_EQ(m_screen.caches->EraseCacheEnvelope(layer, nullptr), 1);
  const RECT part{55, 0, 100, 100};
  // The rectangle starts at x 55 and so cuts off the left half of the mark.
  ASSERT_EQ(m_screen.caches->DrawCacheRectIntoCache(scratch, layer, &part), 1);
  EXPECT_EQ(OfColour(m_screen.CachePicture(layer), 0x0000FF), Box(55, 50, 60, 60));

  // Shifted copies: the frame's left edge moved right by dx, top down by dy.
  ASSERT_EQ(m_screen.caches->CommitCache(scratch), 1);
  ASSERT_EQ(m_screen.caches->EraseCacheEnvelope(layer, nullptr), 1);
  // The first number moves the picture down and the second moves it right: the mark goes from (50,
  // 50) to (70, 55). Both the order and the direction differ from DrawCacheAt, where dx comes
  // first and positive offsets move left and up.
  ASSERT_EQ(m_screen.caches->CopyBaseToCacheShifted(layer, 5, 20), 1);
  EXPECT_EQ(OfColour(m_screen.CachePicture(layer), 0x0000FF), Box(70, 55, 80, 65));
  ASSERT_EQ(m_screen.caches->EraseCacheEnvelope(layer, nullptr), 1);
  const RECT baseRect{0, 0, 55, 55};
  ASSERT_EQ(m_screen.caches->CopyBaseRectToCache(layer, &baseRect), 1);
  // The rectangle ends at 55 both ways, so a quarter of the mark is copied, to the same place.
  EXPECT_EQ(OfColour(m_screen.CachePicture(layer), 0x0000FF), Box(50, 50, 55, 55));

  // The window has to show the base image before the cache can copy from it.
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  ASSERT_EQ(m_screen.caches->EraseCacheEnvelope(layer, nullptr), 1);
  // The numbers are in the same order as above: 0 down and -50 to the right, so the mark moves
  // from x 50 to 0.
  ASSERT_EQ(m_screen.caches->CopyScreenToCacheShifted(layer, 0, -50), 1);
  EXPECT_EQ(OfColour(m_screen.CachePicture(layer), 0x0000FF), Box(0, 50, 10, 60));
  ASSERT_EQ(m_screen.caches->DrawCacheToScreen(scratch), 1);
  // The cache covers the whole window, scale bar included, and all of it is white but the 10 x 10
  // mark.
  EXPECT_EQ(CountOf(m_window.image, 0xFFFFFF), kWindowWidth * kWindowHeight - 100);
}

// Erasing a map envelope clears its device rectangle; in every cache at
// once with EraseEnvelopeInAllCaches. One map unit is one pixel here, map
// (0, 0) in the middle of the frame.
TEST_F(ScreenTest, ErasingClearsTheEnvelopesRectangle) {
  Attach();
  // Every cache is filled with blue first, so that what an erase clears stands out in white.
  for (int32_t id : {0, 1, 2}) m_screen.Mark(id, {0, 0, 480, 640}, RGB(0, 0, 255));
  const double centre[2] = {0.0, 0.0};
  m_screen.Trans()->SetCenter(centre);
  // The order is left, top, right, bottom, with map y pointing up: x is 240 - 40 = 200 and 240 -
  // 20 = 220, y is 320 - 20 = 300 and 320 + 10 = 330.
  const Gis_EnvelopeRect envelope{-40, 20, -20, -10};  // device (200, 300) to (220, 330)
  ASSERT_EQ(m_screen.caches->EraseCacheEnvelope(0, &envelope), 1);
  EXPECT_EQ(OfColour(m_screen.CachePicture(0), 0xFFFFFF), Box(200, 300, 220, 330));
  m_screen.caches->EraseEnvelopeInAllCaches(&envelope);
  // Cache 0 was erased by itself above, so these two show that the call reaches the others.
  for (int32_t id : {1, 2})
    EXPECT_EQ(OfColour(m_screen.CachePicture(id), 0xFFFFFF), Box(200, 300, 220, 330));

  // The base image: painted at once by a new back colour, erased with it.
  Canvas base(kWindowWidth, kWindowHeight, kUnwritten);
  const RECT all{0, 0, kWindowWidth, kWindowHeight};
  ASSERT_EQ(m_screen.display->SetBackColor(0x00FF00), 1);
  EXPECT_EQ(m_screen.display->GetBackColor(), 0x00FF00u);
  // Covers the green base with the blue cache; otherwise the erased rectangle could not be told
  // from the rest.
  m_screen.caches->CommitCache(2);
  ASSERT_NE(m_screen.display->EraseEnvelope(&envelope), 0);
  ASSERT_EQ(m_screen.display->CopyTo(base.dc, &all, SRCCOPY), 1);
  EXPECT_EQ(OfColour(base.image, 0x00FF00), Box(200, 300, 220, 330));
  // A null envelope clears the whole base image to the back colour.
  ASSERT_NE(m_screen.display->EraseEnvelope(nullptr), 0);
  ASSERT_EQ(m_screen.display->CopyTo(base.dc, &all, SRCCOPY), 1);
  EXPECT_EQ(CountOf(base.image, 0x00FF00), kWindowWidth * kWindowHeight);
}

// Ids that name no cache: every operation answers 0 and nothing changes.
TEST_F(ScreenTest, UnknownCacheIdsAnswerZero) {
  Attach();
  ITF_DisplayCache* c = m_screen.caches.get();
  const RECT rect{0, 0, 10, 10};
  const double x = 0, y = 0;
  Gis_ObjPtr<ITF_Symbol> symbol(new Gis_SimplePointSymbol());
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{0, 0, 0}));
  auto stream = NewStream();
  GeometryToStream(point, stream);
  // Back to the start, so that a drawing call could read a whole record if it wrongly went ahead.
  stream->Seek(0, kSeekBegin);
  unsigned char record[28] = {1};
  // Drawing is on so that the geometry and text calls answer 0 because of the id and not because
  // the display is idle.
  m_screen.display->StartDrawing();
  // A negative id, the id the next cache would get, and one far beyond.
  for (int32_t id : {-1, 3, 99}) {
    SCOPED_TRACE(id);
    uint8_t flag = 0;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF colour = 0;
    ITF_Symbol* raw = nullptr;
    Gis_ObjPtr<ITF_Symbol> own;
    // Calls that copy between two caches are listed twice, with the unknown id once as the source
    // and once as the target. The index printed on a failure is the place in this list.
    const std::vector<std::function<int()>> operations = {
        [&] { return c->RemoveCache(id); },
        [&] { return c->SetCacheFixedSize(id, 1); },
        [&] { return c->GetCacheFixedSize(id, &flag); },
        [&] { return c->SetCacheSize(id, 10, 10); },
        [&] { return c->GetCacheDC(id, &dc); },
        [&] { return c->GetCacheOldBitmap(id, &bitmap); },
        [&] { return c->DrawCache(m_window.dc, id); },
        [&] { return c->DrawCacheAt(m_window.dc, id, 1, 1); },
        [&] { return c->DrawCacheRect(m_window.dc, id, &rect); },
        [&] { return c->CommitCache(id); },
        [&] { return c->CommitCacheAt(id, 1, 1); },
        [&] { return c->CommitCacheRect(id, &rect); },
        [&] { return c->SetCacheBackColor(id, 0); },
        [&] { return c->GetCacheBackColor(id, &colour); },
        [&] { return c->SetCacheSymbolPtr(id, symbol.get()); },
        [&] { return c->GetCacheSymbolPtr(id, 1, &raw); },
        [&] { return c->DrawGeometryInCachePtr(id, point.get()); },
        [&] { return int(c->DrawGeometryStreamInCachePtr(id, stream.get())); },
        [&] { return c->DrawGeometryBytesInCache(id, record); },
        [&] { return c->DrawTextInCachePtr(id, point.get(), L"a", nullptr); },
        [&] { return c->DrawTextAtInCache(id, &x, &y, L"a", nullptr); },
        [&] { return c->CopyBaseToCacheShifted(id, 0, 0); },
        [&] { return c->CopyBaseRectToCache(id, &rect); },
        [&] { return c->DrawCacheIntoCacheAt(id, 2, 0, 0); },
        [&] { return c->DrawCacheIntoCacheAt(2, id, 0, 0); },
        [&] { return c->DrawCacheRectIntoCache(id, 2, &rect); },
        [&] { return c->DrawCacheRectIntoCache(2, id, &rect); },
        [&] { return c->EraseCacheEnvelope(id, nullptr); },
        [&] { return c->DrawCacheToScreen(id); },
        [&] { return c->CopyScreenToCacheShifted(id, 0, 0); },
        [&] { return c->SetCacheSymbol(id, symbol); },
        [&] { return c->GetCacheSymbol(id, 1, &own); },
        [&] { return c->DrawGeometryInCache(id, point); },
        [&] { return int(c->DrawGeometryStreamInCache(id, stream)); },
        [&] { return c->DrawTextInCache(id, point, L"a", nullptr); },
    };
    for (size_t i = 0; i < operations.size(); ++i) EXPECT_EQ(operations[i](), 0) << i;
    // The calls that take a stream must not read the record's type before they find that the cache
    // is missing.
    EXPECT_EQ(stream->GetPosition(), 0u);
  }
  m_screen.display->FinishDrawing();
  EXPECT_EQ(c->GetCacheCount(), 3);
  EXPECT_EQ(Painted(m_window.image, kUnwritten), PixelSet{});
}

// Cache drawing uses the cache's own symbols on the cache's context, only
// while drawing; the symbol GetCacheSymbol gives is the cache's own.
TEST_F(ScreenTest, CachesDrawWithTheirOwnSymbols) {
  Attach();
  const int32_t layer = m_screen.display->GetCacheId();
  Gis_ObjPtr<Gis_SimplePointSymbol> made(new Gis_SimplePointSymbol());
  const double size = 4.0;  // 15 pixels
  made->SetSize(&size);
  made->SetColor(0x00FF00);
  ASSERT_EQ(m_screen.caches->SetCacheSymbolPtr(layer, made.get()), 1);
  // If the cache held this object itself, the first drawing below would come out red instead of
  // green.
  made->SetColor(0x0000FF);  // the cache holds a copy
  Gis_ObjPtr<ITF_Symbol> own, again;
  ASSERT_EQ(m_screen.caches->GetCacheSymbol(layer, kSymbolPoint, &own), 1);
  ASSERT_EQ(m_screen.caches->GetCacheSymbol(layer, kSymbolPoint, &again), 1);
  // Asking gives the cache's symbol without copying it, so both pointers are the same object.
  EXPECT_EQ(own.get(), again.get());
  EXPECT_NE(static_cast<void*>(own.get()), static_cast<void*>(made.get()));
  // The kinds end with kSymbolText; a kind beyond it is refused and leaves the caller's pointer
  // alone.
  EXPECT_EQ(m_screen.caches->GetCacheSymbol(layer, 5, &own), 0);
  EXPECT_EQ(own.get(), again.get());  // unchanged

  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{0, 0, 0}));  // device (240, 320)
  EXPECT_EQ(m_screen.caches->DrawGeometryInCache(layer, point), 0);      // idle
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  // Taken after StartDrawing, so the comparison covers only the pens and brushes of the drawing
  // itself.
  const int live = GdiLiveObjectCount();
  EXPECT_EQ(m_screen.caches->DrawGeometryInCache(layer, point), 1);
  EXPECT_EQ(GdiLiveObjectCount(), live);
  EXPECT_EQ(m_screen.CachePicture(layer).pixel(240, 320) & 0xFFFFFF, 0x00FF00u);
  // Goes through the pointer GetCacheSymbol gave, with no call to set the symbol again, and the
  // next drawing must still pick it up.
  own->SetColor(0xFF0000);  // the next drawing in this cache changes
  EXPECT_EQ(m_screen.caches->DrawGeometryInCachePtr(layer, point.get()), 1);
  EXPECT_EQ(m_screen.CachePicture(layer).pixel(240, 320) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(Painted(m_window.image, kUnwritten), PixelSet{});  // nothing reached the window

  // Set while drawing: bound at once to the cache's context.
  const int32_t top = m_screen.display->GetTopOverlayCacheId();
  made->SetColor(0x00FFFF);
  ASSERT_EQ(m_screen.caches->SetCacheSymbol(top, made.get()), 1);
  EXPECT_EQ(m_screen.caches->DrawGeometryInCache(top, point), 1);
  // 0x00FFFF is red and green as a COLORREF, which the image gives as yellow, 0xFFFF00.
  EXPECT_EQ(m_screen.CachePicture(top).pixel(240, 320) & 0xFFFFFF, 0xFFFF00u);
  m_screen.display->FinishDrawing();
}

// The selection's point symbol, the one of the overlay cache's symbols
// whose class is in this library's core.
TEST(ScreenDisplay, TheOverlayPointSymbolIsRedAndLarger) {
  Screen s;
  Gis_ObjPtr<ITF_Symbol> symbol;
  ASSERT_EQ(s.caches->GetCacheSymbol(s.display->GetOverlayCacheId(), kSymbolPoint, &symbol), 1);
  Gis_ObjPtr<ITF_SimplePointSymbol> point;
  // The size belongs to the simple point symbol's interface, so the symbol is asked for that one.
  ASSERT_TRUE(point.QueryFrom(symbol.get(), L"ITF_SimplePointSymbol"));
  COLORREF colour = 0;
  double size = 0;
  point->GetColor(&colour);
  point->GetSize(&size);
  EXPECT_EQ(colour, 255u);
  EXPECT_EQ(size, 2.8);
  EXPECT_EQ(point->GetId(), -1);
}

// The streamed record's type is read to pick the symbol and given back,
// so the symbol reads the whole record; a stream ending inside the type
// word is left where it was.
TEST_F(ScreenTest, StreamedRecordsAreReadWholeByTheSymbol) {
  Attach();
  const int32_t layer = m_screen.display->GetCacheId();
  Gis_ObjPtr<ITF_Symbol> dot(new Gis_SimplePointSymbol());
  // The same symbol goes to the cache and to the display, so both ways of drawing can be held to
  // the same results.
  ASSERT_EQ(m_screen.caches->SetCacheSymbol(layer, dot), 1);
  ASSERT_EQ(m_screen.display->SetSymbol(dot), 1);
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{0, 0, 0}));
  for (const bool inCache : {true, false}) {
    SCOPED_TRACE(inCache ? "cache" : "display");
    // Sends the same stream through the cache or the display, so that the checks are written once
    // for both.
    const auto draw = [&](Gis_ObjPtr<ITF_StreamX> s) {
      return inCache ? m_screen.caches->DrawGeometryStreamInCache(layer, s)
                     : m_screen.display->DrawGeometryStream(s);
    };
    auto stream = NewStream();
    GeometryToStream(point, stream);
    const uint32_t size = stream->GetSize();
    stream->Seek(0, kSeekBegin);
    // The answer is the number of bytes read, type word included. If the type were not given back,
    // the symbol would start past it and the record would not be read as a whole.
    EXPECT_EQ(draw(stream), size);
    EXPECT_EQ(stream->GetPosition(), size);
    // None, one and three bytes of the type word: each ends before the word is complete.
    for (const char* bytes : {"", "01", "010000"}) {
      // The extra byte in front makes the record start at 1, so putting the stream back to its
      // beginning instead of to where the record began would be noticed.
      auto cut = StreamOf(std::string("aa") + bytes);
      cut->Seek(1, kSeekBegin);
      EXPECT_EQ(draw(cut), 0u) << bytes;
      EXPECT_EQ(cut->GetPosition(), 1u);
    }
  }
  m_screen.display->FinishDrawing();
}

}  // namespace

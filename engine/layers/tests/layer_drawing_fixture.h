#pragma once
// What the layer drawing tests share: the screen display attached to the
// 480 x 640 window, its base image copied out, and a count of the caches
// it ever made.

#include "screen_display_fixture.h"

namespace korvath_map::test {

class LayerDrawingTest : public ScreenTest {
 protected:
  void SetUp() override { Attach(); }

  QImage Base() {
    Canvas base(kWindowWidth, kWindowHeight, kUnwritten);
    const RECT all{0, 0, kWindowWidth, kWindowHeight};
    m_screen.display->CopyTo(base.dc, &all, SRCCOPY);
    return base.image.copy();
  }
  QImage LayerCache() const { return m_screen.CachePicture(m_screen.display->GetCacheId()); }
  // The id the display gives its next cache: ids are never reused, so it
  // tells how many caches were made since the last call.
  int32_t NextCacheId() {
    const int32_t id = m_screen.caches->CreateCache(0xFFFFFF, 255, 0, SRCCOPY);
    m_screen.caches->RemoveCache(id);
    return id;
  }
};

}  // namespace korvath_map::test

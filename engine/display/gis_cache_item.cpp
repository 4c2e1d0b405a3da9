/*
 * Makes a cache's bitmap, already cleared to the back colour, and copies it unscaled onto another
 * context, where a transparent cache leaves out the pixels still in that colour.
 */
#include "display/gis_cache_item.h"

#include "display/envelope_fill.h"

namespace korvath_map {

bool Gis_CacheItem::Remake(int32_t width, int32_t height) {
  if (!m_surface.MakeBitmap(width, height)) return false;
  FillWithColour(Dc(), RECT{0, 0, width, height}, m_settings.back);
  return true;
}

void Gis_CacheItem::Composite(HDC dest, const BlitArea& to, int32_t sx, int32_t sy) const {
  if (m_settings.transparent)
    TransparentImage(dest, to.x, to.y, to.w, to.h, Dc(), sx, sy, to.w, to.h, m_settings.back);
  else
    BitBlt(dest, to.x, to.y, to.w, to.h, Dc(), sx, sy, m_settings.rop);
}

}  // namespace korvath_map

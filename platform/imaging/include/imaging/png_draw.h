#pragma once
// A PNG file drawn onto a device context, its alpha kept: the label tiles
// drawn over satellite tiles are transparent but for their labels.

#include <gdi/gdi_types.h>

#include <cstdint>

namespace imaging {

// Decodes the PNG file of `count` bytes and draws it with its top-left
// corner at (x, y), scaled to w x h (-1 keeps the image's own width or
// height). False, nothing drawn, when the bytes are no PNG image, or when
// its header claims a picture wider or taller than the place it is drawn
// in (w x h, the surface's own size where -1): the bytes come from a
// server and are drawn again on every pass, so a picture of a size no
// caller asked for is refused before its pixels cost their memory and time.
bool PngDraw(HDC dc, const void* bytes, int32_t count, int x, int y, int w, int h);

}  // namespace imaging

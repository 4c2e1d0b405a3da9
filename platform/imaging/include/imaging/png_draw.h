#pragma once
// A PNG file drawn onto a device context, its alpha kept: the label tiles
// drawn over satellite tiles are transparent but for their labels.

#include <gdi/gdi_types.h>

#include <cstdint>

namespace imaging {

// Decodes the PNG file of `count` bytes and draws it with its top-left
// corner at (x, y), scaled to w x h (-1 keeps the image's own size).
// False, nothing drawn, when the bytes are no PNG image.
bool PngDraw(HDC dc, const void* bytes, int32_t count, int x, int y, int w, int h);

// Whether the PNG file of `count` bytes claims at most w x h pixels, read
// from its header alone: a picture of a size no caller asked for is refused
// before its pixels cost their memory and time.
bool PngFits(const void* bytes, int32_t count, int w, int h);

}  // namespace imaging

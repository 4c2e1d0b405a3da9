// Bitmaps and icons made from Qt images: the way in for the code that
// decodes pictures (the program's resources, the icon library) and hands
// them to the drawing layer.
#pragma once

#include "gdi/gdi_types.h"

#include <QImage>

// A bitmap holding a copy of the image as RGB32 (any alpha dropped); null
// for a null image.
GDI_API HBITMAP GdiCreateBitmap(const QImage& image);
// An icon holding the image at its own size with its alpha, as ARGB32
// premultiplied, ready to be drawn over a background; null for a null image.
GDI_API HICON GdiCreateIcon(const QImage& image);
// The icon's picture; a null image for a handle that is no live icon.
GDI_API QImage GdiIconImage(HICON icon);
// Draws the image with its top-left corner at (x, y), scaled to w x h
// (nearest pixel; -1 keeps the image's own width or height), blending its
// alpha over what lies beneath: transparent pixels leave the surface as it
// was. FALSE for a null context or image.
GDI_API BOOL GdiDrawImage(HDC dc, int x, int y, int w, int h, const QImage& image);

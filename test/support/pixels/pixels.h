// Small RGB32 canvases for the pixel tests and the sets of pixels that
// differ from their background.
#pragma once

#include "gdi/gdi.h"

#include <QImage>

#include <set>
#include <utility>

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// A caller-owned image with a surface context over it.
struct Canvas {
  QImage image;
  HDC dc;
  Canvas(int width, int height, QRgb fill = 0xFFFFFFFF);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
};

// Pixels whose RGB differs from background.
PixelSet Painted(const QImage& image, QRgb background = 0xFFFFFF);
// Pixels whose RGB equals colour.
PixelSet OfColour(const QImage& image, QRgb colour);
// Every pixel of [left, right) x [top, bottom).
PixelSet Box(int left, int top, int right, int bottom);
PixelSet Unite(PixelSet a, const PixelSet& b);
PixelSet Minus(PixelSet a, const PixelSet& b);

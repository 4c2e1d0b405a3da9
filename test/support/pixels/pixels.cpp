/*
 * Sets up RGB32 images for drawing through a device context and reduces images to coordinate sets
 * for comparison.
 */
#include "pixels.h"

Canvas::Canvas(int width, int height, QRgb fill) : image(width, height, QImage::Format_RGB32) {
  // Format_RGB32 expects an opaque top byte: 0x123456 is stored as 0xFF123456.
  image.fill(fill | 0xFF000000);
  dc = CreateSurfaceDC(&image, 96, 96);
}

// Runs before the members are destroyed, so the image outlives its context.
Canvas::~Canvas() { DeleteDC(dc); }

PixelSet Painted(const QImage& image, QRgb background) {
  PixelSet out;
  // The masks drop alpha, so 0xFFFFFF matches a stored 0xFFFFFFFF.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) out.insert({x, y});
  return out;
}

PixelSet OfColour(const QImage& image, QRgb colour) {
  PixelSet out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) out.insert({x, y});
  return out;
}

PixelSet Box(int left, int top, int right, int bottom) {
  PixelSet out;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) out.insert({x, y});
  return out;
}

PixelSet Unite(PixelSet a, const PixelSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

PixelSet Minus(PixelSet a, const PixelSet& b) {
  // Pixels missing from `a` are simply passed over.
  for (const Pixel& p : b) a.erase(p);
  return a;
}

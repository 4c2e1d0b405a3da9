/*
 * Works out a table of blended colours once, then gives each pixel an entry chosen by integer
 * arithmetic from its row and column. The colours are computed per step, not per pixel.
 */
#include "satellite/gradient_bits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/gdi.h"

namespace {

constexpr int kMaxSteps = 256;

// Entry k of the palette, as a 32-bit pixel (0x00RRGGBB).
uint32_t Blend(COLORREF from, COLORREF to, int k, int steps) {
  const auto channel = [&](int shift) {
    const int a = int((from >> shift) & 0xFF), b = int((to >> shift) & 0xFF);
    // From 0 to 255 in 4 steps gives 0, 85, 170 and 255. A single step takes the first colour, as
    // steps - 1 would divide by zero.
    return uint32_t(steps > 1 ? a + k * (b - a) / (steps - 1) : a);
  };
  // COLORREF has red in its lowest byte and the pixel has blue there, so the two change places.
  return channel(0) << 16 | channel(8) << 8 | channel(16);
}

}  // namespace

HBITMAP MakeGradientBits(COLORREF from, COLORREF to, int width, int height, int direction,
                         int steps) {
  steps = std::min(steps, kMaxSteps);
  if (width <= 0 || height <= 0 || steps <= 0) return nullptr;
  std::vector<uint32_t> palette(static_cast<size_t>(steps));
  for (int k = 0; k < steps; ++k) palette[size_t(k)] = Blend(from, to, k, steps);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* raw = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<uint32_t*>(raw);
  const int half = steps / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int entry = 0;
      switch (direction) {
        case kGradientRows:
          entry = y * steps / height;
          break;
        case kGradientColumns:
          entry = x * steps / width;
          break;
        case kGradientDiagonal:
          // Each axis adds up to half the entries: at 100 x 100 with 256 steps the last pixel gets
          // 126 + 126 = 252.
          entry = y * half / height + x * half / width;
          break;
        default:
          entry = y * half / height + half - x * half / width;
          break;
      }
      // Rows follow each other without padding, since 32-bit pixels already meet the four-byte row
      // alignment of a DIB.
      pixels[size_t(y) * size_t(width) + size_t(x)] =
          palette[size_t(std::clamp(entry, 0, steps - 1))];
    }
  }
  return bitmap;
}

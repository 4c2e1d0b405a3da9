#include "raster_image_drawing.h"

#include <cstring>
#include <vector>

namespace korvath_map {

namespace {

constexpr int kGreyLevels = 256;
// The flags byte of the palette entries, as the engine has always set it.
constexpr BYTE kPaletteFlags = 0xCD;

// Header and colour table in one block, as StretchDIBits reads them.
struct GreyDib {
  BITMAPINFOHEADER header;
  RGBQUAD colours[kGreyLevels];
};

struct GreyPalette {
  WORD version;
  WORD entries;
  PALETTEENTRY colours[kGreyLevels];
};

GreyDib DescriptionOf(const RasterImage& image) {
  GreyDib dib{};
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = image.width;
  dib.header.biHeight = -image.height;  // top row first
  dib.header.biPlanes = 1;
  dib.header.biBitCount = static_cast<WORD>(image.bitsPerPixel);
  dib.header.biCompression = BI_RGB;
  for (int i = 0; i < kGreyLevels; ++i) {
    const auto level = static_cast<BYTE>(i);
    dib.colours[i] = {level, level, level, level};
  }
  return dib;
}

// Selects a grey palette into a context and puts the previous one back.
class GreyPaletteSelection {
 public:
  explicit GreyPaletteSelection(HDC dc) : m_dc(dc) {
    GreyPalette logical{0x300, kGreyLevels, {}};
    for (int i = 0; i < kGreyLevels; ++i) {
      const auto level = static_cast<BYTE>(i);
      logical.colours[i] = {level, level, level, kPaletteFlags};
    }
    m_palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    m_previous = SelectPalette(dc, m_palette, FALSE);
    RealizePalette(dc);
  }
  ~GreyPaletteSelection() {
    SelectPalette(m_dc, m_previous, FALSE);
    DeleteObject(m_palette);
  }
  GreyPaletteSelection(const GreyPaletteSelection&) = delete;
  GreyPaletteSelection& operator=(const GreyPaletteSelection&) = delete;

 private:
  HDC m_dc;
  HPALETTE m_palette = nullptr;
  HPALETTE m_previous = nullptr;
};

}  // namespace

void StretchRasterImage(HDC dc, const RasterImage& image, const RECT& target) {
  const size_t pixel = static_cast<size_t>(image.bitsPerPixel / 8);
  const size_t fromStride = static_cast<size_t>(image.width) * pixel;
  const size_t stride = (fromStride + 3) / 4 * 4;
  const size_t rows = static_cast<size_t>(image.height);
  if (image.pixels.size() < fromStride * rows) return;

  // DIB rows start on 4-byte boundaries: grey rows of another length are
  // copied out padded.
  std::vector<uint8_t> padded;
  const uint8_t* bits = image.pixels.data();
  if (stride != fromStride) {
    padded.assign(stride * rows, 0);
    for (size_t y = 0; y < rows; ++y)
      std::memcpy(padded.data() + y * stride, bits + y * fromStride, fromStride);
    bits = padded.data();
  }
  const GreyDib dib = DescriptionOf(image);
  GreyPaletteSelection palette(dc);
  StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                0, 0, image.width, image.height, bits, reinterpret_cast<const BITMAPINFO*>(&dib),
                DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace korvath_map

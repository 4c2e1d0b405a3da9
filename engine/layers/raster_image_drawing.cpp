#include "layers/raster_image_drawing.h"

#include <algorithm>
#include <cstdint>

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

// A tile of the mosaic as a top-down bitmap.
GreyDib TileDescription(const RasterMosaic& mosaic) {
  GreyDib dib{};
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = mosaic.tileSize;
  dib.header.biHeight = -mosaic.tileSize;  // top row first
  dib.header.biPlanes = 1;
  dib.header.biBitCount = static_cast<WORD>(mosaic.bitsPerPixel);
  dib.header.biCompression = BI_RGB;
  for (int i = 0; i < kGreyLevels; ++i) {
    const auto level = static_cast<BYTE>(i);
    dib.colours[i] = {level, level, level, level};
  }
  return dib;
}

// Whether source pixels [from, to) of a picture `pixels` long, stretched
// over `span` device pixels from `start` on, reach any of [0, limit).
// Device pixel start + k shows source pixel k * pixels / span, rounded
// down, as StretchDIBits picks its nearest neighbour: the first k showing
// source pixel p is p * span / pixels, rounded up.
bool Reaches(int64_t from, int64_t to, int64_t pixels, int64_t start, int64_t span, int64_t limit) {
  const int64_t first = (from * span + pixels - 1) / pixels;
  const int64_t end = (std::min(to, pixels) * span + pixels - 1) / pixels;
  return first < end && start + first < limit && start + end > 0;
}

}  // namespace

RasterMosaicStretch::RasterMosaicStretch(HDC dc, int32_t width, int32_t height,
                                         const RasterMosaic& mosaic, const RECT& target)
    : m_dc(dc), m_width(width), m_height(height), m_mosaic(mosaic), m_target(target) {
  GreyPalette logical{0x300, kGreyLevels, {}};
  for (int i = 0; i < kGreyLevels; ++i) {
    const auto level = static_cast<BYTE>(i);
    logical.colours[i] = {level, level, level, kPaletteFlags};
  }
  m_palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
  m_previous = SelectPalette(dc, m_palette, FALSE);
  RealizePalette(dc);
}

RasterMosaicStretch::~RasterMosaicStretch() {
  SelectPalette(m_dc, m_previous, FALSE);
  DeleteObject(m_palette);
}

bool RasterMosaicStretch::Shows(size_t row, size_t column) const {
  const int64_t side = m_mosaic.tileSize;
  const int64_t spanX = int64_t{m_target.right} - m_target.left;
  const int64_t spanY = int64_t{m_target.bottom} - m_target.top;
  if (spanX <= 0 || spanY <= 0 || m_mosaic.width <= 0 || m_mosaic.height <= 0) return false;
  const auto x = static_cast<int64_t>(column) * side, y = static_cast<int64_t>(row) * side;
  return Reaches(x, x + side, m_mosaic.width, m_target.left, spanX, m_width) &&
         Reaches(y, y + side, m_mosaic.height, m_target.top, spanY, m_height);
}

void RasterMosaicStretch::Draw(const RasterTilePixels& tile, size_t row, size_t column) const {
  const auto side = static_cast<size_t>(m_mosaic.tileSize);
  if (tile.pixels.size() < side * tile.stride) return;
  const GreyDib dib = TileDescription(m_mosaic);
  // The picture's source rectangle, the tile's first pixel at its origin.
  const int left = -static_cast<int>(column * side), top = -static_cast<int>(row * side);
  StretchDIBits(m_dc, m_target.left, m_target.top, m_target.right - m_target.left,
                m_target.bottom - m_target.top, left, top, m_mosaic.width, m_mosaic.height,
                tile.pixels.data(), reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS,
                SRCCOPY);
}

}  // namespace korvath_map

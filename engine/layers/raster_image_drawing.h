#pragma once
// A raster picture stretched onto a device context a tile at a time, each
// tile in one StretchDIBits call: a top-down device-independent bitmap,
// 8-bit tiles through a grey colour table, 32-bit ones as the screen's own
// pixels.
//
// Every tile is stretched with the mapping of the whole picture onto its
// target: its source rectangle is the picture's, placed so that the
// tile's bitmap is the part of it the tile holds. Device pixels whose
// source lies outside the tile are left to the other tiles, so the tiles
// meet exactly where one stretch of the assembled picture would put their
// edges, pixel for pixel.

#include <gdi/gdi.h>

#include "layers/raster_mosaic.h"

namespace korvath_map {

class RasterMosaicStretch {
 public:
  // The picture of `mosaic` is to cover `target` (device pixels) on `dc`,
  // whose bitmap is `width` x `height` pixels. The grey palette stays
  // selected into `dc` while this lives.
  RasterMosaicStretch(HDC dc, int32_t width, int32_t height, const RasterMosaic& mosaic,
                      const RECT& target);
  ~RasterMosaicStretch();
  RasterMosaicStretch(const RasterMosaicStretch&) = delete;
  RasterMosaicStretch& operator=(const RasterMosaicStretch&) = delete;

  // Whether the tile at `row`, `column` puts any pixel on the bitmap: a
  // tile that would not need not be decoded.
  bool Shows(size_t row, size_t column) const;
  // Draws the tile at `row`, `column`, decoded into `tile`.
  void Draw(const RasterTilePixels& tile, size_t row, size_t column) const;

 private:
  HDC m_dc;
  int32_t m_width, m_height;  // of the bitmap
  const RasterMosaic& m_mosaic;
  RECT m_target;
  HPALETTE m_palette = nullptr;
  HPALETTE m_previous = nullptr;
};

}  // namespace korvath_map

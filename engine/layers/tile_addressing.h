#pragma once
// Where web map tiles lie: the zoom level for a map scale (one rule for
// tiles, one for static images), the tile and pixel numbers of a position,
// the GCJ-02 shift of a position in degrees, and the tile window that
// covers a view. The tiles follow the common Web-Mercator scheme: at zoom
// z the world is 2^z x 2^z tiles of 256 x 256 pixels, tile (0, 0) at
// longitude -180 and the northern edge. All free functions without state.

#include <cstdint>

namespace korvath_map {

// Metres around the equator of the tile scheme (2 x pi x 6378137).
constexpr double kEquatorLength = 40075016.6855784;
constexpr double kHalfEquator = 20037508.3427892;
constexpr int32_t kTileSide = 256;
// A tile side in metres at one pixel per 0.0254 m (256 x 0.0254).
constexpr double kInchFactor = 6.5024;
constexpr int32_t kMinTileZoom = 3;
constexpr int32_t kMaxTileZoom = 20;
constexpr int32_t kMinStaticZoom = 3;
constexpr int32_t kMaxStaticZoom = 18;

// The device resolution the zoom rules use: (dpiX + dpiY) / 2, integer.
// Both rules refuse (0, outputs untouched) a resolution of 0 and a scale
// that is not a finite number above 0: the logarithms would give no level.
int ZoomForTileScale(int32_t* zoom, double* scale, int32_t dpiX, int32_t dpiY);
int ZoomForStaticScale(int32_t* zoom, double* scale, int32_t dpiX, int32_t dpiY);

// Tile numbers of a position at a zoom of 0 to 30. Longitude 180 gives
// column 2^z, one past the last tile.
int32_t TileXForLon(double longitude, int32_t zoom);
int32_t TileYForLat(double latitude, int32_t zoom);
// The pixel row of the latitude inside the tile of TileYForLat.
int32_t PixelYInTile(double latitude, int32_t zoom);

// WGS-84 degrees into GCJ-02 degrees, through units of 1/3686400 degree
// (the fraction of a unit is lost). 0, outputs untouched, outside the area
// the shift applies to.
int WgsToGcjDegrees(double longitude, double latitude, double* gcjLongitude, double* gcjLatitude);

// The tiles under a view and where the view sits in their mosaic.
struct TileWindow {
  int32_t x0 = 0, x1 = 0;  // first and last tile column
  int32_t y0 = 0, y1 = 0;  // first and last tile row
  int32_t xOffset = 0;     // the view's top-left corner inside the mosaic,
  int32_t yOffset = 0;     //   in mosaic pixels
  int32_t MosaicWidth() const { return (x1 - x0 + 1) * kTileSide; }
  int32_t MosaicHeight() const { return (y1 - y0 + 1) * kTileSide; }
};

// The window of a view centred on (cx, cy), Mercator metres, of w x h
// pixels at zoom z. The centre is shifted into GCJ-02 first, so that the
// imagery of the shifted view lies under the unshifted one. False when the
// shift fails or a tile number would leave the integers.
bool ComputeTileWindow(double cx, double cy, int32_t width, int32_t height, int32_t zoom,
                       TileWindow* out);

}  // namespace korvath_map

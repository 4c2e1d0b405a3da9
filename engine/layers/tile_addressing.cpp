/*
 * Turns map scales into zoom levels, and places on the earth into the numbers of square Mercator
 * tiles. The two zoom functions replace the wished scale by the exact one of the zoom they chose.
 * The tile window moves the view centre to GCJ coordinates, measures the view's edges in Mercator
 * metres around it, and turns two opposite corners into tile ranges and pixel offsets. The
 * functions keep no state of their own, and results are written only on success.
 */
#include "layers/tile_addressing.h"

#include <cmath>
#include <limits>

#include "geo_angles.h"
#include "geo_mercator.h"
#include "geometry/gcj_offset.h"

namespace korvath_map {

namespace {

constexpr double kInversePi = 0.3183098861837907;
constexpr double kInverse360 = 0.002777777777777778;
constexpr double kInverse254 = 0.003937007874015748;
// Above this the tile numbers no longer fit an i32.
constexpr int32_t kMaxAddressedZoom = 30;

bool ResolutionAndScaleUsable(int32_t dpi, double scale) {
  return dpi != 0 && std::isfinite(scale) && scale > 0;
}

int32_t ClampZoom(double z, int32_t low, int32_t high) {
  if (!(z >= low)) return low;  // also a NaN from an extreme ratio
  if (z > high) return high;
  return static_cast<int32_t>(z);
}

// The fraction of the world height above the latitude, times 2^z tiles.
double TileRowReal(double latitude, int32_t zoom) {
  // At the equator the logarithm is 0, so the row is half the world height: 1.0 at zoom 1. Rows
  // grow southward.
  const double phi = latitude * kDegToRad;
  return (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) * kInversePi) * std::ldexp(1.0, zoom) *
         0.5;
}

// Truncation toward minus infinity into an i32; the far ends for values the
// integers cannot hold, so that a bad input gives a tile nobody serves.
int32_t FloorToInt(double value) {
  const double f = std::floor(value);
  // The negated test also sends a NaN to the low end. Casting a value outside the range to an
  // integer would be undefined.
  if (!(f >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (f > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(f);
}

bool FitsInt(double value) {
  return std::isfinite(value) && value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

int ZoomForTileScale(int32_t* zoom, double* scale, int32_t dpiX, int32_t dpiY) {
  if (!zoom || !scale) return 0;
  const int32_t dpi = (dpiX + dpiY) / 2;
  if (!ResolutionAndScaleUsable(dpi, *scale)) return 0;
  const double ratio = kEquatorLength * dpi / (*scale * kInchFactor);
  // Adding 0.5 before cutting picks the nearest zoom: 12.6 becomes 13.1 and then 13. The scale is
  // worked out again from the clamped zoom, so the two results always belong together.
  const double z = std::trunc(std::log10(ratio) / std::log10(2.0) + 0.5);
  *zoom = ClampZoom(z, kMinTileZoom, kMaxTileZoom);
  *scale = kEquatorLength * dpi / (std::ldexp(1.0, *zoom) * kInchFactor);
  return 1;
}

int ZoomForStaticScale(int32_t* zoom, double* scale, int32_t dpiX, int32_t dpiY) {
  if (!zoom || !scale) return 0;
  const int32_t dpi = (dpiX + dpiY) / 2;
  if (!ResolutionAndScaleUsable(dpi, *scale)) return 0;
  // Zoom 18 belongs to the scale dpi * 10000 / 254, and each doubling of the scale takes off one
  // level. Nothing is added before the cut, so 17.4 gives 17 and 17.6 does too.
  const double z = std::trunc(18 - std::log10(*scale * 254 / (dpi * 10000.0)) / std::log10(2.0));
  *zoom = ClampZoom(z, kMinStaticZoom, kMaxStaticZoom);
  *scale = std::ldexp(1.0, 18 - *zoom) * dpi * 10000 * kInverse254;
  return 1;
}

int32_t TileXForLon(double longitude, int32_t zoom) {
  // Longitude 100 at zoom 2 gives 280 * 4 / 360 = 3.11, so column 3.
  return FloorToInt((longitude + 180) * std::ldexp(1.0, zoom) * kInverse360);
}

int32_t TileYForLat(double latitude, int32_t zoom) {
  return FloorToInt(TileRowReal(latitude, zoom));
}

int32_t PixelYInTile(double latitude, int32_t zoom) {
  const double row = TileRowReal(latitude, zoom);
  const double pixel = (row - TileYForLat(latitude, zoom)) * kTileSide;
  // The part of the row after the tile number, in pixels: 0.25 is a quarter of the tile side. A
  // latitude without a usable row gives 0.
  return FitsInt(pixel) ? static_cast<int32_t>(pixel) : 0;
}

int WgsToGcjDegrees(double longitude, double latitude, double* gcjLongitude, double* gcjLatitude) {
  const double lonUnits = std::trunc(longitude * kGcjUnitsPerDegree);
  const double latUnits = std::trunc(latitude * kGcjUnitsPerDegree);
  if (!FitsInt(lonUnits) || !FitsInt(latUnits)) return 0;
  int32_t x = 0, y = 0;
  // WgsToGcj reports success as 0, the reverse of this function's 1. It takes whole units, hence
  // the cut above.
  if (WgsToGcj(static_cast<int32_t>(lonUnits), static_cast<int32_t>(latUnits), &x, &y) != 0)
    return 0;
  if (gcjLongitude) *gcjLongitude = x * kGcjDegreesPerUnit;
  if (gcjLatitude) *gcjLatitude = y * kGcjDegreesPerUnit;
  return 1;
}

bool ComputeTileWindow(double cx, double cy, int32_t width, int32_t height, int32_t zoom,
                       TileWindow* out) {
  if (!out || zoom < 0 || zoom > kMaxAddressedZoom) return false;
  double lon = 0, lat = 0;
  MercatorToLonLat(cx, cy, lon, lat);
  // The inputs are passed by value, so the same variables can serve as outputs.
  if (!WgsToGcjDegrees(lon, lat, &lon, &lat)) return false;
  LonLatToMercator(lon, lat, cx, cy);

  // Metres per pixel: one tile spans the equator at zoom 0, and each level halves the value.
  const double mpp = kEquatorLength / (kTileSide * std::ldexp(1.0, zoom));
  const double left = cx - width * 0.5 * mpp, right = cx + width * 0.5 * mpp;
  const double bottom = cy - height * 0.5 * mpp, top = cy + height * 0.5 * mpp;
  double lonLeft = 0, latTop = 0, lonRight = 0, latBottom = 0;
  MercatorToLonLat(left, top, lonLeft, latTop);
  MercatorToLonLat(right, bottom, lonRight, latBottom);

  TileWindow w;
  w.x0 = TileXForLon(lonLeft, zoom);
  w.x1 = TileXForLon(lonRight, zoom);
  w.y0 = TileYForLat(latTop, zoom);
  w.y1 = TileYForLat(latBottom, zoom);
  // Pixels from the western edge of the world to the view's left edge, less those before column
  // x0: where the view starts inside its first tile.
  const double xOffset = (left + kHalfEquator) / mpp - double(w.x0) * kTileSide;
  // A mosaic larger than the integers hold, or turned round, is no window.
  const double columns = double(w.x1) - w.x0 + 1, rows = double(w.y1) - w.y0 + 1;
  // Counted in doubles, because the difference of two far apart tile numbers could overflow an
  // int32_t.
  if (!FitsInt(xOffset) || columns < 1 || rows < 1 || !FitsInt(columns * kTileSide) ||
      !FitsInt(rows * kTileSide))
    return false;
  w.xOffset = static_cast<int32_t>(xOffset);
  w.yOffset = PixelYInTile(latTop, zoom);
  *out = w;
  return true;
}

}  // namespace korvath_map

// Zoom levels for scales, tile and pixel numbers of positions, the GCJ-02
// shift in degrees and the tile window of a view.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geo_mercator.h"
#include "layers/tile_addressing.h"

using namespace korvath_map;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ZoomCase {
  bool tiles;  // the tile rule, else the static-image rule
  int dpiX, dpiY;
  double scale;
  int zoom;
  double newScale;
};

TEST(TileAddressing, ZoomRulesChooseTheLevelAndItsScale) {
  const ZoomCase cases[] = {
      {true, 96, 96, 18055.99, 15, 18055.99093350616},
      {true, 96, 96, 20000, 15, 18055.99093350616},
      {true, 96, 96, 12000, 16, 9027.99546675308},
      {true, 96, 96, 1, 20, 564.2497166720675},
      {true, 96, 96, 500000000, 3, 73957338.86364123},
      {true, 95, 96, 20000, 15, 17867.90769461547},  // dpi 95 for both: integer division
      {false, 96, 96, 3000, 18, 3779.527559055118},
      {false, 96, 96, 1000, 18, 3779.527559055118},
      {false, 96, 96, 10000, 16, 15118.110236220473},
      {false, 95, 96, 10000, 16, 14960.629921259842},
  };
  for (const ZoomCase& c : cases) {
    int32_t zoom = -1;
    double scale = c.scale;
    const int ok = c.tiles ? ZoomForTileScale(&zoom, &scale, c.dpiX, c.dpiY)
                           : ZoomForStaticScale(&zoom, &scale, c.dpiX, c.dpiY);
    ASSERT_EQ(ok, 1) << c.scale;
    EXPECT_EQ(zoom, c.zoom) << c.scale;
    EXPECT_NEAR(scale, c.newScale, c.newScale * 1e-6) << c.scale;
  }
  int32_t zoom = 0;
  double scale = 18055.99;
  ZoomForTileScale(&zoom, &scale, 96, 96);
  EXPECT_EQ(scale, 18055.99093350616);
}

// A scale of 0, an infinity or NaN, or no resolution, has no level: the
// outputs stay as they were.
TEST(TileAddressing, ZoomRulesRefuseScalesWithoutALevel) {
  const struct {
    double scale;
    int dpi;
  } cases[] = {{0, 96}, {-5, 96}, {kInf, 96}, {-kInf, 96}, {kNaN, 96}, {20000, 0}};
  for (const auto& c : cases) {
    for (auto rule : {&ZoomForTileScale, &ZoomForStaticScale}) {
      int32_t zoom = 77;
      double scale = c.scale;
      EXPECT_EQ(rule(&zoom, &scale, c.dpi, c.dpi), 0) << c.scale << " " << c.dpi;
      EXPECT_EQ(zoom, 77);
      EXPECT_TRUE(std::isnan(c.scale) ? std::isnan(scale) : scale == c.scale);
    }
  }
}

TEST(TileAddressing, TileAndPixelNumbersOfAPosition) {
  EXPECT_EQ(TileXForLon(116.391, 15), 26978);
  EXPECT_EQ(TileYForLat(39.907, 15), 12416);
  EXPECT_EQ(PixelYInTile(39.907, 15), 83);
  EXPECT_EQ(TileXForLon(-180, 15), 0);
  EXPECT_EQ(TileXForLon(180, 15), 32768);  // one past the last tile
  // Positions no tile has give the far ends of the integers, never a wrap.
  EXPECT_EQ(TileXForLon(kInf, 15), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TileXForLon(kNaN, 15), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(PixelYInTile(kNaN, 15), 0);
}

TEST(TileAddressing, GcjShiftInDegrees) {
  double lon = 1, lat = 2;
  ASSERT_EQ(WgsToGcjDegrees(116.391, 39.907, &lon, &lat), 1);
  EXPECT_NEAR(lon - 116.391, 0.0062, 0.0005);
  EXPECT_NEAR(lat - 39.907, 0.0014, 0.0005);
  // Outside the area, and beyond the integers of the units: refused.
  for (const double badLon : {60.0, 1e300, kNaN}) {
    lon = 1, lat = 2;
    EXPECT_EQ(WgsToGcjDegrees(badLon, 39.907, &lon, &lat), 0) << badLon;
    EXPECT_EQ(lon, 1);
    EXPECT_EQ(lat, 2);
  }
}

TEST(TileAddressing, TheLayerExtentIsChina) {
  double lon = 0, lat = 0;
  MercatorToLonLat(8126322.828, 7135562.567, lon, lat);
  EXPECT_NEAR(lon, 73.0, 5e-7);
  EXPECT_NEAR(lat, 54.0, 5e-7);
  MercatorToLonLat(15139450.748, 387254.106, lon, lat);
  EXPECT_NEAR(lon, 136.0, 5e-7);
  EXPECT_NEAR(lat, 3.5, 5e-7);
}

// A 480 x 640 view at zoom 15: the mosaic covers the view, and the view's
// corner lies inside the first tile.
TEST(TileAddressing, TheWindowOfAViewCoversIt) {
  double cx = 0, cy = 0;
  LonLatToMercator(116.385, 39.9056, cx, cy);
  TileWindow w;
  ASSERT_TRUE(ComputeTileWindow(cx, cy, 480, 640, 15, &w));
  EXPECT_GE(w.MosaicWidth(), 480 + w.xOffset);
  EXPECT_GE(w.MosaicHeight(), 640 + w.yOffset);
  EXPECT_GE(w.xOffset, 0);
  EXPECT_LT(w.xOffset, 256);
  EXPECT_GE(w.yOffset, 0);
  EXPECT_LT(w.yOffset, 256);
  EXPECT_LE(w.x0, 26978);
  EXPECT_GE(w.x1, 26978);

  LonLatToMercator(60, 39.9, cx, cy);
  EXPECT_FALSE(ComputeTileWindow(cx, cy, 480, 640, 15, &w));  // no GCJ shift there
  LonLatToMercator(116.385, 39.9056, cx, cy);
  EXPECT_FALSE(ComputeTileWindow(cx, cy, 480, 640, 31, &w));
}

}  // namespace

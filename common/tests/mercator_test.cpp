// Mercator against PROJ's proj and invproj on a grid up to the clamp
// latitude.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "geo_mercator.h"
#include "peer_program.h"

namespace {
constexpr double kClamp = 85.05112877980659;

// Reads number pairs in order and stops at the first text that is not a number. An error mark in
// the output thus makes the list shorter, which the size checks catch.
std::vector<std::pair<double, double>> readPairs(const std::string& text) {
  std::vector<std::pair<double, double>> out;
  std::istringstream in(text);
  double a, b;
  while (in >> a >> b) out.emplace_back(a, b);
  return out;
}
}  // namespace

TEST(GeoMercator, EdgeCases) {
  double x = 1, y = 1;
  LonLatToMercator(0, 0, x, y);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
  double yClamp, y89;
  LonLatToMercator(10, kClamp, x, yClamp);
  LonLatToMercator(10, 89, x, y89);
  // Exact equality holds because latitude 89 is first brought down to the clamp latitude.
  EXPECT_EQ(y89, yClamp);
  x = 123, y = 456;
  // A longitude beyond 180 is refused, and both outputs keep the values set just before.
  LonLatToMercator(181, 10, x, y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
  double lon, lat;
  LonLatToMercator(116.4, 39.9, x, y);
  MercatorToLonLat(x, y, lon, lat);
  EXPECT_NEAR(lon, 116.4, 1e-9);
  EXPECT_NEAR(lat, 39.9, 1e-7);
}

TEST(GeoMercator, AgreesWithProj) {
  std::vector<std::pair<double, double>> grid;
  // 25 latitudes by 17 longitudes make 425 points. The slack of 1e-9 keeps the last row in despite
  // rounding in the repeated sum.
  for (double lat = -kClamp; lat <= kClamp + 1e-9; lat += kClamp / 12) {
    for (double lon = -180; lon <= 180; lon += 22.5) grid.emplace_back(lon, lat);
  }
  std::ostringstream lonLat;
  // Seventeen significant digits carry a double through text unchanged, so PROJ gets the same
  // input.
  lonLat.precision(17);
  for (const auto& [lon, lat] : grid) lonLat << lon << ' ' << lat << '\n';
  // These arguments select Mercator on the WGS84 ellipsoid; a spherical formula would miss the
  // tolerance of 1e-6 metres.
  const ombrix_test::ProgramRun forward =
      ombrix_test::RunProgram({"proj", "-f", "%.9f", "+proj=merc", "+ellps=WGS84"}, lonLat.str());
  ASSERT_EQ(forward.status, 0);
  const auto expectedXY = readPairs(forward.output);
  ASSERT_EQ(expectedXY.size(), grid.size());

  std::ostringstream xy;
  xy.precision(17);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    double x = 0, y = 0;
    LonLatToMercator(grid[i].first, grid[i].second, x, y);
    EXPECT_NEAR(x, expectedXY[i].first, 1e-6) << grid[i].first << ' ' << grid[i].second;
    EXPECT_NEAR(y, expectedXY[i].second, 1e-6) << grid[i].first << ' ' << grid[i].second;
    // The inverse tool gets the coordinates computed here, not PROJ's own, so both inverses start
    // from the same point.
    xy << x << ' ' << y << '\n';
  }
  const ombrix_test::ProgramRun inverse =
      ombrix_test::RunProgram({"invproj", "-f", "%.12f", "+proj=merc", "+ellps=WGS84"}, xy.str());
  ASSERT_EQ(inverse.status, 0);
  const auto expectedLonLat = readPairs(inverse.output);
  ASSERT_EQ(expectedLonLat.size(), grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    double x = 0, y = 0, lon = 0, lat = 0;
    LonLatToMercator(grid[i].first, grid[i].second, x, y);
    MercatorToLonLat(x, y, lon, lat);
    EXPECT_NEAR(lon, expectedLonLat[i].first, 1e-7) << grid[i].first << ' ' << grid[i].second;
    EXPECT_NEAR(lat, expectedLonLat[i].second, 1e-7) << grid[i].first << ' ' << grid[i].second;
  }
}

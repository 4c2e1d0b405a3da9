// The GCJ-02 shift: the routine's own numbers, the bounds, and agreement
// with an independent implementation of the published algorithm (the npm
// package gcoord, run by node).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "geo_angles.h"
#include "geometry/gcj_offset.h"
#include "peer_program.h"
#include "temp_folder.h"

using namespace korvath_map;
using ombrix_test::FindProgram;
using ombrix_test::RunProgram;

namespace {

// The cast cuts towards zero, so a trip through Degrees loses up to one unit. The scaled value
// must fit an int32_t.
int32_t Units(double degrees) { return static_cast<int32_t>(degrees * kGcjUnitsPerDegree); }
double Degrees(int32_t units) { return units * kGcjDegreesPerUnit; }

}  // namespace

// The series only approximates the sine, and its deviations are part of what is pinned: the true
// values 1 at pi / 2 and 0 at pi lie outside the allowed ranges.
TEST(GcjOffset, SeriesSine) {
  EXPECT_NEAR(GcjSeriesSine(1.5707963267948966), 0.99999994, 5e-8);
  EXPECT_NEAR(GcjSeriesSine(3.141592653589793), -0.00045, 5e-5);
  EXPECT_NEAR(GcjSeriesSine(0.0174532925199433), 0.01745240643728352, 1e-16);
  // Exact equality: the function must be odd to the last bit, also for arguments well beyond one
  // turn.
  for (double x : {0.3, 1.0, 2.5, 7.0, 100.0}) EXPECT_EQ(GcjSeriesSine(-x), -GcjSeriesSine(x));
}

TEST(GcjOffset, BeijingMovesEastAndNorth) {
  int32_t lon = 0, lat = 0;
  ASSERT_EQ(WgsToGcj(Units(116.397), Units(39.909), &lon, &lat), 0);
  // The allowance of 1.5e-5 degrees is about 1.7 metres along a meridian, room for the random
  // draws and for the cut to whole units.
  EXPECT_NEAR(Degrees(lon) - 116.397, 0.00625, 1.5e-5);
  EXPECT_NEAR(Degrees(lat) - 39.909, 0.00141, 1.5e-5);
  // Repeated conversions differ by the random draws only: under a metre.
  int32_t lon2 = 0, lat2 = 0;
  WgsToGcj(Units(116.397), Units(39.909), &lon2, &lat2);
  EXPECT_LT(std::abs(lon2 - lon), 40);
  EXPECT_LT(std::abs(lat2 - lat), 40);
}

// Together with the two accepted points at the end, the cases bracket the borders: west between
// 72.0 and 72.0045, east between 137.834 and 138, south between 0.5 and 0.8294, north between
// 55.827 and 56.
TEST(GcjOffset, OutsideTheBoxGivesZeros) {
  struct Case {
    double lon, lat;
  } cases[] = {{10, 10}, {116, 0.5}, {72.0, 30}, {138, 30}, {100, 56}};
  for (const auto& c : cases) {
    // Preset to 1 so that the zeros expected below must have been written by the call.
    int32_t lon = 1, lat = 1;
    EXPECT_EQ(WgsToGcj(Units(c.lon), Units(c.lat), &lon, &lat), kGcjOutOfBounds)
        << c.lon << "," << c.lat;
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(lat, 0);
  }
  int32_t lon = 0, lat = 0;
  EXPECT_EQ(WgsToGcj(Units(72.0045), Units(0.8294), &lon, &lat), 0);
  EXPECT_EQ(WgsToGcj(Units(137.834), Units(55.827), &lon, &lat), 0);
}

TEST(GcjOffset, AgreesWithAnIndependentImplementation) {
  const std::string node = FindProgram("node"), npm = FindProgram("npm");
  if (node.empty() || npm.empty())
    GTEST_SKIP() << "node and npm are not on PATH: the comparison with gcoord is skipped";
  // The pinned package goes into a scratch folder, never into the source
  // tree; npm's own cache first, so a machine that fetched it once needs
  // no network.
  const ombrix_test::TempFolder scratch;
  const std::filesystem::path package =
      std::filesystem::path(OMBRIX_SOURCE_DIR) / "engine/geometry/tests/gcj";
  for (const char* name : {"package.json", "package-lock.json"})
    std::filesystem::copy_file(package / name, scratch.join(name));
  const std::string& dir = scratch.path();
  // The second command runs only when the first fails, and the test is skipped only when both do.
  // npm ci installs what the lock file names, which is why both JSON files were copied.
  if (RunProgram({npm, "ci", "--offline", "--no-audit", "--no-fund"}, {}, dir).status != 0 &&
      RunProgram({npm, "ci", "--no-audit", "--no-fund"}, {}, dir).status != 0)
    GTEST_SKIP() << "npm ci of gcoord failed, from the cache and from the registry: the comparison "
                    "with gcoord is skipped";

  std::vector<std::pair<double, double>> points;
  // 23 longitudes by 21 latitudes, 483 points, all within the bounds, so each conversion below
  // must answer 0.
  for (double lon = 73.3; lon < 137.5; lon += 2.9)
    for (double lat = 1.1; lat < 55.5; lat += 2.7) points.emplace_back(lon, lat);
  std::string json = "[";
  for (auto& [lon, lat] : points)
    json += "[" + std::to_string(lon) + "," + std::to_string(lat) + "],";
  // Overwrites the comma after the last pair, which JSON does not allow, with the closing bracket.
  json.back() = ']';
  const std::string script =
      "const g = require('gcoord');"
      "for (const p of JSON.parse(process.argv[1])) {"
      "  const r = g.transform(p, g.WGS84, g.GCJ02);"
      "  console.log(r[0].toFixed(12) + ' ' + r[1].toFixed(12));"
      "}";
  // Runs in the scratch folder so that require finds the package installed there. With -e, the
  // first extra argument is process.argv[1].
  const ombrix_test::ProgramRun run = RunProgram({node, "-e", script, json}, {}, dir);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(run.output);
  double worst = 0;
  // Relies on the script printing one line per point in the order they were sent.
  for (auto& [lon, lat] : points) {
    double refLon = 0, refLat = 0;
    ASSERT_TRUE(lines >> refLon >> refLat);
    int32_t gotLon = 0, gotLat = 0;
    ASSERT_EQ(WgsToGcj(Units(lon), Units(lat), &gotLon, &gotLat), 0);
    const double metresPerDegree = 111319.49;
    // A degree of longitude shrinks with the cosine of the latitude, so only the east-west
    // difference takes that factor.
    double dx = (Degrees(gotLon) - refLon) * metresPerDegree * std::cos(lat * kDegToRad);
    double dy = (Degrees(gotLat) - refLat) * metresPerDegree;
    double apart = std::hypot(dx, dy);
    worst = std::max(worst, apart);
    EXPECT_LT(apart, 2.0) << lon << "," << lat;
  }
  RecordProperty("worst_metres", std::to_string(worst));
}

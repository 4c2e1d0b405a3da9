// The sample receiver's walk as its scenario plays it: after the events of
// each second, the course and speed the receiver reports are those of the
// move that brought it to its fix, so the marker points the way it walks and
// navigation reads the turn from there.

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "sample_folder.h"
#include "temp_folder.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKnot = 1852.0 / 3600.0;  // metres per second

struct Second {
  double lat = 0, lon = 0;
  double course = 0, speed = 0;  // in force once the second's events ran
};

// The seconds with a position, each with the velocity in force after all of
// that second's lines.
std::vector<Second> PlaySeconds(const std::string& path) {
  std::map<long, Second> seconds;
  std::ifstream in(path);
  std::string line;
  double course = 0, speed = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    long ms = 0;
    std::string event;
    if (!(words >> ms >> event)) continue;
    if (event == "velocity") {
      words >> course >> speed;
    } else if (event == "position") {
      std::string time;
      Second& second = seconds[ms];
      words >> time >> second.lat >> second.lon;
    } else {
      continue;
    }
    if (seconds.count(ms)) {
      seconds[ms].course = course;
      seconds[ms].speed = speed;
    }
  }
  std::vector<Second> played;
  for (const auto& [ms, second] : seconds) played.push_back(second);
  return played;
}

// Metres east and north from a to b, on the ellipsoid's radii at a.
void Move(const Second& a, const Second& b, double& east, double& north) {
  const double f = 1 / 298.257223563, e2 = f * (2 - f), phi = a.lat * kPi / 180;
  const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
  east = (b.lon - a.lon) * kPi / 180 * 6378137.0 / std::sqrt(w) * std::cos(phi);
  north = (b.lat - a.lat) * kPi / 180 * 6378137.0 * (1 - e2) / std::pow(w, 1.5);
}

TEST(SampleWalk, WhileWalkingTheReceiverReportsTheCourseAndSpeedOfEachMove) {
  const ombrix_test::TempFolder folder;
  const std::string path = folder.join("walk.scenario");
  ASSERT_TRUE(sample_folder::WriteScenario(path));
  const std::vector<Second> seconds = PlaySeconds(path);
  ASSERT_GT(seconds.size(), 100u);
  int walking = 0;
  for (std::size_t i = 1; i < seconds.size(); ++i) {
    SCOPED_TRACE(i);
    double east = 0, north = 0;
    Move(seconds[i - 1], seconds[i], east, north);
    const double metres = std::hypot(east, north);
    if (metres < 0.01) {
      EXPECT_EQ(seconds[i].speed, 0.0);
      continue;
    }
    ++walking;
    double bearing = std::atan2(east, north) * 180 / kPi;
    if (bearing < 0) bearing += 360;
    EXPECT_NEAR(seconds[i].course, bearing, 0.5);
    EXPECT_NEAR(seconds[i].speed * kKnot, metres, 0.02 * metres);
  }
  EXPECT_GT(walking, 400);
  // The first leg goes east along the ring road at walking pace.
  std::size_t first = 1;
  while (first < seconds.size() && seconds[first].speed == 0) ++first;
  ASSERT_LT(first, seconds.size());
  EXPECT_NEAR(seconds[first].course, 90, 1);
  EXPECT_NEAR(seconds[first].speed * kKnot, 1.5, 0.1);
}

}  // namespace

// The receiver's scenarios of the sample folder the build makes, as the
// simulated receiver plays them: the walk the program plays by default and
// the power line's patrol for network work. Every fix has a time of its
// own, so averaging a point works while the receiver stands; after the
// events of each second, the course and speed the receiver reports are
// those of the move that brought it to its fix, so the marker points the
// way it walks and navigation reads the turn from there; and the patrol
// stands beside every pole the inspection and repair tasks name, where the
// work button of those tasks waits for a pole within 10 m.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "sample_scene.h"
#include "sample_tasks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKnot = 1852.0 / 3600.0;  // metres per second

const std::string kWalk = SAMPLE_FOLDER "/receiver.scenario";
const std::string kPatrol = SAMPLE_FOLDER "/line-patrol.scenario";

struct Second {
  double lat = 0, lon = 0;
  int fixTime = 0;               // seconds of the day, UTC
  double course = 0, speed = 0;  // in force once the second's events ran
};

int SecondsOfDay(const std::string& time) {
  int hour = 0, minute = 0, second = 0;
  std::sscanf(time.c_str() + time.find('T') + 1, "%d:%d:%d", &hour, &minute, &second);
  return (hour * 60 + minute) * 60 + second;
}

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
      second.fixTime = SecondsOfDay(time);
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

double Distance(const Second& a, const Second& b) {
  double east = 0, north = 0;
  Move(a, b, east, north);
  return std::hypot(east, north);
}

TEST(SampleScenarios, EveryFixHasATimeOfItsOwnStandingAsWalking) {
  for (const std::string& path : {kWalk, kPatrol}) {
    SCOPED_TRACE(path);
    const std::vector<Second> seconds = PlaySeconds(path);
    ASSERT_GT(seconds.size(), 100u);
    for (std::size_t i = 1; i < seconds.size(); ++i)
      ASSERT_EQ(seconds[i].fixTime, seconds[i - 1].fixTime + 1) << i;
    // The receiver stands at its start long enough for a point averaged
    // from the default five fixes (and the one the averaging drops).
    std::size_t standing = 1;
    while (standing < seconds.size() && Distance(seconds[0], seconds[standing]) < 0.01) ++standing;
    EXPECT_GE(standing, 10u);
  }
}

TEST(SampleScenarios, WhileWalkingTheReceiverReportsTheCourseAndSpeedOfEachMove) {
  for (const std::string& path : {kWalk, kPatrol}) {
    SCOPED_TRACE(path);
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
    // The first leg goes east at walking pace.
    std::size_t first = 1;
    while (first < seconds.size() && seconds[first].speed == 0) ++first;
    ASSERT_LT(first, seconds.size());
    EXPECT_NEAR(seconds[first].course, 90, 1);
    EXPECT_NEAR(seconds[first].speed * kKnot, 1.5, 0.1);
  }
}

// Of the poles the inspection task lists (every pole) and the repair task's,
// the patrol comes within 3 m of each and stays within 10 m for half a
// minute at least; it starts out of reach of all, so the work button is
// seen to wait for one.
TEST(SampleScenarios, ThePatrolStandsBesideEveryPoleTheTasksName) {
  const std::vector<Second> seconds = PlaySeconds(kPatrol);
  ASSERT_FALSE(seconds.empty());
  std::vector<int> named(sample_scene::Poles().size());
  for (std::size_t i = 0; i < named.size(); ++i) named[i] = int(i);
  const std::vector<int>& repair = sample_tasks::RepairPoles();
  named.insert(named.end(), repair.begin(), repair.end());
  for (const int index : named) {
    const sample_scene::Pole& pole = sample_scene::Poles()[std::size_t(index)];
    SCOPED_TRACE(std::string(pole.number.begin(), pole.number.end()));
    const sample_scene::LonLat at = sample_scene::ToLonLat(pole.at);
    Second place;
    place.lat = at.lat;
    place.lon = at.lon;
    double closest = 1e9;
    int within = 0, longestWithin = 0;
    for (const Second& second : seconds) {
      const double metres = Distance(place, second);
      closest = std::min(closest, metres);
      within = metres <= 10.0 ? within + 1 : 0;
      longestWithin = std::max(longestWithin, within);
    }
    EXPECT_LE(closest, 3.0);
    EXPECT_GE(longestWithin, 30);
    EXPECT_GT(Distance(place, seconds.front()), 10.0);
  }
}

}  // namespace

/*
 * Holds the scene as tables of metre offsets, with the few sums done on them. Each table is a
 * function-local static, built on the first call and handed out by reference, so LinePatrol can
 * derive its stops from Poles whatever the order of calls. Lengths and areas are worked out on the
 * flat offsets, and ToLonLat is the one step from there to degrees.
 */
#include "sample_scene.h"

#include <cmath>

namespace sample_scene {

namespace {

constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Uses the ellipsoid's radii at the origin for the whole scene, which makes the mapping linear:
// 100 metres east add about 0.001056 degrees of longitude, 100 metres north about 0.000902 of
// latitude.
LonLat ToLonLat(Offset at) {
  const double e2 = kFlattening * (2 - kFlattening);
  const double phi = kOrigin.lat * kPi / 180;
  const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
  const double meridian = kSemiMajor * (1 - e2) / std::pow(w, 1.5);
  const double normal = kSemiMajor / std::sqrt(w);
  return {kOrigin.lon + at.east / (normal * std::cos(phi)) * 180 / kPi,
          kOrigin.lat + at.north / meridian * 180 / kPi};
}

const std::vector<Pole>& Poles() {
  static const std::vector<Pole> poles = [] {
    std::vector<Pole> made;
    // Every third pole from the first (N101, N104, N107, N110) is a steel one of 15 metres. The
    // repair task picks poles by their position in this list, so the order matters.
    for (int i = 0; i < 11; ++i)
      made.push_back({L"N" + std::to_wstring(101 + i),
                      i % 3 ? L"水泥" : L"钢管",
                      i % 3 ? 12.0 : 15.0,
                      {-430.0 + 85.0 * i, -82.0}});
    return made;
  }();
  return poles;
}

const std::vector<Road>& Roads() {
  static const std::vector<Road> roads = {
      {L"南环路", L"沥青", 12, {{-500, -110}, {-120, -108}, {120, -112}, {500, -110}}},
      {L"工业大道", L"沥青", 10, {{62, -500}, {60, -110}, {66, 200}, {80, 500}}},
      {L"田间小路", L"土路", 4, {{-420, -104}, {-380, 60}, {-250, 180}, {-60, 240}, {66, 250}}},
  };
  return roads;
}

const std::vector<Parcel>& Parcels() {
  static const std::vector<Parcel> parcels = {
      {L"一号地块", L"水稻", {{-470, -60}, {-300, -60}, {-300, 120}, {-460, 150}}},
      {L"二号地块", L"小麦", {{-250, -60}, {20, -60}, {20, 160}, {-230, 140}}},
      {L"三号地块", L"油菜", {{120, -60}, {420, -70}, {430, 180}, {140, 200}}},
      {L"四号地块", L"蔬菜", {{120, -170}, {400, -160}, {390, -420}, {140, -430}}},
  };
  return parcels;
}

const std::vector<Offset>& River() {
  static const std::vector<Offset> river = {{-500, 330}, {-300, 300}, {-100, 350},
                                            {100, 320},  {300, 380},  {500, 350}};
  return river;
}

const std::vector<Waypoint>& Waypoints() {
  static const std::vector<Waypoint> waypoints = {
      {L"变电站", {250, -300}},
      {L"桥头", {70, 330}},
      {L"村委会", {-380, -300}},
  };
  return waypoints;
}

const std::vector<Stop>& Walk() {
  // Along the south ring road, then north up the industrial avenue: about
  // 690 metres on the roads' verges.
  static const std::vector<Stop> walk = {
      {{-300, -118}, 60}, {{-120, -116}, 0}, {{54, -118}, 0}, {{58, 120}, 0}, {{62, 200}, 0}};
  return walk;
}

const std::vector<Stop>& LinePatrol() {
  // South of the line, out of the poles' 10 metres at either end.
  constexpr double kBeside = -2.0;
  constexpr double kApproach = 40.0;
  constexpr int kStartSeconds = 20;
  constexpr int kPoleSeconds = 30;
  static const std::vector<Stop> patrol = [] {
    const std::vector<Pole>& poles = Poles();
    const double north = poles.front().at.north + kBeside;
    // The patrol runs from {-470, -84} to {460, -84}, 40 metres beyond the outer poles. It needs
    // at least one pole.
    std::vector<Stop> stops = {{{poles.front().at.east - kApproach, north}, kStartSeconds}};
    for (const Pole& pole : poles) stops.push_back({{pole.at.east, north}, kPoleSeconds});
    stops.push_back({{poles.back().at.east + kApproach, north}, 0});
    return stops;
  }();
  return patrol;
}

double PathLength(const std::vector<Offset>& path) {
  double length = 0;
  // Starting at 1 gives 0 for an empty or one-point path. The side back to the start is not
  // counted.
  for (std::size_t i = 1; i < path.size(); ++i)
    length += std::hypot(path[i].east - path[i - 1].east, path[i].north - path[i - 1].north);
  return length;
}

double RingArea(const std::vector<Offset>& ring) {
  double twice = 0;
  // The shoelace sum: the remainder closes the ring, and fabs makes its direction irrelevant, as
  // the fourth parcel runs clockwise and the others do not. The first parcel gives 10200 - 54000 +
  // 10200 + 98100 = 64500, halved to 32250 square metres.
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Offset& a = ring[i];
    const Offset& b = ring[(i + 1) % ring.size()];
    twice += a.east * b.north - b.east * a.north;
  }
  return std::fabs(twice) / 2;
}

}  // namespace sample_scene

#pragma once
// The sample area: a square kilometre of fields, roads, a river and a
// power line, laid out in metres east and north of one origin, and the walk
// the simulated receiver makes across it. Everything the sample folder
// holds (base maps, work layers, waypoints, the receiver's scenario) is
// drawn from this one description, so the pieces fit on the map.

#include <string>
#include <vector>

namespace sample_scene {

// Metres east and north of the origin.
struct Offset {
  double east;
  double north;
};

// WGS 84 degrees.
struct LonLat {
  double lon;
  double lat;
};

// The origin, just east of the 117th meridian, so the plane project's
// Gauss-Krueger zone has it near its middle.
constexpr LonLat kOrigin{117.003, 31.8};
// Half the side of the square the base maps cover.
constexpr double kHalfSide = 500.0;

// A local tangent approximation: over a kilometre it stays within
// centimetres of the ellipsoid, well below what the sample needs.
LonLat ToLonLat(Offset at);

struct Pole {
  std::wstring number;
  std::wstring material;
  double height;
  Offset at;
};

struct Road {
  std::wstring name;
  std::wstring surface;
  double width;  // metres, also how wide the base map paints it
  std::vector<Offset> path;
};

struct Parcel {
  std::wstring name;
  std::wstring crop;
  std::vector<Offset> ring;  // not closed
};

struct Waypoint {
  std::wstring name;
  Offset at;
};

const std::vector<Pole>& Poles();
const std::vector<Road>& Roads();
const std::vector<Parcel>& Parcels();
const std::vector<Offset>& River();
const std::vector<Waypoint>& Waypoints();
// The walk, corner by corner; the receiver moves along it at walking pace.
const std::vector<Offset>& Walk();

double PathLength(const std::vector<Offset>& path);
// The area a ring encloses, in square metres.
double RingArea(const std::vector<Offset>& ring);

}  // namespace sample_scene

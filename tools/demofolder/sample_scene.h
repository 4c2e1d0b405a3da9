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

// A place a walk reaches and the seconds the receiver stands there before
// it walks on to the next.
struct Stop {
  Offset at;
  int standSeconds;
};

const std::vector<Pole>& Poles();
const std::vector<Road>& Roads();
const std::vector<Parcel>& Parcels();
const std::vector<Offset>& River();
const std::vector<Waypoint>& Waypoints();
// The walk the program plays by default, stop by stop; the receiver moves
// between them at walking pace. It stands at its start long enough for an
// averaged point, then walks east along the ring road and north up the
// avenue, where lines and areas can be collected.
const std::vector<Stop>& Walk();
// The power line's patrol, for inspection and repair work: along the line
// a couple of metres beside it, standing at every pole long enough to
// record what is found there.
const std::vector<Stop>& LinePatrol();

double PathLength(const std::vector<Offset>& path);
// The area a ring encloses, in square metres.
double RingArea(const std::vector<Offset>& ring);

}  // namespace sample_scene

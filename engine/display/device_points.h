#pragma once
// Map points to device points for the drawing functions: one conversion,
// truncated as every conversion of the view is, and the lists of a path or
// ring converted in order. Zoomed out, many vertices of a line land on the
// same pixel; lines keep only the points that change.

#include <gdi/gdi_types.h>

#include <vector>

#include "display/device_units.h"
#include "geometry/plane_geometry.h"
#include "itf_displaytrans.h"
#include "itf_paths.h"

namespace korvath_map {

inline POINT ToDevice(ITF_DisplayTrans* trans, const Gis_PointXYZ& p) {
  return POINT{trans->MapXToDeviceX(&p.x, nullptr), trans->MapYToDeviceY(&p.y, nullptr)};
}

// The conversion of `trans` read once, for a run of points: the factors it
// answers, converted as Gis_DisplayTrans (the one transformation there is)
// converts them itself.
inline DeviceMapping MappingOf(ITF_DisplayTrans* trans) {
  double f = 0;
  double centre[2] = {0, 0};
  RECT frame{};
  trans->GetPixelsPerUnit(&f);
  trans->GetCenter(centre);
  trans->GetDeviceFrame(&frame);
  return DeviceMapping::Of(f, centre[0], centre[1], frame);
}

inline POINT ToDevice(const DeviceMapping& mapping, const Gis_PointXYZ& p) {
  return POINT{mapping.X(p.x), mapping.Y(p.y)};
}

inline bool SameDevicePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// Appends p unless it repeats the last point of the list.
inline void AppendDistinct(std::vector<POINT>& points, const POINT& p) {
  if (points.empty() || !SameDevicePoint(points.back(), p)) points.push_back(p);
}

// The vertices of a path or ring (anything with GetPointCount and
// GetPointCoords) as device points appended to `out`; with `distinct`, a
// vertex on the point kept before it is left out (the first always stays).
template <class Member>
void MemberToDevice(Member* member, ITF_DisplayTrans* trans, bool distinct,
                    std::vector<POINT>& out) {
  const uint32_t n = member->GetPointCount();
  out.reserve(out.size() + n);
  Gis_PointXYZ p;
  for (uint32_t i = 0; i < n; ++i) {
    if (!member->GetPointCoords(i, &p)) continue;
    if (distinct)
      AppendDistinct(out, ToDevice(trans, p));
    else
      out.push_back(ToDevice(trans, p));
  }
}

// Device points as the doubles that the dash walk and the offsetting of
// lines take.
inline std::vector<PlanePoint> AsPlanePoints(const std::vector<POINT>& device) {
  std::vector<PlanePoint> points;
  points.reserve(device.size());
  for (const POINT& d : device) points.push_back(PlanePoint{double(d.x), double(d.y)});
  return points;
}

}  // namespace korvath_map

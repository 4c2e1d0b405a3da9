#pragma once
// The vocabulary of shapes on the map: the point and rectangle records,
// the geometry type codes and the interface every geometry class answers.
// Slot order is binding (see itf_obj.h); each class interface continues
// from slot 17.
//
// Coordinates are map coordinates, x to the east and y to the north, so
// the top of a rectangle is its largest y. Every computation is
// two-dimensional: z is carried and stored but never tested or measured.

#include "itf_persist.h"

namespace korvath_map {

// 24 bytes, no padding; the same order in memory and in every byte format.
struct Gis_PointXYZ {
  double x;  // easting
  double y;  // northing
  double z;  // height, carried along only
};

// 32 bytes, no padding. Normalised when left <= right and bottom <= top;
// rectangles computed from coordinates are, stored ones need not be.
struct Gis_EnvelopeRect {
  double left;    // smallest x
  double top;     // largest y
  double right;   // largest x
  double bottom;  // smallest y
};

static_assert(sizeof(Gis_PointXYZ) == 24 && sizeof(Gis_EnvelopeRect) == 32);

enum GeometryType : int32_t {
  kGeometryNone = 0,
  kGeometryPoint = 1,
  kGeometryMultiPoint = 2,
  kGeometryPath = 3,
  kGeometryRing = 4,
  kGeometryPolyline = 5,
  kGeometryPolygon = 6,
  kGeometryEnvelope = 7,
  kGeometryCircle = 8,
  kGeometryEllipse = 9,
};

class ITF_Geometry : public ITF_Persist {
 public:
  virtual int32_t GetGeometryType() = 0;               // slot 11
  virtual int GetDimension() = 0;                      // slot 12: 2
  virtual int GetEnvelope(Gis_EnvelopeRect* out) = 0;  // slot 13: 0 without extent
  virtual int IntersectsEnvelope(const Gis_EnvelopeRect* envelope,
                                 int32_t mode) = 0;          // slot 14: mode 0 within, else touches
  virtual int Move(const double* dx, const double* dy) = 0;  // slot 15
  virtual int ReservedQuery() = 0;                           // slot 16: 0

 protected:
  ~ITF_Geometry() = default;
};

}  // namespace korvath_map

#pragma once
// Point and multipoint geometries. Slot order is binding (see itf_obj.h).

#include "itf_geometry.h"

namespace korvath_map {

class ITF_Point : public ITF_Geometry {
 public:
  virtual void SetX(const double* value) = 0;             // slot 17
  virtual void SetY(const double* value) = 0;             // slot 18
  virtual void SetZ(const double* value) = 0;             // slot 19
  virtual void GetX(double* out) = 0;                     // slot 20
  virtual void GetY(double* out) = 0;                     // slot 21
  virtual void GetZ(double* out) = 0;                     // slot 22
  virtual void SetCoords(const Gis_PointXYZ* point) = 0;  // slot 23
  virtual void GetCoords(Gis_PointXYZ* out) = 0;          // slot 24

 protected:
  ~ITF_Point() = default;
};

// An ordered set of points held by value.
class ITF_MultiPoint : public ITF_Geometry {
 public:
  virtual int AddPoint(const Gis_PointXYZ* point) = 0;          // slot 17: 1, a copy appended
  virtual int RemovePoint(uint32_t index) = 0;                  // slot 18
  virtual void Clear() = 0;                                     // slot 19
  virtual int GetPoint(Gis_PointXYZ* out, uint32_t index) = 0;  // slot 20: out first
  // Slot 21 answers 0. Named apart from slot 16 so that it gets a slot of
  // its own instead of overriding it.
  virtual int ReservedPointQuery() = 0;  // slot 21
  virtual uint32_t GetPointCount() = 0;  // slot 22

 protected:
  ~ITF_MultiPoint() = default;
};

}  // namespace korvath_map

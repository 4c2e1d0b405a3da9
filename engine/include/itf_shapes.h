#pragma once
// The shape geometries: axis-parallel rectangle, circle, and axis-parallel
// ellipse given by its bounding rectangle. Slot order is binding (see
// itf_obj.h). The rectangle setters and getters run smallest x, smallest
// y, largest x, largest y, which is not the storage order.

#include "itf_geometry.h"

namespace korvath_map {

class ITF_Envelope : public ITF_Geometry {
 public:
  virtual void SetMinX(const double* value) = 0;  // slot 17: left
  virtual void SetMinY(const double* value) = 0;  // slot 18: bottom
  virtual void SetMaxX(const double* value) = 0;  // slot 19: right
  virtual void SetMaxY(const double* value) = 0;  // slot 20: top
  virtual void GetMinX(double* out) = 0;          // slot 21
  virtual void GetMinY(double* out) = 0;          // slot 22
  virtual void GetMaxX(double* out) = 0;          // slot 23
  virtual void GetMaxY(double* out) = 0;          // slot 24
  virtual void GetArea(double* out) = 0;          // slot 25
  virtual void GetPerimeter(double* out) = 0;     // slot 26

 protected:
  ~ITF_Envelope() = default;
};

class ITF_Ellipse : public ITF_Geometry {
 public:
  virtual void SetMinX(const double* value) = 0;  // slot 17
  virtual void SetMinY(const double* value) = 0;  // slot 18
  virtual void SetMaxX(const double* value) = 0;  // slot 19
  virtual void SetMaxY(const double* value) = 0;  // slot 20
  virtual void GetMinX(double* out) = 0;          // slot 21
  virtual void GetMinY(double* out) = 0;          // slot 22
  virtual void GetMaxX(double* out) = 0;          // slot 23
  virtual void GetMaxY(double* out) = 0;          // slot 24
  virtual void GetArea(double* out) = 0;          // slot 25: 0
  virtual void GetPerimeter(double* out) = 0;     // slot 26: 0

 protected:
  ~ITF_Ellipse() = default;
};

class ITF_Circle : public ITF_Geometry {
 public:
  virtual void SetCenter(const Gis_PointXYZ* center) = 0;  // slot 17
  virtual void GetCenter(Gis_PointXYZ* out) = 0;           // slot 18
  virtual void SetRadius(const double* radius) = 0;        // slot 19: kept as set, negative too
  virtual void GetRadius(double* out) = 0;                 // slot 20
  virtual void GetArea(double* out) = 0;                   // slot 21
  virtual void GetPerimeter(double* out) = 0;              // slot 22

 protected:
  ~ITF_Circle() = default;
};

}  // namespace korvath_map

#pragma once
// The shape interface through which the R-tree sees regions and points.
// Slot order after ITC_Serialize's four: intersectsShape, containsShape,
// touchesShape, getCenter, getDimension, getMBR, getArea,
// getMinimumDistance.

#include "index/itc_object.h"

class Geo_Point;
class Geo_Region;

class ITC_Shape : public ITC_Serialize {
 public:
  virtual bool intersectsShape(const ITC_Shape& shape) const = 0;
  virtual bool containsShape(const ITC_Shape& shape) const = 0;
  virtual bool touchesShape(const ITC_Shape& shape) const = 0;
  virtual void getCenter(Geo_Point& out) const = 0;
  virtual uint32_t getDimension() const = 0;
  virtual void getMBR(Geo_Region& out) const = 0;
  virtual double getArea() const = 0;
  virtual double getMinimumDistance(const ITC_Shape& shape) const = 0;
};

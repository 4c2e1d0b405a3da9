#pragma once
// A point of any number of dimensions: centres of regions and query shapes.

#include "index/itc_shape.h"

#include <memory>

class Geo_Point : public ITC_Object, public virtual ITC_Shape {
 public:
  Geo_Point() = default;
  Geo_Point(const double* coords, uint32_t dimension);
  Geo_Point(const Geo_Point& other);
  ~Geo_Point() override = default;

  // Own slots, in order.
  Geo_Point* clone() override;
  virtual Geo_Point& operator=(const Geo_Point& other);
  virtual bool operator==(const Geo_Point& other) const;
  virtual double pointDistance(const Geo_Point& other) const;
  virtual double getCoordinate(uint32_t axis) const;
  // Every coordinate +DBL_MAX.
  virtual void makeInverted(uint32_t dimension);
  // Reallocates, with undefined coordinates, only when the dimension changes.
  virtual void setDimension(uint32_t dimension);

  // ITC_Shape
  uint32_t getByteSize() const override;
  void loadFromBytes(const uint8_t* data, uint32_t length) override;
  void storeToBytes(uint8_t** data, uint32_t& length) const override;
  bool intersectsShape(const ITC_Shape& shape) const override;
  bool containsShape(const ITC_Shape& shape) const override;
  bool touchesShape(const ITC_Shape& shape) const override;
  void getCenter(Geo_Point& out) const override;
  uint32_t getDimension() const override { return m_dimension; }
  void getMBR(Geo_Region& out) const override;
  double getArea() const override;
  double getMinimumDistance(const ITC_Shape& shape) const override;

 private:
  friend class Geo_Region;

  uint32_t m_dimension = 0;            // number of axes
  std::unique_ptr<double[]> m_coords;  // one coordinate per axis
};

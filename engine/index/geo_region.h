#pragma once
// An axis-aligned box of any number of dimensions: MBRs of entries and
// nodes, query windows, and (inverted) the empty start value for combining.

#include "index/itc_shape.h"

#include <memory>

class Geo_Region : public ITC_Object, public virtual ITC_Shape {
 public:
  Geo_Region() = default;
  Geo_Region(const double* low, const double* high, uint32_t dimension);
  Geo_Region(const Geo_Region& other);
  ~Geo_Region() override = default;

  // Own slots, in order.
  Geo_Region* clone() override;
  virtual Geo_Region& operator=(const Geo_Region& other);
  virtual bool operator==(const Geo_Region& other) const;
  virtual double getMinimumDistance(const Geo_Point& p) const;
  virtual double getMinimumDistance(const Geo_Region& r) const;
  virtual bool intersectsRegion(const Geo_Region& r) const;
  virtual bool containsRegion(const Geo_Region& r) const;
  virtual bool touchesRegion(const Geo_Region& r) const;
  virtual bool containsPoint(const Geo_Point& p) const;
  virtual bool touchesPoint(const Geo_Point& p) const;
  virtual Geo_Region getIntersectingRegion(const Geo_Region& r) const;
  virtual double getIntersectingArea(const Geo_Region& r) const;
  virtual double getMargin() const;
  virtual void combineRegion(const Geo_Region& r);
  virtual void combinePoint(const Geo_Point& p);
  virtual void getCombinedRegion(Geo_Region& out, const Geo_Region& in) const;
  virtual double getLow(uint32_t axis) const;
  virtual double getHigh(uint32_t axis) const;
  // Every low +DBL_MAX, every high -DBL_MAX: combining into it gives the
  // other region.
  virtual void makeInverted(uint32_t dimension);
  // Reallocates, with undefined coordinates, only when the dimension changes.
  virtual void setDimension(uint32_t dimension);
  // Copies getDimension() lows and as many highs (not a slot: the node
  // code fills pooled regions with it while loading).
  void setCoordinates(const double* low, const double* high);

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
  friend class Geo_Point;

  void requireDimension(uint32_t dimension, const char* text) const;

  uint32_t m_dimension = 0;          // number of axes
  std::unique_ptr<double[]> m_low;   // lower coordinate per axis
  std::unique_ptr<double[]> m_high;  // upper coordinate per axis
};

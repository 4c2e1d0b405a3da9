// Byte form of a point (little-endian, packed, f64 as IEEE 754):
//
//   offset  size   field
//   0       4      u32 dimension d
//   4       8 x d  coordinate of axis 0 .. d-1
//
// 4 + 8d bytes: a 2-D point is 20 bytes.

#include "index/geo_point.h"

#include "index/geo_byte_cursor.h"
#include "index/geo_region.h"
#include "index/geo_rtree_exception.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Copies from coords, which must hold at least dimension values and stays with the caller.
// Dimension 0 allocates nothing, because setDimension finds the default 0 unchanged.
Geo_Point::Geo_Point(const double* coords, uint32_t dimension) {
  setDimension(dimension);
  std::copy(coords, coords + dimension, m_coords.get());
}

// The members start at their defaults, so the assignment sees dimension 0 and allocates an array
// of its own; two points never share coordinates.
Geo_Point::Geo_Point(const Geo_Point& other) : ITC_Shape(), ITC_Object() { *this = other; }

Geo_Point* Geo_Point::clone() { return new Geo_Point(*this); }

Geo_Point& Geo_Point::operator=(const Geo_Point& other) {
  if (this == &other) return *this;
  setDimension(other.m_dimension);
  std::copy(other.m_coords.get(), other.m_coords.get() + m_dimension, m_coords.get());
  return *this;
}

// Points of different dimension are an error here, not merely unequal.
bool Geo_Point::operator==(const Geo_Point& other) const {
  if (other.m_dimension != m_dimension)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              "Geo_Point::operator==: Points have different number of dimensions.");
  // An absolute tolerance of DBL_EPSILON per axis, whatever the magnitude.
  for (uint32_t i = 0; i < m_dimension; ++i) {
    double d = other.m_coords[i];
    if (m_coords[i] < d - DBL_EPSILON || m_coords[i] > d + DBL_EPSILON) return false;
  }
  return true;
}

// Euclidean distance, the root of the summed squares: (0, 0) to (3, 4) gives 9 + 16 = 25, so 5.
double Geo_Point::pointDistance(const Geo_Point& other) const {
  if (other.m_dimension != m_dimension)
    throw Geo_RTree_Exception(
        GEO_INDEX_BAD_ARGUMENT,
        "Geo_Point::get_minimum_distance: Shapes have different number of dimensions.");
  double sum = 0.0;
  for (uint32_t i = 0; i < m_dimension; ++i) sum += std::pow(m_coords[i] - other.m_coords[i], 2.0);
  return std::sqrt(sum);
}

double Geo_Point::getCoordinate(uint32_t axis) const {
  if (axis >= m_dimension) throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, axis);
  return m_coords[axis];
}

void Geo_Point::makeInverted(uint32_t dimension) {
  setDimension(dimension);
  std::fill(m_coords.get(), m_coords.get() + m_dimension, DBL_MAX);
}

// The new array is allocated before either member changes, so a failed allocation leaves the point
// as it was. An equal dimension keeps the current coordinates.
void Geo_Point::setDimension(uint32_t dimension) {
  if (dimension == m_dimension) return;
  m_coords = std::make_unique_for_overwrite<double[]>(dimension);
  m_dimension = dimension;
}

uint32_t Geo_Point::getByteSize() const { return 4 + 8 * m_dimension; }

void Geo_Point::storeToBytes(uint8_t** data, uint32_t& length) const {
  length = getByteSize();
  // Held by a unique_ptr so that an exception from the writer frees it. After the release at the
  // end the caller owns the array and must free it with delete[].
  auto bytes = std::make_unique<uint8_t[]>(length);
  Geo_ByteWriter out(bytes.get(), length);
  out.u32(m_dimension);
  for (uint32_t i = 0; i < m_dimension; ++i) out.f64(m_coords[i]);
  *data = bytes.release();
}

void Geo_Point::loadFromBytes(const uint8_t* data, uint32_t length) {
  Geo_ByteReader in(data, length, "Geo_Point::loadFromBytes: Deserialization problem.");
  // The size check after this multiplies in 64 bits: a stored dimension of 0x20000000 times 8
  // would wrap to 0 in 32 bits and pass with no coordinates present.
  uint32_t dimension = in.u32();
  // Check the stored dimension against the bytes before it sizes anything.
  in.require(8 * uint64_t(dimension));
  setDimension(dimension);
  for (uint32_t i = 0; i < m_dimension; ++i) m_coords[i] = in.f64();
}

// A point meets a region exactly when the region contains it, edges included. The cast has to be
// dynamic because ITC_Shape is a virtual base, from which static_cast cannot go down.
bool Geo_Point::intersectsShape(const ITC_Shape& shape) const {
  if (auto r = dynamic_cast<const Geo_Region*>(&shape)) return r->containsPoint(*this);
  throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                            "Geo_Point::intersectsShape: Not implemented yet!");
}

// False for every shape, an equal point included.
bool Geo_Point::containsShape(const ITC_Shape&) const { return false; }

bool Geo_Point::touchesShape(const ITC_Shape& shape) const {
  if (auto p = dynamic_cast<const Geo_Point*>(&shape)) return *this == *p;
  if (auto r = dynamic_cast<const Geo_Region*>(&shape)) return r->touchesPoint(*this);
  throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, "Geo_Point::touchesShape: Not implemented yet!");
}

double Geo_Point::getMinimumDistance(const ITC_Shape& shape) const {
  if (auto p = dynamic_cast<const Geo_Point*>(&shape)) return pointDistance(*p);
  if (auto r = dynamic_cast<const Geo_Region*>(&shape)) return r->getMinimumDistance(*this);
  throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                            "Geo_Point::get_minimum_distance: Not implemented yet!");
}

void Geo_Point::getCenter(Geo_Point& out) const { out = *this; }

// The result is a box of no extent, with low equal to high on each axis. The dimension is set
// first so that both arrays of out have room for the copies.
void Geo_Point::getMBR(Geo_Region& out) const {
  out.setDimension(m_dimension);
  std::copy(m_coords.get(), m_coords.get() + m_dimension, out.m_low.get());
  std::copy(m_coords.get(), m_coords.get() + m_dimension, out.m_high.get());
}

double Geo_Point::getArea() const { return 0.0; }

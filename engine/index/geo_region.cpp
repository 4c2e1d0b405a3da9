// Byte form of a region (little-endian, packed, f64 as IEEE 754):
//
//   offset  size   field
//   0       4      u32 dimension d
//   4       8 x d  low of axis 0 .. d-1
//   4 + 8d  8 x d  high of axis 0 .. d-1
//
// 4 + 16d bytes: a 2-D region is 36 bytes (2, low x, low y, high x, high y).
// The vector layer stores each feature's MBR in this form.

#include "index/geo_region.h"

#include "index/geo_byte_cursor.h"
#include "index/geo_point.h"
#include "index/geo_rtree_exception.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Comparisons of equality and touching allow this absolute difference per
// coordinate, whatever the magnitude of the coordinates.
constexpr double kEpsilon = DBL_EPSILON;

// The bounds are inclusive. DBL_EPSILON is the spacing of doubles just above 1, so from magnitude
// 4 upwards target plus or minus it rounds back to target and the test becomes exact equality.
bool within(double value, double target) {
  return value >= target - kEpsilon && value <= target + kEpsilon;
}

}  // namespace

// The bounds are stored as given, without a check that low is at most high; both arrays must hold
// dimension values.
Geo_Region::Geo_Region(const double* low, const double* high, uint32_t dimension) {
  setDimension(dimension);
  std::copy(low, low + dimension, m_low.get());
  std::copy(high, high + dimension, m_high.get());
}

Geo_Region::Geo_Region(const Geo_Region& other) : ITC_Shape(), ITC_Object() { *this = other; }

Geo_Region* Geo_Region::clone() { return new Geo_Region(*this); }

// The self check returns early. Otherwise setDimension reuses the present arrays when the
// dimensions agree, so assigning repeatedly between regions of one dimension allocates nothing.
Geo_Region& Geo_Region::operator=(const Geo_Region& other) {
  if (this == &other) return *this;
  setDimension(other.m_dimension);
  std::copy(other.m_low.get(), other.m_low.get() + m_dimension, m_low.get());
  std::copy(other.m_high.get(), other.m_high.get() + m_dimension, m_high.get());
  return *this;
}

// Guards the methods that walk two shapes by one axis index: the loops run to m_dimension of this
// region and would read past the end of a shorter array in the other.
void Geo_Region::requireDimension(uint32_t dimension, const char* text) const {
  if (dimension != m_dimension) throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT, text);
}

bool Geo_Region::operator==(const Geo_Region& r) const {
  requireDimension(r.m_dimension,
                   "Geo_Region::operator==: Regions have different number of dimensions.");
  for (uint32_t i = 0; i < m_dimension; ++i)
    if (!within(m_low.get()[i], r.m_low.get()[i]) || !within(m_high.get()[i], r.m_high.get()[i]))
      return false;
  return true;
}

// Only axes on which the point lies outside the box add to the sum. For a box from (0, 0) to (10,
// 10) and the point (13, 14) the excesses are 3 and 4, giving 5; a point inside or on an edge
// gives 0.
double Geo_Region::getMinimumDistance(const Geo_Point& p) const {
  requireDimension(p.m_dimension,
                   "Geo_Region::getMinimumDistance: Geo_Point has different number of dimensions.");
  double sum = 0.0;
  for (uint32_t i = 0; i < m_dimension; ++i) {
    double c = p.m_coords[i];
    if (c < m_low.get()[i])
      sum += std::pow(m_low.get()[i] - c, 2.0);
    else if (c > m_high.get()[i])
      sum += std::pow(c - m_high.get()[i], 2.0);
  }
  return std::sqrt(sum);
}

// Sums the squared gap between the two intervals of each axis. Intervals 0..10 and 15..20 have a
// gap of 5, while overlapping or meeting intervals add 0, so regions that intersect are at
// distance 0.
double Geo_Region::getMinimumDistance(const Geo_Region& r) const {
  requireDimension(r.m_dimension,
                   "Geo_Region::getMinimumDistance: Regions have different number of dimensions.");
  double sum = 0.0;
  for (uint32_t i = 0; i < m_dimension; ++i) {
    double gap = 0.0;
    if (r.m_high.get()[i] < m_low.get()[i])
      gap = std::fabs(m_low.get()[i] - r.m_high.get()[i]);
    else if (m_high.get()[i] < r.m_low.get()[i])
      gap = std::fabs(r.m_low.get()[i] - m_high.get()[i]);
    sum += gap * gap;
  }
  return std::sqrt(sum);
}

// The regions are disjoint as soon as one axis separates them. Intervals are closed, so 0..5 and
// 5..9 intersect at 5. There is no tolerance here, unlike in operator==.
bool Geo_Region::intersectsRegion(const Geo_Region& r) const {
  requireDimension(r.m_dimension,
                   "Geo_Region::intersectsRegion: Regions have different number of dimensions.");
  for (uint32_t i = 0; i < m_dimension; ++i)
    if (m_low.get()[i] > r.m_high.get()[i] || m_high.get()[i] < r.m_low.get()[i]) return false;
  return true;
}

// Shared edges are allowed, so a region contains itself. An inverted region passes as contained in
// any region with finite bounds, because its lows are +DBL_MAX and its highs -DBL_MAX.
bool Geo_Region::containsRegion(const Geo_Region& r) const {
  requireDimension(r.m_dimension,
                   "Geo_Region::containsRegion: Regions have different number of dimensions.");
  for (uint32_t i = 0; i < m_dimension; ++i)
    if (m_low.get()[i] > r.m_low.get()[i] || m_high.get()[i] < r.m_high.get()[i]) return false;
  return true;
}

bool Geo_Region::touchesRegion(const Geo_Region& r) const {
  requireDimension(r.m_dimension,
                   "Geo_Region::touchesRegion: Regions have different number of dimensions.");
  for (uint32_t i = 0; i < m_dimension; ++i)
    if (within(m_low.get()[i], r.m_low.get()[i]) || within(m_high.get()[i], r.m_high.get()[i]))
      return true;
  return false;
}

// Edges count as inside, which makes this agree with a zero getMinimumDistance to the same point.
bool Geo_Region::containsPoint(const Geo_Point& p) const {
  requireDimension(p.m_dimension,
                   "Geo_Region::containsPoint: Geo_Point has different number of dimensions.");
  for (uint32_t i = 0; i < m_dimension; ++i)
    if (m_low.get()[i] > p.m_coords[i] || m_high.get()[i] < p.m_coords[i]) return false;
  return true;
}

bool Geo_Region::touchesPoint(const Geo_Point& p) const {
  requireDimension(p.m_dimension,
                   "Geo_Region::touchesPoint: Geo_Point has different number of dimensions.");
  for (uint32_t i = 0; i < m_dimension; ++i)
    if (within(p.m_coords[i], m_low.get()[i]) || within(p.m_coords[i], m_high.get()[i]))
      return true;
  return false;
}

// Returns the overlap, or an inverted region when there is none, which callers can tell by a low
// above its high. Intervals 0..10 and 5..15 give 5..10.
Geo_Region Geo_Region::getIntersectingRegion(const Geo_Region& r) const {
  requireDimension(
      r.m_dimension,
      "Geo_Region::getIntersectingRegion: Regions have different number of dimensions.");
  Geo_Region out;
  out.makeInverted(m_dimension);
  // Every axis is tested before any result is written; otherwise a separation found on a later
  // axis would return a region with some axes already filled in.
  for (uint32_t i = 0; i < m_dimension; ++i)
    if (m_low.get()[i] > r.m_high.get()[i] || m_high.get()[i] < r.m_low.get()[i]) return out;
  for (uint32_t i = 0; i < m_dimension; ++i) {
    out.m_low.get()[i] = std::max(m_low.get()[i], r.m_low.get()[i]);
    out.m_high.get()[i] = std::min(m_high.get()[i], r.m_high.get()[i]);
  }
  return out;
}

// Gives the area of the overlap without building a region. Boxes (0, 0)..(10, 10) and (5, 8)..(15,
// 20) overlap by 5 and 2, so the result is 10; boxes that only share an edge give 0.
double Geo_Region::getIntersectingArea(const Geo_Region& r) const {
  requireDimension(r.m_dimension,
                   "Geo_Region::getIntersectingArea: Regions have different number of dimensions.");
  double area = 1.0;
  for (uint32_t i = 0; i < m_dimension; ++i) {
    // The early return is needed for more than speed: on two separated axes both differences would
    // be negative and their product a positive area.
    if (m_low.get()[i] > r.m_high.get()[i] || m_high.get()[i] < r.m_low.get()[i]) return 0.0;
    area *=
        std::min(m_high.get()[i], r.m_high.get()[i]) - std::max(m_low.get()[i], r.m_low.get()[i]);
  }
  return area;
}

// Total length of the box's edges: each extent occurs on 2^(d-1) parallel edges. A 3 by 4
// rectangle gives 2 x 7 = 14, its perimeter; a 1 by 2 by 3 box gives 4 x 6 = 24.
double Geo_Region::getMargin() const {
  if (m_dimension == 0) return 0.0;
  double sum = 0.0;
  for (uint32_t i = 0; i < m_dimension; ++i) sum += m_high.get()[i] - m_low.get()[i];
  return std::pow(2.0, double(m_dimension) - 1.0) * sum;
}

// Grows this region in place to cover r as well; bounds never move inwards. Combining 0..4 with
// 2..9 gives 0..9. A union over many regions therefore has to start from an inverted one, or old
// bounds stay in the result.
void Geo_Region::combineRegion(const Geo_Region& r) {
  requireDimension(r.m_dimension,
                   "Geo_Region::combineRegion: Geo_Region has different number of dimensions.");
  for (uint32_t i = 0; i < m_dimension; ++i) {
    m_low.get()[i] = std::min(m_low.get()[i], r.m_low.get()[i]);
    m_high.get()[i] = std::max(m_high.get()[i], r.m_high.get()[i]);
  }
}

// The first point combined into an inverted region becomes both its low and its high, a box of no
// extent that later points widen.
void Geo_Region::combinePoint(const Geo_Point& p) {
  requireDimension(p.m_dimension,
                   "Geo_Region::combinePoint: Geo_Point has different number of dimensions.");
  for (uint32_t i = 0; i < m_dimension; ++i) {
    m_low.get()[i] = std::min(m_low.get()[i], p.m_coords[i]);
    m_high.get()[i] = std::max(m_high.get()[i], p.m_coords[i]);
  }
}

// Must not be called with out and in the same object: the assignment would overwrite in before it
// is combined. This region itself stays unchanged.
void Geo_Region::getCombinedRegion(Geo_Region& out, const Geo_Region& in) const {
  requireDimension(in.m_dimension,
                   "Geo_Region::getCombinedRegion: Regions have different number of dimensions.");
  out = *this;
  out.combineRegion(in);
}

double Geo_Region::getLow(uint32_t axis) const {
  if (axis >= m_dimension) throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, axis);
  return m_low.get()[axis];
}

double Geo_Region::getHigh(uint32_t axis) const {
  if (axis >= m_dimension) throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, axis);
  return m_high.get()[axis];
}

// On an inverted region low exceeds high on every axis, so any finite coordinate replaces both
// bounds in the first combine.
void Geo_Region::makeInverted(uint32_t dimension) {
  setDimension(dimension);
  std::fill(m_low.get(), m_low.get() + m_dimension, DBL_MAX);
  std::fill(m_high.get(), m_high.get() + m_dimension, -DBL_MAX);
}

void Geo_Region::setDimension(uint32_t dimension) {
  if (dimension == m_dimension) return;
  // Allocate both before changing anything, so a failure leaves the region whole.
  auto low = std::make_unique_for_overwrite<double[]>(dimension);
  auto high = std::make_unique_for_overwrite<double[]>(dimension);
  m_low = std::move(low);
  m_high = std::move(high);
  m_dimension = dimension;
}

// The dimension must be set beforehand, since it decides how many values are read from each source
// and the arrays are not resized here.
void Geo_Region::setCoordinates(const double* low, const double* high) {
  std::copy(low, low + m_dimension, m_low.get());
  std::copy(high, high + m_dimension, m_high.get());
}

uint32_t Geo_Region::getByteSize() const { return 4 + 16 * m_dimension; }

void Geo_Region::storeToBytes(uint8_t** data, uint32_t& length) const {
  length = getByteSize();
  // The unique_ptr frees the block if writing throws; once released, the array is the caller's to
  // free with delete[].
  auto bytes = std::make_unique<uint8_t[]>(length);
  Geo_ByteWriter out(bytes.get(), length);
  out.u32(m_dimension);
  // All lows precede all highs, and loadFromBytes reads them in the same order; interleaving them
  // by axis would change the stored form.
  for (uint32_t i = 0; i < m_dimension; ++i) out.f64(m_low.get()[i]);
  for (uint32_t i = 0; i < m_dimension; ++i) out.f64(m_high.get()[i]);
  *data = bytes.release();
}

void Geo_Region::loadFromBytes(const uint8_t* data, uint32_t length) {
  Geo_ByteReader in(data, length, "Geo_Region::loadFromBytes: Deserialization problem.");
  // The check that follows works in 64 bits, since a dimension of 0x10000000 times 16 would wrap
  // to 0 in 32 bits and let a short record through. It also precedes setDimension, so a record
  // refused there leaves the region unchanged.
  uint32_t dimension = in.u32();
  // Check the stored dimension against the bytes before it sizes anything.
  in.require(16 * uint64_t(dimension));
  setDimension(dimension);
  for (uint32_t i = 0; i < m_dimension; ++i) m_low.get()[i] = in.f64();
  for (uint32_t i = 0; i < m_dimension; ++i) m_high.get()[i] = in.f64();
}

// Finds the concrete shape and forwards to the matching typed test, which also checks the
// dimension. Any shape other than a region or a point throws.
bool Geo_Region::intersectsShape(const ITC_Shape& shape) const {
  if (auto r = dynamic_cast<const Geo_Region*>(&shape)) return intersectsRegion(*r);
  if (auto p = dynamic_cast<const Geo_Point*>(&shape)) return containsPoint(*p);
  throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                            "Geo_Region::intersectsShape: Not implemented yet!");
}

bool Geo_Region::containsShape(const ITC_Shape& shape) const {
  if (auto r = dynamic_cast<const Geo_Region*>(&shape)) return containsRegion(*r);
  if (auto p = dynamic_cast<const Geo_Point*>(&shape)) return containsPoint(*p);
  throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, "Geo_Region::containsShape: Not implemented yet!");
}

bool Geo_Region::touchesShape(const ITC_Shape& shape) const {
  if (auto r = dynamic_cast<const Geo_Region*>(&shape)) return touchesRegion(*r);
  if (auto p = dynamic_cast<const Geo_Point*>(&shape)) return touchesPoint(*p);
  throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, "Geo_Region::touchesShape: Not implemented yet!");
}

// The casts matter for overload choice: they select the Geo_Region or Geo_Point version, whereas
// passing shape itself on would call this function again.
double Geo_Region::getMinimumDistance(const ITC_Shape& shape) const {
  if (auto r = dynamic_cast<const Geo_Region*>(&shape)) return getMinimumDistance(*r);
  if (auto p = dynamic_cast<const Geo_Point*>(&shape)) return getMinimumDistance(*p);
  throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                            "Geo_Region::getMinimumDistance: Not implemented yet!");
}

// The midpoint of each axis, so 2..10 gives 6. An inverted region yields 0 everywhere, as its two
// bounds cancel.
void Geo_Region::getCenter(Geo_Point& out) const {
  out.setDimension(m_dimension);
  for (uint32_t i = 0; i < m_dimension; ++i)
    out.m_coords[i] = (m_low.get()[i] + m_high.get()[i]) * 0.5;
}

void Geo_Region::getMBR(Geo_Region& out) const { out = *this; }

// The product of the extents, so one flat axis makes it 0, and a region without axes gives 1. Each
// extent of an inverted region overflows to minus infinity, so combine something into it before
// asking for its area.
double Geo_Region::getArea() const {
  double area = 1.0;
  for (uint32_t i = 0; i < m_dimension; ++i) area *= m_high.get()[i] - m_low.get()[i];
  return area;
}

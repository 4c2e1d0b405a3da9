/*
 * Holds a circle as a centre and a radius, from which the envelope, area and perimeter are
 * computed at each call, so no cached value needs refreshing after a setter, Move or Load.
 */
#pragma once
// A circle: centre and radius, the radius kept as set (negative too). Its
// body is the centre's x, y, z and the radius (geometry_stream.cpp).

#include "geometry/gis_geometry.h"
#include "itf_shapes.h"

namespace korvath_map {

class Gis_Circle final : public Gis_Geometry<Gis_Circle, ITF_Circle> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Circle";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Circle", L"Gis_Circle");

  Gis_Circle() = default;
  Gis_Circle(const Gis_PointXYZ& center, double radius) : m_center(center), m_radius(radius) {}
  Gis_Circle* Copy() const { return new (std::nothrow) Gis_Circle(m_center, m_radius); }

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int32_t GetGeometryType() override { return kGeometryCircle; }
  // A negative radius swaps the sides: centre (0, 0) with radius -2 gives left 2, top -2, right
  // -2, bottom 2.
  int GetEnvelope(Gis_EnvelopeRect* out) override;
  // The mode has no effect on the answer.
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override;
  int Move(const double* dx, const double* dy) override;

  void SetCenter(const Gis_PointXYZ* center) override { m_center = *center; }
  void GetCenter(Gis_PointXYZ* out) override { *out = m_center; }
  void SetRadius(const double* radius) override { m_radius = *radius; }
  void GetRadius(double* out) override { *out = m_radius; }
  // The radius is squared, so -2 and 2 both give 12.5663708, whereas the perimeter keeps the
  // radius's sign.
  void GetArea(double* out) override;
  void GetPerimeter(double* out) override;

 private:
  Gis_PointXYZ m_center{0, 0, 0};
  double m_radius = 0;
};

}  // namespace korvath_map

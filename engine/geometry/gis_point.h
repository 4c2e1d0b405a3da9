/*
 * Wraps one coordinate triple as a geometry object. Every accessor works directly on that triple,
 * so a change shows at once in the envelope, the saved body and later copies.
 */
#pragma once
// The point geometry: one Gis_PointXYZ. Its body is x, y, z
// (geometry_stream.cpp).

#include "geometry/gis_geometry.h"
#include "itf_points.h"

namespace korvath_map {

class Gis_Point final : public Gis_Geometry<Gis_Point, ITF_Point> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Point";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Point", L"Gis_Point");

  Gis_Point() = default;
  explicit Gis_Point(const Gis_PointXYZ& point) : m_point(point) {}
  // Null when memory runs out; Clone passes the result on to HandOut.
  Gis_Point* Copy() const { return new (std::nothrow) Gis_Point(m_point); }

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int32_t GetGeometryType() override { return kGeometryPoint; }
  int GetEnvelope(Gis_EnvelopeRect* out) override;
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override;
  int Move(const double* dx, const double* dy) override;

  // The setters and getters from here to GetCoords read or write through their pointer unchecked,
  // so callers must pass a valid one.
  void SetX(const double* value) override { m_point.x = *value; }
  void SetY(const double* value) override { m_point.y = *value; }
  void SetZ(const double* value) override { m_point.z = *value; }
  void GetX(double* out) override { *out = m_point.x; }
  void GetY(double* out) override { *out = m_point.y; }
  void GetZ(double* out) override { *out = m_point.z; }
  void SetCoords(const Gis_PointXYZ* point) override { m_point = *point; }
  void GetCoords(Gis_PointXYZ* out) override { *out = m_point; }

  // Sets the point in place, as the display and the symbols do.
  void SetXYZ(const double* x, const double* y, const double* z) { m_point = {*x, *y, *z}; }
  // A reference into this object: it follows later moves and sets, and must not outlive the point.
  const Gis_PointXYZ& Coords() const { return m_point; }

 private:
  // A point made without coordinates sits at the origin.
  Gis_PointXYZ m_point{0, 0, 0};
};

}  // namespace korvath_map

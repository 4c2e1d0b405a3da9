#pragma once
// The point geometry: one Gis_PointXYZ. Its body is x, y, z
// (geometry_stream.cpp).

#include "gis_geometry.h"
#include "itf_points.h"

namespace korvath_map {

class Gis_Point final : public Gis_Geometry<Gis_Point, ITF_Point> {
public:
  static constexpr const wchar_t* kClassName = L"Gis_Point";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Point", L"Gis_Point");

  Gis_Point() = default;
  explicit Gis_Point(const Gis_PointXYZ& point) : point_(point) {}
  Gis_Point* Copy() const { return new (std::nothrow) Gis_Point(point_); }

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int32_t GetGeometryType() override { return kGeometryPoint; }
  int GetEnvelope(Gis_EnvelopeRect* out) override;
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override;
  int Move(const double* dx, const double* dy) override;

  void SetX(const double* value) override { point_.x = *value; }
  void SetY(const double* value) override { point_.y = *value; }
  void SetZ(const double* value) override { point_.z = *value; }
  void GetX(double* out) override { *out = point_.x; }
  void GetY(double* out) override { *out = point_.y; }
  void GetZ(double* out) override { *out = point_.z; }
  void SetCoords(const Gis_PointXYZ* point) override { point_ = *point; }
  void GetCoords(Gis_PointXYZ* out) override { *out = point_; }

  // Sets the point in place, as the display and the symbols do.
  void SetXYZ(const double* x, const double* y, const double* z) { point_ = {*x, *y, *z}; }
  const Gis_PointXYZ& Coords() const { return point_; }

private:
  Gis_PointXYZ point_{0, 0, 0};
};

}  // namespace korvath_map

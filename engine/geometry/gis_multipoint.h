#pragma once
// An ordered set of points held by value; the same coordinates may occur
// more than once. Its body is a count and the points (geometry_stream.cpp).

#include <vector>

#include "geometry/gis_geometry.h"
#include "itf_points.h"

namespace korvath_map {

class Gis_MultiPoint final : public Gis_Geometry<Gis_MultiPoint, ITF_MultiPoint> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_MultiPoint";
  static constexpr const wchar_t* kNames[] =
      GIS_GEOMETRY_NAMES(L"ITF_MultiPoint", L"Gis_MultiPoint");

  Gis_MultiPoint* Copy() const;

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int32_t GetGeometryType() override { return kGeometryMultiPoint; }
  int GetEnvelope(Gis_EnvelopeRect* out) override;
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override;
  int Move(const double* dx, const double* dy) override;

  int AddPoint(const Gis_PointXYZ* point) override;
  int RemovePoint(uint32_t index) override;
  void Clear() override { m_points.clear(); }
  int GetPoint(Gis_PointXYZ* out, uint32_t index) override;
  int ReservedPointQuery() override { return 0; }
  uint32_t GetPointCount() override { return static_cast<uint32_t>(m_points.size()); }

 private:
  std::vector<Gis_PointXYZ> m_points;  // insertion order
};

}  // namespace korvath_map

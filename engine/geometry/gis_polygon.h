#pragma once
// An area feature: a list of held rings. All rings are equal: a hole is a
// ring running the other way round, so its signed area subtracts. Its
// body is a ring count and a ring body per ring (geometry_stream.cpp).

#include "geometry/gis_member_list_of.h"
#include "geometry/gis_ring.h"
#include "itf_polys.h"

namespace korvath_map {

class Gis_Polygon final : public Gis_MemberListOf<Gis_Polygon, ITF_Polygon, ITF_Ring, Gis_Ring> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Polygon";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Polygon", L"Gis_Polygon");

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int32_t GetGeometryType() override { return kGeometryPolygon; }

  int AddRing(ITF_Ring* ring) override { return AddMember(ring); }
  int RemoveRing(uint32_t index) override { return RemoveMember(index); }
  int GetRing(ITF_Ring** out, uint32_t index) override { return GiveMember(out, index); }
  int ReservedRingQuery() override { return 0; }
  uint32_t GetRingCount() override { return MemberCount(); }
  int GetArea(double* out) override;
  int GetPerimeter(double* out) override;
  int IsValid() override { return 1; }
};

}  // namespace korvath_map

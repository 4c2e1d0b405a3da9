#pragma once
// A line feature: a list of held paths. Its body is a part count and a
// path body per part (geometry_stream.cpp).

#include "geometry/gis_member_list_of.h"
#include "geometry/gis_path.h"
#include "itf_polys.h"

namespace korvath_map {

class Gis_Polyline final : public Gis_MemberListOf<Gis_Polyline, ITF_Polyline, ITF_Path, Gis_Path> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Polyline";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Polyline", L"Gis_Polyline");

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int32_t GetGeometryType() override { return kGeometryPolyline; }

  int AddPart(ITF_Path* part) override { return AddMember(part); }
  int RemovePart(uint32_t index) override { return RemoveMember(index); }
  int GetPart(ITF_Path** out, uint32_t index) override { return GiveMember(out, index); }
  int ReservedPartQuery() override { return 0; }
  uint32_t GetPartCount() override { return MemberCount(); }
  int GetLength(double* out) override;
  int IsValid() override { return 1; }

  int PartAt(uint32_t index, Gis_ObjPtr<ITF_Path>* out) const { return MemberAt(index, out); }
};

}  // namespace korvath_map

#pragma once
// A new vector layer file of the benchmarks, and its features added as a
// bulk import adds them: in one transaction, with auto-store off.

#include <string>
#include <utility>

#include "carto_exports.h"
#include "data/gis_column_info.h"
#include "data/gis_fields.h"
#include "geo_path.h"
#include "itf_geometry.h"
#include "layers/gis_kel_layer.h"
#include "layers/sqlite_database.h"

namespace ombrix_bench {

// A layer at `path` (the database's, ".db") of that geometry kind, with
// `fields`, measure code 1.
inline korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer> NewKelLayer(
    const std::string& path, int32_t kind, korvath_map::Gis_Fields* fields) {
  using namespace korvath_map;
  Gis_ObjPtr<Gis_ColumnInfo> info(new Gis_ColumnInfo());
  info->SetGeometryKind(kind);
  info->SetMeasureCode(1);
  ITF_Layer* raw = nullptr;
  create_kellayer(Geo_PathFromNative(path).c_str(), &raw, info.get(), fields, L"", L"", 0);
  Gis_ObjPtr<ITF_Layer> layer;
  layer.Adopt(raw);
  return layer;
}

// `count` features, the i-th the geometry and values text `feature(i)`
// gives as a pair.
template <class Feature>
void FillKelLayer(korvath_map::Gis_KelLayer* layer, int count, Feature feature) {
  layer->SetAutoStore(0);
  layer->GetDatabase()->Execute("begin");
  for (int i = 0; i < count; ++i) {
    auto [geometry, values] = feature(i);
    layer->AddFeature(std::move(geometry), values, "");
  }
  layer->GetDatabase()->Execute("commit");
}

}  // namespace ombrix_bench

// The agent's two operations that make a new layer file out of chosen
// features of the attached layer: a copy of them, and a line through
// points. The new layer gets the attached layer's schema, texts and kind,
// and stores its metadata once, when it is released.

#include <vector>

#include "geometry/gis_path.h"
#include "geometry/gis_point.h"
#include "geometry/gis_polyline.h"
#include "layers/gis_kel_layer.h"
#include "layers/gis_vector_layer_agent.h"

namespace korvath_map {

namespace {

constexpr int32_t kPointLayer = 1;
constexpr int32_t kLineLayer = 3;

// An open layer at `path` shaped like `source`, or null. A path naming
// the source's own files is refused: making the new files would empty
// the source's data file while it is mapped.
Gis_ObjPtr<Gis_KelLayer> NewLayerLike(Gis_VectorLayer& source, ITF_ColumnInfo* columnInfo,
                                      const wchar_t* path) {
  if (!path || source.UsesFilesOf(path)) return {};
  Gis_ObjPtr<ITF_Fields> schema;
  source.GetFields(&schema);
  Gis_ObjPtr<Gis_KelLayer> layer(new Gis_KelLayer());
  layer->Create(path, columnInfo, schema.get(), source.GetLayerInfoText(),
                source.GetLayerNoteText(), source.IsGoogleKind());
  if (!layer->IsOpen()) return {};
  layer->SetAutoStore(0);
  return layer;
}

}  // namespace

// One transaction for all the rows, so the copy pays one commit.
int Gis_VectorLayerAgent::CopyFeaturesToNewLayer(ITF_IntArray* ids, const wchar_t* path) {
  const std::vector<int32_t> wanted = IdsOf(ids);
  if (!Layer() || wanted.empty()) return 0;
  try {
    Gis_ObjPtr<ITF_ColumnInfo> columnInfo;
    Layer()->GetColumnInfo(&columnInfo);
    Gis_ObjPtr<Gis_KelLayer> copy = NewLayerLike(*Layer(), columnInfo.get(), path);
    if (!copy) return 0;
    SqliteDatabase& db = *copy->GetDatabase();
    db.Execute("begin");
    for (int32_t id : wanted) {
      Gis_ObjPtr<ITF_Geometry> geometry;
      std::string values, symbolKey;
      if (Layer()->GetFeatureParts(uint32_t(id), &geometry, &values, &symbolKey))
        copy->AddFeatureWithId(uint32_t(id), geometry, values, symbolKey);
    }
    try {
      db.Execute("commit");
    } catch (const Geo_Exception&) {
      db.Execute("rollback");
      return 0;
    }
    return 1;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

// The values and symbol key are those of the last point read.
int Gis_VectorLayerAgent::JoinPointsToNewLineLayer(ITF_IntArray* ids, const wchar_t* path) {
  const std::vector<int32_t> wanted = IdsOf(ids);
  if (!Layer() || wanted.empty()) return 0;
  Gis_ObjPtr<ITF_ColumnInfo> columnInfo;
  Layer()->GetColumnInfo(&columnInfo);
  if (!columnInfo || columnInfo->GetGeometryKind() != kPointLayer) return 0;
  columnInfo->SetGeometryKind(kLineLayer);
  Gis_ObjPtr<Gis_KelLayer> line = NewLayerLike(*Layer(), columnInfo.get(), path);
  if (!line) return 0;

  Gis_ObjPtr<Gis_Polyline> polyline(new Gis_Polyline());
  Gis_ObjPtr<Gis_Path> vertices(new Gis_Path());
  std::string values, symbolKey;
  for (int32_t id : wanted) {
    Gis_ObjPtr<ITF_Geometry> geometry;
    if (!Layer()->GetFeatureParts(uint32_t(id), &geometry, &values, &symbolKey)) continue;
    Gis_ObjPtr<ITF_Point> point;
    if (!point.QueryFrom(geometry.get(), L"Gis_Point")) continue;
    Gis_PointXYZ at{};
    point->GetCoords(&at);
    vertices->AddPoint(&at, 0);
  }
  polyline->AddPart(vertices.get());
  Gis_ObjPtr<ITF_Geometry> shape;
  shape.QueryFrom(polyline.get(), L"ITF_Geometry");
  line->AddFeature(shape, values, symbolKey);
  return 1;
}

}  // namespace korvath_map

#pragma once
// What the vector layer tests share: a temporary folder, a layer made
// there by `create_kellayer` with three attribute columns (an integer
// "n", a double "d" and a text "s"), points and squares to store, and
// the layer's own class behind its ITF_Layer.

#include <gtest/gtest.h>

#include <string>

#include "carto_exports.h"
#include "data/gis_column_info.h"
#include "data/gis_fields.h"
#include "geo_path.h"
#include "geometry/gis_point.h"
#include "geometry_test_util.h"
#include "layers/gis_kel_layer.h"
#include "temp_folder.h"

namespace korvath_map::test {

inline Gis_ObjPtr<Gis_ColumnInfo> ColumnInfoOf(int32_t geometryKind, int32_t units) {
  Gis_ObjPtr<Gis_ColumnInfo> info(new Gis_ColumnInfo());
  info->SetGeometryKind(geometryKind);
  info->SetMeasureCode(units);
  return info;
}

inline Gis_ObjPtr<Gis_Fields> ThreeFields() {
  Gis_ObjPtr<Gis_Fields> fields(new Gis_Fields());
  fields->AddField(L"n", kFieldInt32, 0, 1, L"7");
  fields->AddField(L"d", kFieldDouble, 0, 1, L"0.5");
  fields->AddField(L"s", kFieldText, 0, 1, L"");
  return fields;
}

inline Gis_ObjPtr<ITF_Geometry> PointAt(double x, double y) {
  Gis_ObjPtr<Gis_Point> point(new Gis_Point());
  const Gis_PointXYZ at{x, y, 0};
  point->SetCoords(&at);
  Gis_ObjPtr<ITF_Geometry> geometry;
  geometry.QueryFrom(point.get(), L"ITF_Geometry");
  return geometry;
}

inline Gis_ObjPtr<ITF_Geometry> SquareAt(double x, double y, double side) {
  Gis_ObjPtr<ITF_Geometry> geometry;
  geometry.QueryFrom(PolygonOf({Square(x, y, side)}).get(), L"ITF_Geometry");
  return geometry;
}

// The values text of a stored feature, read as a feature.
inline std::string ValuesOf(Gis_KelLayer* layer, uint32_t id) {
  std::string values;
  Gis_ObjPtr<ITF_Geometry> geometry;
  EXPECT_EQ(layer->GetFeatureParts(id, &geometry, &values, nullptr), 1) << id;
  return values;
}

class KelLayerTest : public ::testing::Test {
 protected:
  std::wstring PathOf(const std::string& name) const {
    return Geo_PathFromNative(m_folder.join(name + ".db"));
  }
  std::string Base(const std::string& name = "roads") const { return m_folder.join(name); }

  // A new layer, or null when the export refuses it.
  Gis_ObjPtr<ITF_Layer> Create(const std::string& name = "roads", int32_t geometryKind = 1,
                               int32_t units = 1, ITF_Obj* fields = nullptr, int kind = 0,
                               const std::wstring& info = L"info",
                               const std::wstring& note = L"note") {
    Gis_ObjPtr<Gis_ColumnInfo> columnInfo = ColumnInfoOf(geometryKind, units);
    Gis_ObjPtr<Gis_Fields> three = ThreeFields();
    ITF_Layer* raw = nullptr;
    Gis_ObjPtr<ITF_Layer> layer;
    if (create_kellayer(PathOf(name).c_str(), &raw, columnInfo.get(),
                        fields ? fields : static_cast<ITF_Fields*>(three.get()), info.c_str(),
                        note.c_str(), kind))
      layer.Adopt(raw);
    return layer;
  }
  Gis_ObjPtr<ITF_Layer> Load(const std::string& name = "roads", int editsRefused = 0) {
    ITF_Layer* raw = nullptr;
    Gis_ObjPtr<ITF_Layer> layer;
    if (load_kellayer(PathOf(name).c_str(), &raw, editsRefused, 0)) layer.Adopt(raw);
    return layer;
  }
  static Gis_KelLayer* Kel(ITF_Layer* layer) {
    return static_cast<Gis_KelLayer*>(Gis_VectorLayer::From(layer));
  }

  ombrix_test::TempFolder m_folder;
};

}  // namespace korvath_map::test

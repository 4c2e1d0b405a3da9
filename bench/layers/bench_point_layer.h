#pragma once
// The vector layer of points the layer benchmarks fill: three attribute
// columns, an integer "n", a double "d" and a text "s", holding i, i / 2
// and "name i" for the i-th point.

#include <string>

#include "feature_grid.h"
#include "new_kel_layer.h"

namespace ombrix_bench {

inline std::string PointValues(int i) {
  return std::to_string(i) + "\n" + std::to_string(i * 0.5) + "\nname " + std::to_string(i) + "\n";
}

// A new layer file at `path` (the database's path, ".db").
inline korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer> NewPointLayer(const std::string& path) {
  using namespace korvath_map;
  Gis_ObjPtr<Gis_Fields> fields(new Gis_Fields());
  fields->AddField(L"n", kFieldInt32, 0, 1, L"0");
  fields->AddField(L"d", kFieldDouble, 0, 1, L"0");
  fields->AddField(L"s", kFieldText, 0, 1, L"");
  return NewKelLayer(path, 1, fields.get());
}

// `count` points, the i-th at (x(i), y(i)), added in one transaction with
// auto-store off.
inline void FillPointLayer(korvath_map::Gis_KelLayer* layer, int count, double (*x)(int),
                           double (*y)(int)) {
  FillKelLayer(layer, count, [&](int i) { return std::pair(PointAt(x(i), y(i)), PointValues(i)); });
}

}  // namespace ombrix_bench

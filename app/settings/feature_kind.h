#pragma once
// The geometry kinds of features: one row per kind in kFeatureKinds, and
// every fact in which the kinds differ that no code has to decide read from
// the row. A kind is kept as its number: a feature type's featherType in
// the data dictionary store, the LayerType of the project and
// configuration files, and a layer's column information in the engine,
// whose geometry type of the same number its features have. A new kind is
// an enumerator, a row, and what it does that no column says: how its
// geometry is built, drawn and measured, and how a sketch of it is
// collected.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "itf_geometry.h"

enum FeatureKind : std::int32_t {
  FeatureKindNone = korvath_map::kGeometryNone,  // no layer, or one without column information
  FeatureKindPoint = korvath_map::kGeometryPoint,
  FeatureKindMultiPoint = korvath_map::kGeometryMultiPoint,  // only loaded layers have it
  FeatureKindLine = korvath_map::kGeometryPath,
  FeatureKindPolygon = korvath_map::kGeometryRing,
};

struct FeatureKindRow {
  FeatureKind kind;
  const wchar_t* name;            // shown for a feature type; null: no feature type has the kind
  const wchar_t* builtInType;     // the data dictionary's built-in feature type of the kind
  int tapPicture;                 // ID_WORK_COLLECT_MODE's band cell, collecting by tapping
  int gnssPicture;                // the same, collecting from the receiver
  const wchar_t* collecting;      // the collection banner's state; null: no banner
  const wchar_t* inserting;       // the same while a vertex is averaged in; null: never
  std::size_t minimumVertices;    // a saved sketch or an edited part has as many at least
  const wchar_t* tooFewVertices;  // why a sketch with fewer is not saved
};

// In the enumerators' order. Layers without a kind, and multipoint layers,
// show a point layer's pictures; a multipoint layer's banner is a point
// layer's as well.
inline constexpr FeatureKindRow kFeatureKinds[] = {
    // kind, name, built-in type, pictures (tap, GNSS), banner (collecting,
    // inserting), minimum vertices and why fewer are refused
    {FeatureKindNone, nullptr, nullptr, 1, 11, nullptr, nullptr, 0, nullptr},
    {FeatureKindPoint, L"点", L"系统点", 1, 11, L"点采集中", nullptr, 0, nullptr},
    {FeatureKindMultiPoint, nullptr, nullptr, 1, 11, L"点采集中", nullptr, 0, nullptr},
    {FeatureKindLine, L"线", L"系统线", 8, 14, L"线采集中", L"线插点中", 2,
     L"保存失败，线对象中至少包含两个点"},
    {FeatureKindPolygon, L"面", L"系统面", 9, 15, L"面采集中", L"面插点中", 3,
     L"保存失败，面对象中至少包含三个点"},
};

// The row of a kind; a number outside the table (a file may hold any)
// has the row of no kind.
constexpr const FeatureKindRow& FeatureKindRowOf(std::int32_t kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < std::size(kFeatureKinds) ? kFeatureKinds[index] : kFeatureKinds[0];
}

// The kind a layer's column information or a file holds as `number`;
// FeatureKindNone for a number outside the table.
constexpr FeatureKind FeatureKindOf(std::int32_t number) { return FeatureKindRowOf(number).kind; }

// Kinds whose features are positions rather than chains of vertices.
constexpr bool IsPointKind(std::int32_t kind) {
  return kind == FeatureKindPoint || kind == FeatureKindMultiPoint;
}

// The kind's bit in a set of kinds (FieldTypeRow::kinds).
constexpr unsigned FeatureKindBit(FeatureKind kind) { return 1u << static_cast<unsigned>(kind); }

namespace feature_kind_checks {

constexpr bool RowsStandInTheEnumeratorsOrder() {
  for (std::size_t i = 0; i < std::size(kFeatureKinds); ++i)
    if (kFeatureKinds[i].kind != static_cast<FeatureKind>(i)) return false;
  return true;
}

}  // namespace feature_kind_checks

static_assert(feature_kind_checks::RowsStandInTheEnumeratorsOrder(),
              "the rows follow the enumerators, one each");

#pragma once
// The geometry kinds of features: one row per kind in kFeatureKinds, and
// every fact in which the kinds differ that no code has to decide read from
// the row. A kind is kept as its number: a feature type's featherType in
// the data dictionary store, the LayerType of the project and
// configuration files, and the geometry kind of a layer's column
// information in the engine. It is not the engine's geometry type of its
// features (GetGeometryType): points and multipoints share their number
// with it, but a line's features are polylines (type 5) and an area's
// polygons (type 6). A new kind is an enumerator, a row, and what it does
// that no column says: how its geometry is built, drawn and measured, and
// how a sketch of it is collected.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "resources/map_tool.h"
#include "settings/band_pictures.h"

enum FeatureKind : std::int32_t {
  FeatureKindNone = 0,  // no layer, or one without column information
  FeatureKindPoint = 1,
  FeatureKindMultiPoint = 2,  // only loaded layers have it
  FeatureKindLine = 3,
  FeatureKindPolygon = 4,
};

struct FeatureKindRow {
  FeatureKind kind;
  const wchar_t* name;            // shown for a feature type; null: no feature type has the kind
  const wchar_t* builtInType;     // the data dictionary's built-in feature type of the kind
  BandPicture tapPicture;         // ID_WORK_COLLECT_MODE's picture, collecting by tapping
  BandPicture gnssPicture;        // the same, collecting from the receiver
  MapTool tapTool;                // the map tool that collects it by tapping; ToolNone: none
  int listPicture;                // its layers' image in the layer lists (layer_list_images.h);
                                  // -1: the image of a layer of no kind
  const wchar_t* collecting;      // the collection banner's state; null: no banner
  const wchar_t* inserting;       // the same while a vertex is averaged in; null: never
  std::size_t minimumVertices;    // a saved sketch or an edited part has as many at least
  const wchar_t* tooFewVertices;  // why a sketch with fewer is not saved
};

// In the enumerators' order. Layers without a kind, and multipoint layers,
// show a point layer's band pictures; a multipoint layer's banner and list
// image are a point layer's as well.
inline constexpr FeatureKindRow kFeatureKinds[] = {
    // kind, name, built-in type, band pictures (tap, GNSS), tapping tool,
    // list image, banner (collecting, inserting), minimum vertices and why
    // fewer are refused
    {FeatureKindNone, nullptr, nullptr, kBandTapPoint, kBandGnssPoint, ToolNone, -1, nullptr,
     nullptr, 0, nullptr},
    {FeatureKindPoint, L"点", L"系统点", kBandTapPoint, kBandGnssPoint, ToolTapPoint, 8,
     L"点采集中", nullptr, 0, nullptr},
    {FeatureKindMultiPoint, nullptr, nullptr, kBandTapPoint, kBandGnssPoint, ToolTapMultiPoint, 8,
     L"点采集中", nullptr, 0, nullptr},
    {FeatureKindLine, L"线", L"系统线", kBandTapLine, kBandGnssLine, ToolTapLine, 9, L"线采集中",
     L"线插点中", 2, L"保存失败，线对象中至少包含两个点"},
    {FeatureKindPolygon, L"面", L"系统面", kBandTapArea, kBandGnssArea, ToolTapArea, 10,
     L"面采集中", L"面插点中", 3, L"保存失败，面对象中至少包含三个点"},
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

// Whether `tool` is the tool that collects some kind by tapping.
constexpr bool IsTapTool(int tool) {
  for (const FeatureKindRow& row : kFeatureKinds)
    if (row.tapTool != ToolNone && row.tapTool == tool) return true;
  return false;
}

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

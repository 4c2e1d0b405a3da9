#pragma once
// Attribute fields, feature types and layer entries: the plain value records
// that the feature-type store, the configuration file, the project settings
// file, the workspace manager and the dialogs hand to each other.

#include <cstdint>
#include <vector>

#include "geo_string.h"

// One attribute field of a feature type or work layer.
struct FieldDef {
  Geo_string name;          // the attribute field's name
  Geo_string typeName;      // "整型", "浮点型", ... (see FieldTypeCode)
  Geo_string defaultValue;  // text of the value a new feature gets
  Geo_string domain;        // allowed values joined by "," (see value_domain.h)
};

// Codes of the field types; the names beside them are the texts stored in
// FieldDef::typeName and shown by the dialogs.
enum FieldTypeCode : std::int32_t {
  FieldTypeInteger = 2,   // "整型"
  FieldTypeFloat = 4,     // "浮点型"
  FieldTypeText = 5,      // "字符型"
  FieldTypePhoto = 100,   // "照片型": file names of photos
  FieldTypeLength = 101,  // "长度型": filled by the program
  FieldTypeArea = 102,    // "面积型": filled by the program
  FieldTypeDate = 103,    // "日期型": filled by the program
};

// The seven field types with their names; the one table that turns either
// into the other.
struct FieldTypeEntry {
  FieldTypeCode code;
  const wchar_t* name;
};
inline constexpr FieldTypeEntry kFieldTypes[] = {
    {FieldTypeInteger, L"整型"}, {FieldTypeFloat, L"浮点型"},  {FieldTypeText, L"字符型"},
    {FieldTypePhoto, L"照片型"}, {FieldTypeLength, L"长度型"}, {FieldTypeArea, L"面积型"},
    {FieldTypeDate, L"日期型"},
};

// Geometry kind of a feature type (featherType).
enum FeatureKind : std::int32_t {
  FeatureKindPoint = 1,    // "点"
  FeatureKindLine = 3,     // "线"
  FeatureKindPolygon = 4,  // "面"
};

// A feature type's or layer's field dictionary and settings; its name
// travels beside it (LayerItem, or the argument of an operation).
struct FeatureTypeRec {
  std::vector<FieldDef> fields;   // the field dictionary, in field order
  std::int32_t LayerType = 0;     // FeatureKind, or the loaded layer's geometry type
  std::int32_t LayerVisible = 0;  // 1 shown, 0 hidden
  std::int32_t IsBaseMap = 0;     // 1 in the base-map list; never written to a file
  std::int32_t LayerEdit = 0;     // 1 for the current edit layer
  std::int32_t LayerVector = 0;   // 1 vector layer, anything else raster
};

// A named layer or feature type with its record.
struct LayerItem : FeatureTypeRec {
  Geo_string name;  // layer name (the LayerName attribute in the files)
};

// Position of the first entry named `name`, or items.end().
std::vector<LayerItem>::const_iterator FindLayerItem(const std::vector<LayerItem>& items,
                                                     const Geo_string& name);
std::vector<LayerItem>::iterator FindLayerItem(std::vector<LayerItem>& items,
                                               const Geo_string& name);

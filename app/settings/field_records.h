#pragma once
// Attribute fields, feature types and layer entries: the plain value records
// that the feature-type store, the configuration file, the project settings
// file, the workspace manager and the dialogs hand to each other.

#include <cstdint>
#include <vector>

#include "geo_string.h"
#include "settings/feature_kind.h"
#include "settings/field_type.h"

// One attribute field of a feature type or work layer.
struct FieldDef {
  Geo_string name;          // the attribute field's name
  Geo_string typeName;      // the name of its field type (field_type.h)
  Geo_string defaultValue;  // text of the value a new feature gets
  Geo_string domain;        // allowed values joined by "," (see value_domain.h)
};

// A field of that type, for code that defines fields by name.
inline FieldDef FieldOfType(const wchar_t* name, FieldType type, const wchar_t* defaultValue = L"",
                            const wchar_t* domain = L"") {
  return {name, FieldTypeRowOf(type).name, defaultValue, domain};
}

// A feature type's or layer's field dictionary and settings; its name
// travels beside it (LayerItem, or the argument of an operation).
struct FeatureTypeRec {
  std::vector<FieldDef> fields;   // the field dictionary, in field order
  std::int32_t LayerType = 0;     // the FeatureKind's number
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
std::vector<LayerItem>::iterator FindLayerItem(std::vector<LayerItem>& items,
                                               const Geo_string& name);

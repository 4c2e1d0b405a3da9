#pragma once
// Layer entries as the configuration file and the project settings file
// both store them (format at the top of layer_xml.cpp).

#include <memory>

#include "settings/field_records.h"
#include "settings/xml_file.h"

// The entry of an "item" element's "name" child: name from its first
// attribute, the four integers from their attributes, the field list from
// its children.
LayerItem ReadLayerEntry(const TiXmlElement* nameElement, bool isBaseMap);

// A new "item" element whose "name" child carries `name` and the four
// integers of `item`; with `withFields` one "item_col" per field. Null when
// a text has no place in the code page.
std::unique_ptr<TiXmlElement> MakeLayerEntry(const Geo_string& name, const LayerItem& item,
                                             bool withFields);

// The "name" child of the first "item" under `list` whose first attribute
// is `name`, else null.
TiXmlElement* FindLayerEntry(TiXmlElement* list, const Geo_string& name);

// Reads the field elements from `first` on: name from the attribute
// `nameAttribute` (the first attribute when null), then the texts of the
// children "FieldType", "FieldDefaultValue" and "FieldDomain".
void ReadFieldElements(const TiXmlElement* first, const char* nameAttribute,
                       std::vector<FieldDef>& fields);

// A layer entry, in the base-map list of config.xml (VeltoMLayer_Config) and
// in both layer lists of a project settings file:
//
//   <item>
//     <name LayerName="text" LayerType="n" LayerVisible="n" LayerEdit="n"
//           LayerVector="n">
//       <item_col FieldName="text">            one per field, in field order
//         <FieldType>type name</FieldType>
//         <FieldDefaultValue>text</FieldDefaultValue>
//         <FieldDomain>values joined by ","</FieldDomain>
//       </item_col>
//     </name>
//   </item>
//
// The attributes are written in this order and LayerName is the first: the
// readers take the name from the first attribute. The integers are decimal
// text; a missing one reads as 0. IsBaseMap is not stored: the list an entry
// sits in tells it. config.xml's writer leaves out the field elements; every
// reader takes them when present, a missing child text reading as empty.

#include "settings/layer_xml.h"

#include <memory>
#include <utility>

#include "settings/config_file.h"

namespace {

const char* const kLayerName = "LayerName";

// The integer attributes after LayerName, in file order.
struct IntAttribute {
  const char* name;
  std::int32_t FeatureTypeRec::*field;
};
constexpr IntAttribute kIntAttributes[] = {
    {"LayerType", &FeatureTypeRec::LayerType},
    {"LayerVisible", &FeatureTypeRec::LayerVisible},
    {"LayerEdit", &FeatureTypeRec::LayerEdit},
    {"LayerVector", &FeatureTypeRec::LayerVector},
};

Geo_string ChildText(const TiXmlElement* element, const char* name) {
  const TiXmlElement* child = element->FirstChildElement(name);
  return child ? XmlText(child) : Geo_string();
}

}  // namespace

LayerItem ReadLayerEntry(const TiXmlElement* nameElement, bool isBaseMap) {
  LayerItem item;
  item.name = XmlFirstAttribute(nameElement);
  for (const IntAttribute& attribute : kIntAttributes)
    item.*attribute.field = XmlIntAttribute(nameElement, attribute.name);
  item.IsBaseMap = isBaseMap ? 1 : 0;
  CConfigFile::ReadLayerFields(nameElement->FirstChildElement(), item.fields);
  return item;
}

std::unique_ptr<TiXmlElement> MakeLayerEntry(const Geo_string& name, const LayerItem& item,
                                             bool withFields) {
  auto entry = std::make_unique<TiXmlElement>("item");
  auto* nameElement = new TiXmlElement("name");
  entry->LinkEndChild(nameElement);
  if (!XmlSetAttribute(nameElement, kLayerName, name)) return nullptr;
  for (const IntAttribute& attribute : kIntAttributes)
    nameElement->SetAttribute(attribute.name, item.*attribute.field);
  if (withFields) {
    for (const FieldDef& field : item.fields) {
      auto* column = new TiXmlElement("item_col");
      nameElement->LinkEndChild(column);
      if (!XmlSetAttribute(column, "FieldName", field.name)) return nullptr;
      for (auto [child, text] : {std::pair{"FieldType", &field.typeName},
                                 std::pair{"FieldDefaultValue", &field.defaultValue},
                                 std::pair{"FieldDomain", &field.domain}}) {
        auto* element = new TiXmlElement(child);
        column->LinkEndChild(element);
        if (!XmlSetText(element, *text)) return nullptr;
      }
    }
  }
  return entry;
}

TiXmlElement* FindLayerEntry(TiXmlElement* list, const Geo_string& name) {
  for (TiXmlElement* item = list->FirstChildElement("item"); item;
       item = item->NextSiblingElement("item")) {
    TiXmlElement* nameElement = item->FirstChildElement("name");
    if (nameElement && XmlFirstAttribute(nameElement) == name) return nameElement;
  }
  return nullptr;
}

void ReadFieldElements(const TiXmlElement* first, const char* nameAttribute,
                       std::vector<FieldDef>& fields) {
  for (const TiXmlElement* column = first; column; column = column->NextSiblingElement()) {
    FieldDef field;
    field.name = nameAttribute ? XmlAttribute(column, nameAttribute) : XmlFirstAttribute(column);
    field.typeName = ChildText(column, "FieldType");
    field.defaultValue = ChildText(column, "FieldDefaultValue");
    field.domain = ChildText(column, "FieldDomain");
    fields.push_back(std::move(field));
  }
}

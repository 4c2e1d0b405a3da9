// Field dictionaries between the program's FieldDef lists and the
// engine's field schemas.

#include <string>

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "settings/field_type.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// A storage no type uses reads as text, the one type that holds any value.
const wchar_t* TypeNameOf(std::int32_t engineType) {
  const FieldTypeRow* row = FieldTypeReadBackFrom(engineType);
  return (row ? *row : FieldTypeRowOf(FieldType::Text)).name;
}

}  // namespace

// Adds one engine field for each FieldDef in list order, its storage looked up by type name. An
// empty list gives a schema without fields, not null. The result is typed ITF_Obj because the
// layer-creating calls take it so.
CWorkspaceMgr::ItfPtr<ITF_Obj> CWorkspaceMgr::BuildFields(
    const std::vector<FieldDef>& fields) const {
  ItfPtr<ITF_Obj> object;
  ItfPtr<ITF_Fields> schema;
  CreateEngineObject(L"Gis_Fields", object);
  if (!schema.QueryFrom(object.get(), L"ITF_Fields")) return nullptr;
  for (const FieldDef& field : fields) {
    schema->AddField(field.name.c_str(), FieldTypeNamed(field.typeName).storage, 0, 0,
                     field.defaultValue.c_str());
  }
  return object;
}

// The way back from BuildFields. The list is emptied first, so a null schema leaves it empty.
void CWorkspaceMgr::ReadFieldDefs(ITF_Fields* fields, std::vector<FieldDef>& out) const {
  out.clear();
  const std::uint32_t count = fields ? fields->GetFieldCount() : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const ItfPtr<ITF_Field> field =
        TakeOut<ITF_Field>([&](ITF_Field** out) { fields->GetField(i, out); });
    // A skipped field shifts those after it: if field 1 of 0 to 2 cannot be fetched, out[1] holds
    // field 2.
    if (!field) continue;
    FieldDef def;
    def.name = field->GetName();
    def.typeName = TypeNameOf(field->GetType());
    const ItfPtr<ITF_FieldValue> value =
        TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { field->GetDefaultValue(out); });
    if (value) {
      std::string text;
      def.defaultValue = Geo_string(value->ToString(text));
    }
    out.push_back(def);
  }
}

// Leaves m_agent attached to this layer. True with an empty list means a schema without fields;
// false means no attach or no schema.
bool CWorkspaceMgr::GetLayerFieldDefs(const Layer& layer, std::vector<FieldDef>& fields) {
  fields.clear();
  if (!AttachAgent(layer)) return false;
  const ItfPtr<ITF_Fields> schema =
      TakeOut<ITF_Fields>([&](ITF_Fields** out) { m_agent->GetFields(out); });
  ReadFieldDefs(schema.get(), fields);
  return static_cast<bool>(schema);
}

// A base-map layer is read from its engine schema, a work layer from the dictionary in the project
// settings. When the layer is not found or has no edit interface, the list keeps its old content.
bool CWorkspaceMgr::GetLayerFields(const Geo_string& name, std::vector<FieldDef>& fields) {
  Layer layer;
  if (!FindLayer(name, layer) || !GetEditLayerItf(layer)) return false;
  if (IsBaseLayer(layer)) return GetLayerFieldDefs(layer, fields);
  fields.clear();
  return CProjectSetting::ReadLayerDict(m_settings.GetPath(), name, fields);
}

// The project's own dictionaries win over a base-map layer of the same name.
bool CWorkspaceMgr::GetAllLayerFields(std::map<Geo_string, std::vector<FieldDef>>& dicts) {
  dicts.clear();
  if (!m_open || !CProjectSetting::ReadLayerDicts(m_settings.GetPath(), dicts)) return false;
  std::vector<Layer> layers;
  GetBaseLayers(layers);
  for (const Layer& layer : layers) {
    // Looks with count, since indexing would insert an empty entry for the name.
    if (!GetEditLayerItf(layer) || dicts.count(layer->GetName()) != 0) continue;
    // Indexing makes the entry before the schema is read, so a base layer that yields no fields is
    // still listed, with an empty list.
    GetLayerFieldDefs(layer, dicts[layer->GetName()]);
  }
  return true;
}

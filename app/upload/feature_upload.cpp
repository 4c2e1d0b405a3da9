/*
 * Turns one feature of a named layer into the envelope, WKB bytes and attribute text of a
 * GatherShape. The overload taking an id fetches the feature and passes it to the other, which
 * does the reading and attaches the layer again for its field definitions. Geometry and values
 * come from the feature itself, names and types from the layer. A false return can leave the shape
 * partly filled, since the envelope is written before the WKB conversion is tried.
 */
#include "upload/feature_upload.h"

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "settings/field_type.h"

using namespace korvath_map;

namespace {

// The server is told a value's engine storage, by the name of the field
// type that storage reads back as; 16-bit integers travel as integers.
const wchar_t* TypeText(std::int32_t storage) {
  // Both integer widths give one name, as kFieldInt16 is looked up as kFieldInt32. A storage
  // without a row gets the fallback text below.
  const FieldTypeRow* row =
      FieldTypeReadBackFrom(storage == kFieldInt16 ? std::int32_t(kFieldInt32) : storage);
  return row ? row->name : L"未知类型";
}

bool ReadWkb(const Gis_ObjPtr<ITF_Geometry>& geometry, std::vector<std::uint8_t>& wkb) {
  Gis_ObjPtr<ITF_Obj> object;
  Gis_ObjPtr<ITF_StreamX> stream;
  if (!CreateEngineObject(L"Gis_MemoryStream", object) ||
      !stream.QueryFrom(object.get(), L"ITF_StreamX"))
    return false;
  EngineGeometryToWkb(geometry, stream);
  const auto* bytes = static_cast<const std::uint8_t*>(stream->GetBuffer());
  // Replaces whatever the vector held. With a null buffer the range is empty and GetSize is not
  // asked: the vector ends up empty and the call still succeeds.
  wkb.assign(bytes, bytes + (bytes ? stream->GetSize() : 0));
  return true;
}

std::string AttributeText(ITF_VectorLayerAgent* agent, ITF_VectorFeature* feature) {
  const Gis_ObjPtr<ITF_Fields> fields =
      TakeOut<ITF_Fields>([&](ITF_Fields** out) { agent->GetFields(out); });
  std::string text;
  if (!fields) return text;
  const std::uint32_t count = fields->GetFieldCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    // Value and field are paired by index alone, so the layer's field order has to match the
    // feature's. A missing value leaves its piece empty and does not shift the pieces after it.
    const Gis_ObjPtr<ITF_FieldValue> value =
        TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(i, out); });
    const Gis_ObjPtr<ITF_Field> field =
        TakeOut<ITF_Field>([&](ITF_Field** out) { fields->GetField(i, out); });
    std::string valueText;
    if (value) value->ToString(valueText);
    const Geo_string name = field ? Geo_string(field->GetName()) : Geo_string();
    text += name.toMultiByte() + "*#*" +
            Geo_string(TypeText(field ? field->GetType() : 0)).toMultiByte() + "*#*" + valueText;
    // Only between fields: two fields give name*#*type*#*value*#*name*#*type*#*value, six pieces
    // with no separator at the end.
    if (i + 1 < count) text += "*#*";
  }
  return text;
}

}  // namespace

bool ReadFeatureForUpload(const CWorkspaceMgr& workspace, const Geo_string& layerName,
                          std::uint32_t featureId, GatherShape& shape) {
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace.AttachLayerByName(layerName, agent)) return false;
  const Gis_ObjPtr<ITF_VectorFeature> feature = TakeOut<ITF_VectorFeature>(
      [&](ITF_VectorFeature** out) { agent->GetFeature(static_cast<int>(featureId), out); });
  return ReadFeatureForUpload(workspace, layerName, feature.get(), shape);
}

bool ReadFeatureForUpload(const CWorkspaceMgr& workspace, const Geo_string& layerName,
                          ITF_VectorFeature* feature, GatherShape& shape) {
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!feature || !workspace.AttachLayerByName(layerName, agent)) return false;
  const Gis_ObjPtr<ITF_Geometry> geometry =
      TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
  if (!geometry) return false;
  shape.envelope = {};
  geometry->GetEnvelope(&shape.envelope);
  if (!ReadWkb(geometry, shape.geometry)) return false;
  shape.attributes = AttributeText(agent.get(), feature);
  return true;
}

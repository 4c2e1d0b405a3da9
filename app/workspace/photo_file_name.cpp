// The layer and field names come from task files; the name is refused
// unless it stays one component, so no photo is written outside its folder.

#include "workspace/photo_file_name.h"

#include "engine_binding/engine_out.h"
#include "geo_path.h"

using namespace korvath_map;

namespace {

// The name of the field at `index` of the attached layer; false without one.
bool FieldNameAt(ITF_VectorLayerAgent* agent, uint32_t index, Geo_string& name) {
  const Gis_ObjPtr<ITF_Fields> fields =
      TakeOut<ITF_Fields>([&](ITF_Fields** out) { agent->GetFields(out); });
  if (!fields) return false;
  const Gis_ObjPtr<ITF_Field> field =
      TakeOut<ITF_Field>([&](ITF_Field** out) { fields->GetField(index, out); });
  if (!field) return false;
  name = field->GetName();
  return true;
}

}  // namespace

bool MakePhotoFileName(const CWorkspaceMgr& workspace, Gis_ObjPtr<ITF_VectorFeature> feature,
                       int fieldIndex, Geo_string& name) {
  if (!feature || fieldIndex < 0 || static_cast<uint32_t>(fieldIndex) >= feature->GetValueCount())
    return false;
  const Gis_ObjPtr<ITF_Layer> layer =
      TakeOut<ITF_Layer>([&](ITF_Layer** out) { feature->GetLayer(out); });
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!layer || !workspace.AttachLayerAgent(layer, agent)) return false;
  int id = static_cast<int>(feature->GetId());
  if (id < 1) id = agent->GetMaxId() + 1;
  Geo_string fieldName;
  if (!FieldNameAt(agent.get(), static_cast<uint32_t>(fieldIndex), fieldName)) return false;
  const Geo_string candidate =
      Geo_string(layer->GetName()) + L"_" + Geo_string(id) + L"_" + fieldName + L".jpg";
  if (!Geo_IsPlainName(candidate)) return false;
  name = candidate;
  return true;
}

#pragma once
// A feature of a vector layer as callers hold it: made new by the layer's
// CreateFeature (id 0) or read by its GetFeature. It keeps a reference to
// its layer; the layer does not track its features.

#include <string>

#include "core/gis_persistent.h"
#include "itf_vector_feature.h"
#include "layers/gis_vector_layer.h"

namespace korvath_map {

class Gis_KelFeature final : public Gis_Persistent<Gis_KelFeature, ITF_VectorFeature> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_KelFeature";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_VectorFeature", L"Gis_KelFeature"};

  Gis_KelFeature() = default;  // unbound
  Gis_KelFeature(Gis_VectorLayer* layer, uint32_t id, Gis_ObjPtr<ITF_FieldValues> values);

  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  uint32_t Load(ITF_StreamX*, Gis_PersistContext*) override { return 0; }

  uint32_t GetId() override { return m_id; }
  int GetEnvelope(Gis_EnvelopeRect* out) override;
  int GetLayer(ITF_Layer** out) override;
  int SetGeometry(ITF_Geometry* geometry) override;
  int GetGeometry(ITF_Geometry** out) override;
  uint32_t GetValueCount() override { return m_values ? m_values->GetCount() : 0; }
  int SetValueText(uint32_t index, const char* text) override;
  int GetValue(uint32_t index, ITF_FieldValue** out) override;
  void SetSymbolKey(const char* key) override { m_symbolKey = key ? key : ""; }
  const char* GetSymbolKey() override { return m_symbolKey.c_str(); }
  int Delete() override;
  int Store() override;

  // The values as Gis_FieldValues::ToText writes them; empty without.
  void ValuesText(std::string& out);
  // The layer's reading sets the geometry without a change flag.
  void TakeStoredGeometry(Gis_ObjPtr<ITF_Geometry> geometry) { m_geometry = geometry; }

 private:
  enum Change : uint32_t { kGeometryChanged = 1, kValuesChanged = 2 };

  void NoteChange(Change change) {
    if (m_id != 0) m_changes |= change;
  }

  uint32_t m_id = 0;  // 0 until stored
  Gis_ObjPtr<ITF_Geometry> m_geometry;
  Gis_ObjPtr<ITF_FieldValues> m_values;
  std::string m_symbolKey;
  Gis_ObjPtr<ITF_Layer> m_layerHeld;   // keeps m_layer alive
  Gis_VectorLayer* m_layer = nullptr;  // null when unbound
  uint32_t m_changes = 0;              // Change bits; never cleared
};

}  // namespace korvath_map

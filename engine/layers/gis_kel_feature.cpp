/*
 * Holds one feature's id, geometry, values and symbol key in memory and passes them to the vector
 * layer on Store or Delete. The geometry and value setters change only this object and, once it
 * has an id, note what changed. Store then chooses between adding a row and updating one.
 */
#include "layers/gis_kel_feature.h"

#include "core/engine_text.h"
#include "core/gis_class_registry.h"
#include "data/gis_field_values.h"

namespace korvath_map {

Gis_KelFeature::Gis_KelFeature(Gis_VectorLayer* layer, uint32_t id,
                               Gis_ObjPtr<ITF_FieldValues> values)
    : m_id(id), m_values(values), m_layerHeld(layer), m_layer(layer) {}

int Gis_KelFeature::GetEnvelope(Gis_EnvelopeRect* out) {
  return m_geometry && out ? m_geometry->GetEnvelope(out) : 0;
}

int Gis_KelFeature::GetLayer(ITF_Layer** out) {
  if (!out) return 0;
  *out = m_layerHeld.get();
  if (*out) (*out)->AddRef();
  return *out != nullptr;
}

int Gis_KelFeature::SetGeometry(ITF_Geometry* geometry) {
  if (!m_layer) return 0;
  m_geometry = geometry;
  NoteChange(kGeometryChanged);
  return 1;
}

int Gis_KelFeature::GetGeometry(ITF_Geometry** out) {
  if (!out) return 0;
  *out = m_geometry.get();
  if (*out) (*out)->AddRef();
  return 1;
}

int Gis_KelFeature::SetValueText(uint32_t index, const char* text) {
  if (!m_values || index >= m_values->GetCount()) return 0;
  NoteChange(kValuesChanged);
  const std::string value = text ? text : "";
  int32_t type = kFieldNone;
  m_values->GetType(index, &type);
  // The text is converted to suit the field's own type. If GetType sets nothing, type is still
  // kFieldNone and the text is kept as a string.
  if (type == kFieldInt16 || type == kFieldInt32) {
    m_values->SetInteger(index, TextToInt(value));
  } else if (type == kFieldFloat || type == kFieldDouble) {
    const double number = TextToDouble(value);
    m_values->SetDouble(index, &number);
  } else {
    m_values->SetString(index, value.c_str());
  }
  return 1;
}

int Gis_KelFeature::GetValue(uint32_t index, ITF_FieldValue** out) {
  return m_values ? m_values->GetValue(index, out) : 0;
}

int Gis_KelFeature::Delete() {
  // The layer must confirm before anything is let go, so a failed delete leaves the feature as it
  // was. Afterwards the null layer makes SetGeometry, Store and a second Delete return 0.
  if (!m_layer || m_id == 0 || !m_layer->DeleteFeature(m_id)) return 0;
  m_id = 0;
  m_geometry = nullptr;
  m_layer = nullptr;
  m_layerHeld = nullptr;
  return 1;
}

void Gis_KelFeature::ValuesText(std::string& out) { Gis_FieldValues::ToText(m_values.get(), out); }

int Gis_KelFeature::Store() {
  if (!m_layer || !m_geometry || !m_values) return 0;
  std::string values;
  ValuesText(values);
  if (m_id == 0) {
    m_id = m_layer->AddFeature(m_geometry, values, m_symbolKey);
    return m_id != 0;
  }
  // Geometry is tested first because its update passes the values as well: with both bits set
  // m_changes is 3, and this one call covers both.
  if (m_changes & kGeometryChanged)
    return m_layer->UpdateFeature(m_id, m_geometry, values, m_symbolKey, true);
  if (m_changes & kValuesChanged)
    return m_layer->UpdateFeature(m_id, m_geometry, values, m_symbolKey, false);
  return 0;
}

}  // namespace korvath_map

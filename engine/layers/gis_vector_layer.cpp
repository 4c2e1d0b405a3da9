/*
 * Recovers the engine's vector layer class from an ITF_Layer, casting only once the name query has
 * succeeded.
 */
#include "layers/gis_vector_layer.h"

namespace korvath_map {

Gis_VectorLayer* Gis_VectorLayer::From(ITF_Layer* layer) {
  Gis_ObjPtr<ITF_Layer> asked;
  if (!asked.QueryFrom(layer, L"Gis_VectorLayer")) return nullptr;
  return static_cast<Gis_VectorLayer*>(asked.get());
}

}  // namespace korvath_map

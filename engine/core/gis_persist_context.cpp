/*
 * Numbers objects for a save through FindId and AddObject, and resolves numbers for a load through
 * RegisterObject and FindObject.
 */
#include "core/gis_persist_context.h"

namespace korvath_map {

uint32_t Gis_PersistContext::FindId(ITF_Persist* object) const {
  auto found = m_ids.find(object);
  return found == m_ids.end() ? 0 : found->second;
}

uint32_t Gis_PersistContext::AddObject(ITF_Persist* object) {
  // A null or repeated object uses up no id, so three distinct objects get 1, 2 and 3.
  if (!object || m_ids.count(object) != 0) return 0;
  uint32_t id = m_nextId++;
  m_ids.emplace(object, id);
  m_saved.emplace_back(object);
  return id;
}

void Gis_PersistContext::FindObject(uint32_t id, Gis_ObjPtr<ITF_Persist>* out) const {
  auto found = m_objects.find(id);
  *out = found == m_objects.end() ? nullptr : found->second.get();
}

int Gis_PersistContext::RegisterObject(uint32_t id, ITF_Persist* object) {
  if (id == 0 || m_objects.count(id) != 0) return 0;
  m_objects.emplace(id, object);
  return 1;
}

}  // namespace korvath_map

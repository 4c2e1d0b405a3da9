#include "gis_persist_context.h"

namespace korvath_map {

uint32_t Gis_PersistContext::FindId(ITF_Persist* object) const {
  auto found = ids_.find(object);
  return found == ids_.end() ? 0 : found->second;
}

uint32_t Gis_PersistContext::AddObject(ITF_Persist* object) {
  if (!object || ids_.count(object) != 0) return 0;
  uint32_t id = nextId_++;
  ids_.emplace(object, id);
  saved_.emplace_back(object);
  return id;
}

void Gis_PersistContext::FindObject(uint32_t id, Gis_ObjPtr<ITF_Persist>* out) const {
  auto found = objects_.find(id);
  *out = found == objects_.end() ? nullptr : found->second.get();
}

int Gis_PersistContext::RegisterObject(uint32_t id, ITF_Persist* object) {
  if (id == 0 || objects_.count(id) != 0) return 0;
  objects_.emplace(id, object);
  return 1;
}

}  // namespace korvath_map

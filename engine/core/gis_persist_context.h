#pragma once
// The identity table of one save or one load, so an object reached twice
// in one graph is written once and read back as the same object.
//
// One class serves both directions: a save fills the object-to-id side
// (ids given in order of first appearance, from 1), a load the id-to-object
// side. The context holds one reference to every object it records and
// lets them all go when it is destroyed; it lives for one top-level save or
// load. Objects are keyed by the pointer they hand out for "Gis_Persist".

#include <unordered_map>
#include <vector>

#include "itf_persist.h"

namespace korvath_map {

class Gis_PersistContext {
 public:
  Gis_PersistContext() = default;
  Gis_PersistContext(const Gis_PersistContext&) = delete;
  Gis_PersistContext& operator=(const Gis_PersistContext&) = delete;

  // Save side: the object's id, or 0 when it is not recorded.
  uint32_t FindId(ITF_Persist* object) const;
  // Save side: records the object under the next id and gives that id;
  // 0 when the object is recorded already.
  uint32_t AddObject(ITF_Persist* object);

  // Load side: *out becomes the object recorded under id, or null.
  void FindObject(uint32_t id, Gis_ObjPtr<ITF_Persist>* out) const;
  // Load side: 1 when id (not 0) was free and now names the object, else 0.
  int RegisterObject(uint32_t id, ITF_Persist* object);

 private:
  std::unordered_map<ITF_Persist*, uint32_t> m_ids;                 // save side
  std::vector<Gis_ObjPtr<ITF_Persist>> m_saved;                     // keeps the saved ones alive
  uint32_t m_nextId = 1;                                            // id of the next new object
  std::unordered_map<uint32_t, Gis_ObjPtr<ITF_Persist>> m_objects;  // load side
};

}  // namespace korvath_map

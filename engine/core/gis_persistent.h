#pragma once
// The ITF_Persist slots that behave alike in every persistable class: the
// two SaveObject forms write an object record (object_record.h) around the
// class's own Save. Classes implement Save and Load only.

#include "core/gis_object.h"
#include "core/object_record.h"

namespace korvath_map {

template <class Derived, class Itf, class... More>
class Gis_Persistent : public Gis_Object<Derived, Itf, More...> {
 public:
  uint32_t SaveObject(ITF_StreamX* stream, Gis_PersistContext* context) override {
    return SaveObjectRecord(this->Identity(), stream, context);
  }
  uint32_t SaveObject(ITF_StreamX* stream) override {
    return SaveObjectWithFreshContext(this->Identity(), stream);
  }

 protected:
  Gis_Persistent() = default;
  ~Gis_Persistent() = default;
};

}  // namespace korvath_map

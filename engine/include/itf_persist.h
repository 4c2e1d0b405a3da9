#pragma once
// Persistable engine objects. Slot order is binding (see itf_obj.h).
// Save and Load move an object's body; SaveObject writes a complete object
// record (identity, class name, body) that a reader can rebuild through
// the class registry. Every byte count is the stream position after minus
// before.

#include "itf_streamx.h"

namespace korvath_map {

// The identity table of one save or one load; only the engine makes one.
class Gis_PersistContext;

class ITF_Persist : public ITF_Obj {
 public:
  virtual uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) = 0;  // slot 7: body
  virtual uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) = 0;  // slot 8: body
  virtual uint32_t SaveObject(ITF_StreamX* stream,
                              Gis_PersistContext* context) = 0;  // slot 9: record
  virtual uint32_t SaveObject(ITF_StreamX* stream) = 0;          // slot 10: record, own context

 protected:
  ~ITF_Persist() = default;
};

}  // namespace korvath_map

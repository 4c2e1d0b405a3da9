#pragma once
// One feature of a vector layer as callers handle it: a geometry, its
// attribute values and the layer it belongs to. A new feature (id 0) is
// added to its layer by Store; a stored one writes its changes by Store.
// Slot order is binding (see itf_obj.h); it continues from ITF_Persist.

#include "itf_fields.h"
#include "itf_geometry.h"
#include "itf_layer.h"

namespace korvath_map {

class ITF_VectorFeature : public ITF_Persist {
 public:
  virtual uint32_t GetId() = 0;                                    // slot 11: 0 not stored yet
  virtual int GetEnvelope(Gis_EnvelopeRect* out) = 0;              // slot 12: 0 without geometry
  virtual int GetLayer(ITF_Layer** out) = 0;                       // slot 13: null when unbound
  virtual int SetGeometry(ITF_Geometry* geometry) = 0;             // slot 14: held, not copied
  virtual int GetGeometry(ITF_Geometry** out) = 0;                 // slot 15
  virtual uint32_t GetValueCount() = 0;                            // slot 16
  virtual int SetValueText(uint32_t index, const char* text) = 0;  // slot 17: parsed by type
  virtual int GetValue(uint32_t index, ITF_FieldValue** out) = 0;  // slot 18: a copy
  virtual void SetSymbolKey(const char* key) = 0;                  // slot 19
  virtual const char* GetSymbolKey() = 0;                          // slot 20
  virtual int Delete() = 0;                                        // slot 21: unbinds on success
  virtual int Store() = 0;                                         // slot 22

 protected:
  ~ITF_VectorFeature() = default;
};

}  // namespace korvath_map

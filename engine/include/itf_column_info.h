#pragma once
// The descriptor of a vector layer as a whole: geometry kind, map units,
// reference scale and a few further numbers. Slot order is binding (see
// itf_obj.h). Setters store what they are given without checks.

#include "itf_persist.h"

namespace korvath_map {

class ITF_ColumnInfo : public ITF_Persist {
 public:
  virtual void SetGeometryKind(int32_t kind) = 0;                // slot 11: 0 = layer not usable
  virtual int32_t GetGeometryKind() = 0;                         // slot 12
  virtual void SetScaleMode(int32_t mode) = 0;                   // slot 13: < 0 = layer not usable
  virtual int32_t GetScaleMode() = 0;                            // slot 14
  virtual void SetMeasureCode(int32_t code) = 0;                 // slot 15: map-unit code
  virtual int32_t GetMeasureCode() = 0;                          // slot 16
  virtual void SetReferenceScale(double scale) = 0;              // slot 17
  virtual void GetReferenceScale(double* out) = 0;               // slot 18
  virtual void SetExtraPair(double first, double second) = 0;    // slot 19
  virtual void GetExtraPair(double* first, double* second) = 0;  // slot 20
  virtual void SetExtraValue(double value) = 0;                  // slot 21
  virtual void GetExtraValue(double* out) = 0;                   // slot 22

 protected:
  ~ITF_ColumnInfo() = default;
};

}  // namespace korvath_map

#pragma once
// A dash template: interval lengths in template units, alternately drawn
// and skipped, and the millimetres one unit takes on the device. Line
// symbols share templates by reference. Slot order is binding (see
// itf_obj.h); the slots continue from ITF_Persist at slot 11.

#include "itf_persist.h"

namespace korvath_map {

class ITF_LineSimpleTemplate : public ITF_Persist {
 public:
  virtual int SetStartsWithMark(uint8_t mark) = 0;       // slot 11: 1 the first interval is drawn
  virtual int GetStartsWithMark(uint8_t* out) = 0;       // slot 12
  virtual int AddDash(int32_t units) = 0;                // slot 13: 1 to 100, else 0
  virtual int GetDash(int32_t index, int32_t* out) = 0;  // slot 14: 0 out of range
  virtual int GetDashCount(int32_t* out) = 0;            // slot 15
  virtual int ClearDashes() = 0;                         // slot 16
  virtual int SetDashScale(double mm) = 0;               // slot 17: mm per unit; below 0.01 refused
  virtual int GetDashScale(double* out) = 0;             // slot 18

 protected:
  ~ITF_LineSimpleTemplate() = default;
};

}  // namespace korvath_map

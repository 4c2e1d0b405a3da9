#pragma once
// How a long drawing pass learns that the user wants it to stop, and shows
// what it has drawn so far. Slot order is binding (see itf_obj.h); the
// slots continue from ITF_Persist at slot 11.

#include "itf_persist.h"

namespace korvath_map {

class ITF_TrackCancel : public ITF_Persist {
 public:
  // 1 when a stylus or mouse message waits for the calling thread. The
  // message is never taken out: the tap that cancelled a pass still
  // reaches its window.
  virtual int Cancelled(uint8_t remove) = 0;  // slot 11
  // With push: the named cache is committed and shown, so a long layer is
  // seen to grow.
  virtual void Progress(int32_t cacheId, uint8_t push) = 0;  // slot 12

 protected:
  ~ITF_TrackCancel() = default;
};

}  // namespace korvath_map

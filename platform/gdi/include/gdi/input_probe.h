// The input-pending probe: a drawing pass on a UI thread asks whether a
// stylus or mouse message waits, to cancel itself. The main program
// implements the probe with an event filter; tests install a fake. A probe
// is installed per thread; a thread without one never sees input pending.
#pragma once

#include "gdi/gdi_types.h"

// Crosses libraries: slot order is fixed, no virtual destructor.
class ITF_InputProbe {
 public:
  virtual BOOL InputPending() = 0;
  // Removes the stylus and mouse input waiting, so that a tap that ended a
  // long wait does not act on the window too. A probe that cannot take
  // input out leaves it.
  virtual void DropInput() {}

 protected:
  ~ITF_InputProbe() = default;
};

extern "C" {
// Installs the probe of the calling thread (null removes it); returns the
// previous one.
GDI_API ITF_InputProbe* SetThreadInputProbe(ITF_InputProbe* probe);
// 1 when the calling thread's probe reports waiting input.
GDI_API BOOL IsInputPending();
// Drops the waiting stylus and mouse input through the calling thread's
// probe; nothing without one.
GDI_API void DropPendingInput();
}

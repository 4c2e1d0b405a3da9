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

 protected:
  ~ITF_InputProbe() = default;
};

extern "C" {
// Installs the probe of the calling thread (null removes it); returns the
// previous one.
GDI_API ITF_InputProbe* SetThreadInputProbe(ITF_InputProbe* probe);
// 1 when the calling thread's probe reports waiting input.
GDI_API BOOL IsInputPending();
}

// The per-thread input-pending probe.
#include "gdi/input_probe.h"

namespace {
thread_local ITF_InputProbe* threadProbe = nullptr;
}

extern "C" {

// The probe is borrowed, never deleted here: it must outlive its registration, and the returned
// one lets a caller restore it afterwards.
ITF_InputProbe* SetThreadInputProbe(ITF_InputProbe* probe) {
  ITF_InputProbe* previous = threadProbe;
  threadProbe = probe;
  return previous;
}

BOOL IsInputPending() { return threadProbe && threadProbe->InputPending() ? TRUE : FALSE; }

void DropPendingInput() {
  if (threadProbe) threadProbe->DropInput();
}

}  // extern "C"

// The window layer and the drawing layer name the same basic types (BOOL,
// UINT, DWORD); this unit includes both and compiles only while they agree.
#include "gdi/gdi_types.h"
#include "win/window_handle.h"

// Icons and pictures by resource id, as the handheld loads them: from the
// program itself (its compiled-in pictures) or from a library loaded with
// LoadLibrary that keeps the icon-library contract (icon_library.h).
//
// The handles belong to the caller: DestroyIcon for icons, DeleteObject for
// bitmaps. Every call returns null for an id the module has no picture for.
#pragma once

#include "gdi/gdi_types.h"
#include "platform_dll.h"

// The program's own instance: its compiled-in pictures. A null module means
// the same.
HMODULE ProgramInstance();

// The icon at its own size.
HICON LoadIcon(HMODULE module, UINT id);
// The icon scaled smoothly to cx x cy; 0 keeps the picture's own size in
// that direction, a negative size gives null.
HICON LoadIconSized(HMODULE module, UINT id, int cx, int cy);
// The picture as an RGB32 bitmap, ready for SelectObject and the blits.
HBITMAP LoadBitmap(HMODULE module, UINT id);

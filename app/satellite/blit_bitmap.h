#pragma once
// Copies the top-left w x h of a bitmap to (x, y) of a context, through a
// memory context that lives for the copy. Nothing for a null bitmap.

#include "gdi/gdi.h"

void BlitBitmap(HDC dc, int x, int y, int w, int h, HBITMAP bitmap);

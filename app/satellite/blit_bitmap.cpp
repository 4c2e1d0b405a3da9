/*
 * Copies through a temporary memory context; the inner scope ends the selection before DeleteDC
 * runs.
 */
#include "satellite/blit_bitmap.h"

#include "gdi/select_guard.h"

void BlitBitmap(HDC dc, int x, int y, int w, int h, HBITMAP bitmap) {
  if (!bitmap) return;
  HDC source = CreateCompatibleDC(dc);
  {
    SelectGuard picture(source, bitmap);
    BitBlt(dc, x, y, w, h, source, 0, 0, SRCCOPY);
  }
  DeleteDC(source);
}

// The drawing layer: device contexts, pens, brushes, fonts, bitmaps and
// blits with the handheld's names, argument orders and pixel results, drawn
// with Qt onto RGB32 images. One shared library serves the engine and the
// main program, so a handle made in one means the same in the other.
//
// Pixel rules callers rely on: antialiasing is off; a 1-pixel pen leaves out
// the last pixel of LineTo and Polyline; Ellipse and Rectangle boxes exclude
// right and bottom; a null-pen Polygon fills columns l..r-1; SetROP2 affects
// pens and shape interiors only, never FillRect, text or blits.
#pragma once

#include "gdi/gdi_types.h"

class QImage;

extern "C" {

// Objects.
GDI_API HGDIOBJ GetStockObject(int index);
GDI_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
GDI_API BOOL DeleteObject(HGDIOBJ object);
GDI_API HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
// Pens, brushes, fonts, bitmaps, palettes and icons made and not yet
// deleted (stock objects not counted): a drawing call that cleans up after
// itself leaves it unchanged.
GDI_API int GdiLiveObjectCount();
// Fills LOGPEN for a pen, LOGFONTW for a font, BITMAP for a bitmap; returns
// the bytes written, 0 when the buffer is too small or the handle unknown.
GDI_API int GetObjectW(HGDIOBJ object, int size, void* out);

GDI_API HPEN CreatePen(int style, int width, COLORREF colour);
GDI_API HBRUSH CreateSolidBrush(COLORREF colour);
// A packed DIB (header, colour table, rows) of 1, 8, 24 or 32 bits becomes a
// texture brush aligned to the device origin.
GDI_API HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);
GDI_API HFONT CreateFontIndirectW(const LOGFONTW* font);
GDI_API HPALETTE CreatePalette(const LOGPALETTE* palette);
GDI_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
GDI_API UINT RealizePalette(HDC dc);

// Icons are made from pictures (gdi/image_objects.h) and freed here only:
// DeleteObject refuses an icon, DestroyIcon anything else.
GDI_API BOOL DestroyIcon(HICON icon);

// Device contexts and bitmaps.
GDI_API HDC CreateCompatibleDC(HDC like);
GDI_API BOOL DeleteDC(HDC dc);
GDI_API HBITMAP CreateCompatibleBitmap(HDC like, int width, int height);
// A 32-bit top-down section (negative biHeight, BI_RGB): *bits addresses its
// pixels, 4 bytes each (blue, green, red, unused), rows of 4 x width bytes,
// for as long as the bitmap lives. Drawing calls and the caller's writes
// meet in the same memory. Other depths, bottom-up rows, a section handle or
// another usage are refused (null, *bits null).
GDI_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                 void* section, DWORD offset);
GDI_API int GetDeviceCaps(HDC dc, int index);

// State.
GDI_API int SetROP2(HDC dc, int mode);
GDI_API int GetROP2(HDC dc);
GDI_API COLORREF SetTextColor(HDC dc, COLORREF colour);
GDI_API COLORREF GetTextColor(HDC dc);
GDI_API COLORREF SetBkColor(HDC dc, COLORREF colour);
GDI_API COLORREF GetBkColor(HDC dc);
GDI_API int SetBkMode(HDC dc, int mode);
GDI_API int GetBkMode(HDC dc);
GDI_API UINT GetTextAlign(HDC dc);

// Shapes.
GDI_API BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
GDI_API BOOL LineTo(HDC dc, int x, int y);
GDI_API BOOL Polyline(HDC dc, const POINT* points, int count);
GDI_API BOOL Polygon(HDC dc, const POINT* points, int count);
GDI_API BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
GDI_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
GDI_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// Text.
GDI_API int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT flags);
GDI_API BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text,
                         UINT count, const int* dx);
GDI_API BOOL GetTextExtentPoint32W(HDC dc, const wchar_t* text, int count, SIZE* size);
GDI_API BOOL GetTextExtentExPointW(HDC dc, const wchar_t* text, int count, int maxExtent, int* fit,
                                   int* extents, SIZE* size);

// Blits.
GDI_API BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
GDI_API BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                        int sh, DWORD rop);
GDI_API BOOL TransparentImage(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                              int sh, COLORREF key);
GDI_API BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                            int sh, UINT key);
// Each channel becomes (a * source + (255 - a) * destination + 127) / 255
// with a the blend's constant alpha; nearest stretching and clipping as
// the other blits. Refused for any other operation or a per-pixel alpha.
GDI_API BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                        int sh, BLENDFUNCTION blend);
// Returns the number of source rows used, 0 when refused.
GDI_API int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                          const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// The window's surface: a context over an image the caller owns (the view,
// or a test). Every call on it holds the surface's mutex, so worker threads
// may blit into it; the owner holds the same mutex through LockSurface while
// it reads the image. The context must be deleted before the image.
GDI_API HDC CreateSurfaceDC(QImage* image, int dpiX, int dpiY);
GDI_API void LockSurface(HDC surface);
GDI_API void UnlockSurface(HDC surface);

}  // extern "C"

// The handheld's code names the wide calls without their suffix.
inline int GetObject(HGDIOBJ o, int size, void* out) { return GetObjectW(o, size, out); }
inline HFONT CreateFontIndirect(const LOGFONTW* f) { return CreateFontIndirectW(f); }
inline int DrawText(HDC dc, const wchar_t* s, int n, RECT* r, UINT f) {
  return DrawTextW(dc, s, n, r, f);
}
inline BOOL ExtTextOut(HDC dc, int x, int y, UINT o, const RECT* r, const wchar_t* s, UINT n,
                       const int* dx) {
  return ExtTextOutW(dc, x, y, o, r, s, n, dx);
}
inline BOOL GetTextExtentPoint32(HDC dc, const wchar_t* s, int n, SIZE* size) {
  return GetTextExtentPoint32W(dc, s, n, size);
}
inline BOOL GetTextExtentExPoint(HDC dc, const wchar_t* s, int n, int max, int* fit, int* dx,
                                 SIZE* size) {
  return GetTextExtentExPointW(dc, s, n, max, fit, dx, size);
}

#pragma once
// The small marks the map view paints over the map: the cross and the
// rubber rectangle of the zoom tools, and the square marks of vertices and
// track points. Each restores what it changed in the context.

#include "gdi/gdi.h"

// A one-pixel plus sign with pen strokes from x - half to x + half across
// and from y - half + 1 to y + half - 1 down (the last pixel of a stroke
// left out, as every 1-pixel line), drawn with raster operation `rop`.
void DrawCross(HDC dc, COLORREF colour, int rop, int x, int y, int half);

// The outline of (left, top, right, bottom) in `colour` and `penWidth`
// with `rop`, and a red cross of half size 10 at its centre.
void DrawRubberRect(HDC dc, COLORREF colour, int rop, int penWidth, int left, int top, int right,
                    int bottom);

// Fills the square x - 3 .. x + 3, y - 3 .. y + 3 with `brush` (x - 6 ..
// x + 6 on a high-resolution screen), its right and bottom edges excluded.
void FillVertexMark(HDC dc, HBRUSH brush, int x, int y);
// The same square in a solid colour.
void DrawVertexMark(HDC dc, COLORREF colour, int x, int y);

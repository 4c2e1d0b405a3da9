// What owner-drawn controls draw with beyond the map's calls: the system
// colours, edges and 3D frames, the focus rectangle, frame controls (the
// drop-down arrow, the check box) and icons. The values and pixel rules are
// the handheld's classic look; the colours are one fixed table.
#pragma once

#include "gdi/gdi.h"

// System colour indexes.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

// GetSystemMetrics indexes.
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;

// DrawEdge: the two rings of an edge, and the sides and extras drawn.
constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x800;
constexpr UINT BF_ADJUST = 0x2000;

// DrawFrameControl kinds and states.
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_SCROLLDOWN = 0x1;
constexpr UINT DFCS_BUTTONCHECK = 0x0;
constexpr UINT DFCS_INACTIVE = 0x100;
constexpr UINT DFCS_PUSHED = 0x200;
constexpr UINT DFCS_CHECKED = 0x400;

// GetClipBox results.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

extern "C" {

// The fixed table; 0 for an index it does not hold.
GDI_API COLORREF GetSysColor(int index);
// A brush of that colour that lives as long as the process and that
// DeleteObject leaves alone; null for an index the table does not hold.
GDI_API HBRUSH GetSysColorBrush(int index);
// SM_CXEDGE and SM_CYEDGE (2); 0 for anything else.
GDI_API int GetSystemMetrics(int index);

// The whole drawing surface: SIMPLEREGION, or NULLREGION while a memory
// context has no bitmap selected.
GDI_API int GetClipBox(HDC dc, RECT* rect);

// Each ring is one pixel wide; the top and left lines stop one pixel short
// of the far corner, which belongs to the bottom and right lines.
GDI_API BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
// One ring of cx x cy at (x, y), by the same corner rule as DrawEdge.
GDI_API void Draw3dRect(HDC dc, int x, int y, int cx, int cy, COLORREF topLeft,
                        COLORREF bottomRight);
// Inverts every other pixel of the rectangle's outline, those whose x + y is
// even: a second call restores the picture.
GDI_API BOOL DrawFocusRect(HDC dc, const RECT* rect);
// The scroll-down arrow button and the check box; FALSE, drawing nothing,
// for other kinds.
GDI_API BOOL DrawFrameControl(HDC dc, RECT* rect, UINT kind, UINT state);
// The icon at its own size, its alpha blended over what is there.
GDI_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

}  // extern "C"

// Fills with a colour, as the controls' FillSolidRect; ignores ROP2.
inline void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

inline void OffsetRect(RECT* rect, int dx, int dy) {
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
}

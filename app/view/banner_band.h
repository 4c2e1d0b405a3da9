#pragma once
// The band across the top of the map where the collection status and the
// navigation text show: the map shines through its fill, and its text
// lies on it in the context's text colour and font.

#include <string_view>

#include "gdi/gdi.h"

inline constexpr COLORREF kBannerFill = 9386241;  // RGB(1, 57, 143)
inline constexpr BYTE kBannerAlpha = 50;

// From the client area's left + 10 to its right edge, 22 pixels down from
// its top; from left + 20 and 44 pixels down when the area is wider than
// 400 pixels.
RECT BannerBand(const RECT& client);

// Blends the fill over `band` with constant alpha kBannerAlpha, then draws
// `text` on one line, vertically centred, its left edge `textShift`
// pixels in from the band's, with a transparent background.
void DrawBanner(HDC dc, const RECT& band, std::wstring_view text, int textShift);

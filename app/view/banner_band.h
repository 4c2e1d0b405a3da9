#pragma once
// The band across the top of the map where the collection status and the
// navigation text show: the map shines through its fill, and its text
// lies on it in the context's text colour and font, clear of the buttons
// that lie over the band.

#include <string>
#include <string_view>
#include <vector>

#include "gdi/gdi.h"

inline constexpr COLORREF kBannerFill = 9386241;  // RGB(1, 57, 143)
inline constexpr BYTE kBannerAlpha = 50;

// Where a banner's text may lie, as device x: from `left` up to `right`,
// so that neither the GPS button at the band's left end nor the "插点"
// button at its right end hides a letter.
struct BannerRoom {
  int left;
  int right;
};

// From the client area's left + 10 to its right edge, 22 pixels down from
// its top; from left + 20 and 44 pixels down when the area is as wide as
// the high-resolution screen (IsHiResWidth).
RECT BannerBand(const RECT& client);

// The text in lines no wider than `width` pixels at the context's font:
// the whole text when it fits, else broken at blanks, each line as long as
// fits. A blank after a colon does not break, so that a number stays
// beside its label; a word wider than `width` alone is broken where it
// must.
std::vector<std::wstring> BannerLines(HDC dc, std::wstring_view text, int width);

// Blends the fill over `band` with constant alpha kBannerAlpha, then draws
// `text` in `room`, each line vertically centred in a row of the band's
// height, with a transparent background. A text that needs more than one
// line takes one more row below the band for each further line. The band
// as drawn.
RECT DrawBanner(HDC dc, const RECT& band, std::wstring_view text, const BannerRoom& room);

/*
 * Draws a text banner over the map picture. DrawBanner has BannerLines split the text first,
 * because the number of lines sets the height of the fill, then blends the fill once and writes
 * the lines over it. Widths are measured in the same context that draws, so its font must be
 * selected before the call.
 */
#include "view/banner_band.h"

#include "gdi/select_guard.h"
#include "ui/scoped_gdi.h"
#include "ui/screen_metrics.h"

namespace {

// The fill, made in an image of the band's size and blended onto the map.
void BlendFill(HDC dc, const RECT& band) {
  const int width = band.right - band.left, height = band.bottom - band.top;
  HDC memory = CreateCompatibleDC(dc);
  {
    // The inner scope ends the bitmap's guard while the memory context still exists.
    ScopedGdiObject bitmap(memory, CreateCompatibleBitmap(dc, width, height));
    HBRUSH fill = CreateSolidBrush(kBannerFill);
    const RECT all{0, 0, width, height};
    FillRect(memory, &all, fill);
    DeleteObject(fill);
    AlphaBlend(dc, band.left, band.top, width, height, memory, 0, 0, width, height,
               {AC_SRC_OVER, 0, kBannerAlpha, 0});
  }
  DeleteDC(memory);
}

int TextWidth(HDC dc, std::wstring_view text) {
  SIZE size{};
  GetTextExtentPoint32(dc, text.data(), int(text.size()), &size);
  return size.cx;
}

bool IsColon(wchar_t c) { return c == L':' || c == L'：'; }

// Where the first line of `text` ends: at the last blank that may break
// and leaves a head no wider than `width`; else after as many characters
// as fit, at least one.
size_t FirstLineEnd(HDC dc, std::wstring_view text, int width) {
  size_t end = 0;
  // The scan runs to the end and keeps the last blank that fits. In "AB: 12 m" the blank after the
  // colon is passed over, so the head can only be "AB: 12". Starting at 1 leaves 0 free to mean
  // that no blank was found.
  for (size_t i = 1; i < text.size(); ++i) {
    const bool breaks = text[i] == L' ' && text[i - 1] != L' ' && !IsColon(text[i - 1]);
    if (breaks && TextWidth(dc, text.substr(0, i)) <= width) end = i;
  }
  if (end > 0) return end;
  end = 1;
  while (end < text.size() && TextWidth(dc, text.substr(0, end + 1)) <= width) ++end;
  return end;
}

}  // namespace

RECT BannerBand(const RECT& client) {
  const bool hiRes = IsHiResWidth(client.right - client.left);
  return {client.left + (hiRes ? 20 : 10), client.top, client.right,
          client.top + (hiRes ? 44 : 22)};
}

std::vector<std::wstring> BannerLines(HDC dc, std::wstring_view text, int width) {
  std::vector<std::wstring> lines;
  // A text wider than the room always leaves a rest after the cut, so front() below has a
  // character to read. A room without width gives one unbroken line.
  while (width > 0 && text.size() > 1 && TextWidth(dc, text) > width) {
    const size_t end = FirstLineEnd(dc, text, width);
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
    if (text.front() == L' ') text.remove_prefix(1);  // the blank that broke
  }
  lines.emplace_back(text);
  return lines;
}

RECT DrawBanner(HDC dc, const RECT& band, std::wstring_view text, const BannerRoom& room) {
  if (band.right <= band.left || band.bottom <= band.top) return band;
  const std::vector<std::wstring> lines = BannerLines(dc, text, room.right - room.left);
  const int row = band.bottom - band.top;
  RECT drawn = band;
  // Three lines in a 22 pixel band make a fill 66 pixels high.
  drawn.bottom = band.top + row * int(lines.size());
  BlendFill(dc, drawn);
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  RECT line{room.left, band.top, room.right, band.bottom};
  for (const std::wstring& part : lines) {
    DrawText(dc, part.c_str(), int(part.size()), &line, DT_SINGLELINE | DT_VCENTER);
    line.top += row;
    line.bottom += row;
  }
  SetBkMode(dc, previousMode);
  return drawn;
}

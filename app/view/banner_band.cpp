#include "view/banner_band.h"

#include "gdi/select_guard.h"
#include "ui/scoped_gdi.h"

namespace {

constexpr int kHiResWidth = 400;

// The fill, made in an image of the band's size and blended onto the map.
void BlendFill(HDC dc, const RECT& band) {
  const int width = band.right - band.left, height = band.bottom - band.top;
  HDC memory = CreateCompatibleDC(dc);
  {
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

}  // namespace

RECT BannerBand(const RECT& client) {
  const bool hiRes = client.right - client.left > kHiResWidth;
  return {client.left + (hiRes ? 20 : 10), client.top, client.right,
          client.top + (hiRes ? 44 : 22)};
}

void DrawBanner(HDC dc, const RECT& band, std::wstring_view text, int textShift) {
  if (band.right <= band.left || band.bottom <= band.top) return;
  BlendFill(dc, band);
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  RECT line = band;
  line.left += textShift;
  DrawText(dc, text.data(), int(text.size()), &line, DT_SINGLELINE | DT_VCENTER);
  SetBkMode(dc, previousMode);
}

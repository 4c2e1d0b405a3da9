// LOGFONTW to QFont. The face name goes to fontconfig as it is, which maps
// the handheld's faces onto the installed ones ("Courier New" onto
// Liberation Mono). Resolution waits for the first use because Qt's font
// database needs the application object, which the main program creates
// after the libraries are loaded.
#include "gdi/font_objects.h"
#include "gdi_object.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace {

// lfHeight 0 asks for the default size: a 12-point cell at 96 dpi.
constexpr int kDefaultCellHeight = 16;
// Qt accepts stretch factors of 1 to 4000 percent.
constexpr int kMaxStretch = 4000;
// Qt's font metrics overflow at some tens of thousands of pixels (the cell
// then reads as a small or negative number, and the size search below
// would never end); no surface shows text of more than a few hundred, so
// larger requests are taken at this size.
constexpr int kMaxPixelSize = 8192;

int CellHeight(const QFont& f) {
  QFontMetrics m(f);
  return m.ascent() + m.descent();
}

// A positive lfHeight is the cell height (ascent + descent): the largest
// pixel size whose cell is not taller.
void ApplyCellHeight(QFont& f, int cell) {
  int size = std::max(cell, 1);
  f.setPixelSize(size);
  while (size > 1 && CellHeight(f) > cell) f.setPixelSize(--size);
  while (true) {
    QFont larger(f);
    larger.setPixelSize(size + 1);
    if (CellHeight(larger) > cell) break;
    f = larger;
    ++size;
  }
}

QFont BuildFont(const LOGFONTW& lf) {
  QFont f;
  size_t faceLength = wcsnlen(lf.lfFaceName, LF_FACESIZE);
  if (faceLength) f.setFamily(QString::fromWCharArray(lf.lfFaceName, qsizetype(faceLength)));
  f.setWeight(QFont::Weight(lf.lfWeight > 0 ? std::clamp<LONG>(lf.lfWeight, 1, 1000) : FW_NORMAL));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  // Text keys against cache back colours: smoothed edges would leave pixels
  // of neither colour, so smoothing is only done when asked for.
  bool smooth = lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == CLEARTYPE_QUALITY;
  f.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
  // Whole-pixel advances, as the handheld lays text out.
  f.setHintingPreference(QFont::PreferFullHinting);
  if (lf.lfHeight < 0)
    f.setPixelSize(int(std::min<int64_t>(-int64_t(lf.lfHeight), kMaxPixelSize)));
  else
    ApplyCellHeight(f,
                    lf.lfHeight ? std::min<LONG>(lf.lfHeight, kMaxPixelSize) : kDefaultCellHeight);
  // lfWidth is the average character width: a horizontal stretch of the
  // face's own average.
  if (lf.lfWidth > 0) {
    int natural = QFontMetrics(f).averageCharWidth();
    if (natural > 0)
      f.setStretch(std::clamp(int((lf.lfWidth * 100LL + natural / 2) / natural), 1, kMaxStretch));
  }
  return f;
}

}  // namespace

const QFont& ResolvedFont(GdiObject* font) {
  AddFaceAliases();
  std::call_once(font->fontOnce, [font] { font->font = BuildFont(font->logFont); });
  return *font->font;
}

QFont GdiResolvedFont(HFONT font) {
  GdiObject* o = LiveObject(font);
  return o && o->kind == ObjectKind::Font ? ResolvedFont(o) : QFont();
}

// DrawText, ExtTextOut and the text measures. A line's cell is ascent +
// descent high, as the handheld measures it; an opaque background mode
// paints the cell in the background colour before the glyphs. Text ignores
// the ROP2 mode. ExtTextOut turns its line by the font's escapement (90
// degrees reads upwards, the cell to the right of the reference point);
// DrawText and the measures take the line unturned. Qt can only shape text
// once the main program (or a test) has made its QGuiApplication; before
// that the text calls refuse.
#include "gdi_object.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

bool TextReady(HDC dc, const wchar_t* text, int count) {
  return dc && qGuiApp && (text || count == 0);
}

QString ToQString(const wchar_t* text, int count) {
  if (!text) return QString();
  if (count < 0) count = int(wcslen(text));
  return QString::fromWCharArray(text, count);
}

// Without DT_NOPREFIX "&x" shows as "x" and "&&" as "&".
QString StripPrefixes(const QString& s) {
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

int CellHeight(const QFontMetrics& m) { return m.ascent() + m.descent(); }

void WrapParagraph(const QString& para, const QFont& font, int width, std::vector<QString>& lines) {
  QTextLayout layout(para, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines.push_back(para.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
}

std::vector<QString> LayoutLines(QString text, const QFont& font, const QFontMetrics& m, UINT flags,
                                 int width) {
  std::vector<QString> lines;
  if (flags & DT_SINGLELINE) {
    text.remove(u'\r');
    text.remove(u'\n');
    lines.push_back(text);
  } else {
    for (QString para : text.split(u'\n')) {
      if (para.endsWith(u'\r')) para.chop(1);
      if ((flags & DT_WORDBREAK) && width > 0 && !para.isEmpty())
        WrapParagraph(para, font, width, lines);
      else
        lines.push_back(para);
    }
  }
  if (flags & DT_END_ELLIPSIS)
    for (QString& line : lines)
      if (m.horizontalAdvance(line) > width)
        line = m.elidedText(line, Qt::ElideRight, std::max(width, 0));
  return lines;
}

// Draws one line with its top left corner at (x, y).
void PaintLine(HDC dc, QPainter* p, const QFontMetrics& m, int x, int y, const QString& s) {
  if (dc->bkMode == OPAQUE) {
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(x, y, m.horizontalAdvance(s), CellHeight(m)), ToQColor(dc->bkColour));
  }
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setPen(ToQColor(dc->textColour));
  p->drawText(QPoint(x, y + m.ascent()), s);
}

}  // namespace

extern "C" {

int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT flags) {
  if (!TextReady(dc, text, count) || !rect) return 0;
  DcLock lock(dc);
  const QFont& font = ResolvedFont(dc->font);
  QFontMetrics m(font);
  QString s = ToQString(text, count);
  if (!(flags & DT_NOPREFIX)) s = StripPrefixes(s);
  const int width = rect->right - rect->left;
  std::vector<QString> lines = LayoutLines(s, font, m, flags, width);
  const int lineHeight = CellHeight(m);
  const int height = lineHeight * int(lines.size());

  if (flags & DT_CALCRECT) {
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, m.horizontalAdvance(line));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }

  // Vertical placement applies to a single line only, as on the handheld.
  int top = rect->top;
  if (flags & DT_SINGLELINE) {
    if (flags & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    if (flags & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  if (QPainter* p = OpenPainter(dc)) {
    p->setFont(font);
    if (!(flags & DT_NOCLIP))
      p->setClipRect(QRect(rect->left, rect->top, width, rect->bottom - rect->top));
    int y = top;
    for (const QString& line : lines) {
      int x = rect->left;
      if (flags & DT_CENTER) x += (width - m.horizontalAdvance(line)) / 2;
      if (flags & DT_RIGHT) x = rect->right - m.horizontalAdvance(line);
      PaintLine(dc, p, m, x, y, line);
      y += lineHeight;
    }
    p->setClipping(false);
    ForgetApplied(dc);
  }
  return (flags & (DT_VCENTER | DT_BOTTOM)) && (flags & DT_SINGLELINE) ? top - rect->top + height
                                                                       : height;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text,
                 UINT count, const int*) {
  if (!TextReady(dc, text, int(count))) return FALSE;
  DcLock lock(dc);
  const QFont& font = ResolvedFont(dc->font);
  QFontMetrics m(font);
  if (QPainter* p = OpenPainter(dc)) {
    if (rect) {
      QRect r(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
      if (options & ETO_OPAQUE) {
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(r, ToQColor(dc->bkColour));
      }
      if (options & ETO_CLIPPED) p->setClipRect(r);
    }
    p->setFont(font);
    if (count) {
      // A font with an escapement turns the line about its reference point,
      // counter-clockwise in tenths of a degree.
      p->save();
      p->translate(x, y);
      p->rotate(-dc->font->logFont.lfEscapement / 10.0);
      PaintLine(dc, p, m, 0, 0, ToQString(text, int(count)));
      p->restore();
    }
    p->setClipping(false);
    ForgetApplied(dc);
  }
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, const wchar_t* text, int count, SIZE* size) {
  return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC dc, const wchar_t* text, int count, int maxExtent, int* fit,
                           int* extents, SIZE* size) {
  if (count < 0 || !TextReady(dc, text, count) || !size) return FALSE;
  QFontMetrics m(ResolvedFont(dc->font));
  if (fit || extents) {
    int fitting = 0;
    for (int i = 0; i < count; ++i) {
      int w = m.horizontalAdvance(QString::fromWCharArray(text, i + 1));
      if (extents) extents[i] = w;
      if (w <= maxExtent && fitting == i) fitting = i + 1;
    }
    if (fit) *fit = fitting;
  }
  *size = SIZE{m.horizontalAdvance(ToQString(text, count)), CellHeight(m)};
  return TRUE;
}

}  // extern "C"

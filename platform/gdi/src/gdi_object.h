// Inside the drawing layer: what a handle points to, and the helpers the
// calls share. Not installed; only the library's sources include it.
#pragma once

#include "gdi/gdi.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <mutex>
#include <optional>
#include <vector>

enum class ObjectKind { Pen, Brush, Font, Bitmap, Palette, Icon };

// What a brush paints. A solid colour is kept as the colour: a symbol makes
// a brush at every draw, and comparing colours is cheaper than making and
// comparing QBrushes.
struct BrushLook {
  bool hollow = false;            // paints nothing
  std::optional<COLORREF> solid;  // one colour
  QBrush pattern;                 // neither: a texture

  bool operator==(const BrushLook& o) const {
    return hollow == o.hollow && solid == o.solid && (hollow || solid || pattern == o.pattern);
  }
  QBrush ToQBrush() const;
};

// One struct for every object kind keeps the handle a plain pointer; each
// kind uses its own fields. Objects never change after creation.
struct GdiObject {
  ObjectKind kind = ObjectKind::Pen;
  bool stock = false;
  int selections = 0;           // contexts holding it (guarded by the registry)
  LOGPEN logPen{};              // Pen
  BrushLook look;               // Brush
  LOGFONTW logFont{};           // Font
  std::once_flag fontOnce;      // Font: resolved on first use (needs the app)
  std::optional<QFont> font;    // Font, once resolved (a QFont is dear to make)
  QImage image;                 // Bitmap: RGB32; Icon: ARGB32 premultiplied
  GdiDC* selectedIn = nullptr;  // Bitmap: the one context holding it
  bool dibSection = false;      // Bitmap: its pixels' address is handed out
};

struct GdiDC {
  bool surface = false;      // the window's surface over a caller's image
  std::mutex lock;           // held by every call on a surface
  QImage* target = nullptr;  // null while the default bitmap is selected
  QPainter painter;          // open on target while it has one
  GdiObject* bitmap = nullptr;
  GdiObject* pen = nullptr;
  GdiObject* brush = nullptr;
  GdiObject* font = nullptr;
  GdiObject* palette = nullptr;
  int rop2 = R2_COPYPEN;
  COLORREF textColour = 0x000000;
  COLORREF bkColour = 0xFFFFFF;
  int bkMode = OPAQUE;
  POINT position{0, 0};
  int dpiX = 96;
  int dpiY = 96;
  // What the painter holds now, by value (none: not known), so that draws
  // with equal tools skip re-applying them, also when the tools are new
  // objects: a symbol makes its pen and brush at every draw.
  std::optional<LOGPEN> appliedPen;
  std::optional<BrushLook> appliedBrush;
  int appliedRop = 0;
  std::vector<QPoint> qpoints;  // the points of the last Polyline or Polygon, for Qt
};

// Registry of live objects: a stale or foreign handle is refused, not used.
GdiObject* LiveObject(HGDIOBJ handle);
GdiObject* NewObject(ObjectKind kind);
void AdjustSelections(GdiObject* object, int delta);
GdiObject* StockObject(int index);
GdiObject* DefaultBitmap();

// Locks a surface context for the duration of one call; plain memory
// contexts belong to one thread and take no lock. Inline, so that the
// calls on memory contexts, a layer's thousands of shapes among them, pay
// no call for it.
class DcLock {
 public:
  explicit DcLock(HDC a, HDC b = nullptr) {
    if (a && a->surface) m_first = &a->lock;
    if (b && b->surface && b != a) m_second = &b->lock;
    if (m_first && m_second)
      std::lock(*m_first, *m_second);
    else if (m_first)
      m_first->lock();
    else if (m_second)
      m_second->lock();
  }
  ~DcLock() {
    if (m_first) m_first->unlock();
    if (m_second) m_second->unlock();
  }
  DcLock(const DcLock&) = delete;
  DcLock& operator=(const DcLock&) = delete;

 private:
  std::mutex* m_first = nullptr;
  std::mutex* m_second = nullptr;
};

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

inline QBrush BrushLook::ToQBrush() const {
  if (hollow) return QBrush(Qt::NoBrush);
  return solid ? QBrush(ToQColor(*solid)) : pattern;
}

// The painter of a context, opened on first use; null when nothing can be
// drawn (default bitmap selected).
QPainter* OpenPainter(HDC dc);
void ClosePainter(HDC dc);

// The QPen of a pen. A 1-pixel pen has flat caps, which leave out a line's
// last pixel as the handheld does; wider pens are round at their ends and
// corners.
QPen ToQPen(const LOGPEN& pen);
// Applies the pen, brush and ROP2 for a shape; false when the shape draws
// nothing (no painter, or R2_NOP).
bool PrepareShape(HDC dc);
// Makes the painter forget what was applied (after FillRect or text changed it).
void ForgetApplied(HDC dc);

// A solid pen of one pixel: its lines are stepped by DrawThinLine.
bool ThinSolidPen(HDC dc);
// The target for writing pixels past the painter (null without one).
QImage* WritablePixels(HDC dc);
// One line, end pixel excluded, combined by the ROP2 code.
void DrawThinLine(HDC dc, POINT from, POINT to);

const QFont& ResolvedFont(GdiObject* font);
// Makes the handheld's face names known to fontconfig; once per process,
// before the first font is resolved.
void AddFaceAliases();

// The pixels of a DIB read where they lie, as RGB32, a row at a time: a
// picture stretched onto a surface converts only the pixels it shows.
class DibPixels {
 public:
  // False when the header is not one this layer draws.
  bool Open(const BITMAPINFOHEADER& header, const RGBQUAD* table, const void* bits);
  int width() const { return m_width; }
  int height() const { return m_height; }
  // The n pixels of row y (counted from the top) at `columns`, or from
  // column `first` on when `columns` is null, into `out`; every column
  // lies in the image.
  void Read(int y, const int* columns, int first, int n, QRgb* out) const;

 private:
  template <class Column>
  void ReadRow(const uint8_t* row, Column column, int n, QRgb* out) const;

  const uint8_t* m_rows = nullptr;
  size_t m_stride = 0;
  int m_width = 0, m_height = 0, m_bits = 0;
  bool m_bottomUp = false;
  int m_wholeReads = 0;  // 24-bit columns whose pixel may be read as four bytes
  QRgb m_colours[256];   // the table's colours, looked up once
};

// Decodes a DIB into a top-down RGB32 image; false when its header is not one
// this layer draws. DibTableEntries: the colour table's length, -1 when the
// header is refused.
bool DecodeDib(const BITMAPINFOHEADER& header, const RGBQUAD* table, const void* bits, QImage* out);
int DibTableEntries(const BITMAPINFOHEADER& header);

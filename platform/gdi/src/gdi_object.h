// Inside the drawing layer: what a handle points to, and the helpers the
// calls share. Not installed; only the library's sources include it.
#pragma once

#include "gdi/gdi.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <mutex>

enum class ObjectKind { Pen, Brush, Font, Bitmap, Palette };

// One struct for every object kind keeps the handle a plain pointer; each
// kind uses its own fields. Objects never change after creation.
struct GdiObject {
  ObjectKind kind;
  bool stock = false;
  int selections = 0;           // contexts holding it (guarded by the registry)
  LOGPEN logPen{};              // Pen
  bool hollow = false;          // Brush: paints nothing
  QBrush brush;                 // Brush
  LOGFONTW logFont{};           // Font
  std::once_flag fontOnce;      // Font: resolved on first use (needs the app)
  QFont font;                   // Font
  QImage image;                 // Bitmap, RGB32
  GdiDC* selectedIn = nullptr;  // Bitmap: the one context holding it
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
  // What the painter holds now, so repeated draws skip re-applying it.
  const GdiObject* appliedPen = nullptr;
  const GdiObject* appliedBrush = nullptr;
  int appliedRop = 0;
};

// Registry of live objects: a stale or foreign handle is refused, not used.
GdiObject* LiveObject(HGDIOBJ handle);
GdiObject* NewObject(ObjectKind kind);
void AdjustSelections(GdiObject* object, int delta);
GdiObject* StockObject(int index);
GdiObject* DefaultBitmap();

// Locks a surface context for the duration of one call; plain memory
// contexts belong to one thread and take no lock.
class DcLock {
 public:
  explicit DcLock(HDC a, HDC b = nullptr);
  ~DcLock();
  DcLock(const DcLock&) = delete;
  DcLock& operator=(const DcLock&) = delete;

 private:
  std::mutex* m_first = nullptr;
  std::mutex* m_second = nullptr;
};

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The painter of a context, opened on first use; null when nothing can be
// drawn (default bitmap selected).
QPainter* OpenPainter(HDC dc);
void ClosePainter(HDC dc);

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

// Decodes a DIB into a top-down RGB32 image; false when its header is not one
// this layer draws. DibTableEntries: the colour table's length, -1 when the
// header is refused.
bool DecodeDib(const BITMAPINFOHEADER& header, const RGBQUAD* table, const void* bits, QImage* out);
int DibTableEntries(const BITMAPINFOHEADER& header);

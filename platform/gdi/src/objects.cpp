// Pens, brushes, fonts, bitmaps and palettes: creation, the stock set,
// selection into contexts and deletion.
//
// Deletion rules: a stock object is never deleted (the call succeeds and
// does nothing, so shared cleanup code may pass one); an object still
// selected into a context is refused; a bitmap is selected into at most one
// memory context at a time. Icons are never selected and go only through
// DestroyIcon, as on the handheld, where they are no GDI objects at all.
#include "gdi_object.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The live objects, kept sorted. A symbol makes, selects and deletes its
// pen and brush at every draw call, so lookups, insertions and removals
// run several times per shape: a sorted array answers them without a
// division or an allocation, and the live objects of a program are few.
class LiveSet {
 public:
  void insert(GdiObject* o) { m_items.insert(Find(o), o); }
  void erase(GdiObject* o) {
    auto at = Find(o);
    if (at != m_items.end() && *at == o) m_items.erase(at);
  }
  size_t count(const GdiObject* o) const {
    auto at = std::lower_bound(m_items.begin(), m_items.end(), o, std::less<>());
    return at != m_items.end() && *at == o;
  }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::vector<GdiObject*>::iterator Find(const GdiObject* o) {
    return std::lower_bound(m_items.begin(), m_items.end(), o, std::less<>());
  }

  std::vector<GdiObject*> m_items;  // ascending addresses
};

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
LiveSet& Registry() {
  static LiveSet live;
  return live;
}

GdiObject* MakeStock(ObjectKind kind) {
  GdiObject* o = NewObject(kind);
  o->stock = true;
  return o;
}
GdiObject* StockBrush(COLORREF c) {
  GdiObject* o = MakeStock(ObjectKind::Brush);
  o->look.solid = c & 0xFFFFFF;
  return o;
}
GdiObject* StockPen(int style, COLORREF c) {
  GdiObject* o = MakeStock(ObjectKind::Pen);
  o->logPen = LOGPEN{UINT(style), POINT{1, 0}, c};
  return o;
}

struct StockSet {
  GdiObject* objects[DEFAULT_PALETTE + 1] = {};
  GdiObject* defaultBitmap = nullptr;
  StockSet() {
    objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
    objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
    objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
    objects[NULL_BRUSH] = MakeStock(ObjectKind::Brush);
    objects[NULL_BRUSH]->look.hollow = true;
    objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    objects[NULL_PEN] = StockPen(PS_NULL, RGB(0, 0, 0));
    objects[SYSTEM_FONT] = MakeStock(ObjectKind::Font);  // lfHeight 0: default size
    objects[DEFAULT_PALETTE] = MakeStock(ObjectKind::Palette);
    // Memory contexts start on a 1x1 bitmap that is never drawn on.
    defaultBitmap = MakeStock(ObjectKind::Bitmap);
    defaultBitmap->image = QImage(1, 1, QImage::Format_RGB32);
    defaultBitmap->image.fill(Qt::black);
  }
};
const StockSet& Stock() {
  static const StockSet set;
  return set;
}

GdiObject** SlotOf(HDC dc, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Pen:
      return &dc->pen;
    case ObjectKind::Brush:
      return &dc->brush;
    case ObjectKind::Font:
      return &dc->font;
    case ObjectKind::Bitmap:
      return &dc->bitmap;
    case ObjectKind::Palette:  // SelectPalette's
    case ObjectKind::Icon:
      return nullptr;
  }
  return nullptr;
}

// With the registry held.
void CountSelection(GdiObject* object, int delta) {
  if (!object) return;
  object->selections += delta;
  if (object->kind == ObjectKind::Bitmap && delta < 0 && object->selections == 0)
    object->selectedIn = nullptr;
}

// With the registry held.
bool SelectBitmap(HDC dc, GdiObject* bitmap) {
  if (dc->surface) return false;  // a window surface has no selectable bitmap
  if (!bitmap->stock && bitmap->selectedIn && bitmap->selectedIn != dc) return false;
  if (!bitmap->stock) bitmap->selectedIn = dc;
  if (dc->bitmap && !dc->bitmap->stock && dc->bitmap != bitmap) dc->bitmap->selectedIn = nullptr;
  ClosePainter(dc);
  dc->target = bitmap->stock ? nullptr : &bitmap->image;
  return true;
}

// DeleteObject and DestroyIcon: each refuses what the other one frees.
BOOL Release(HGDIOBJ object, bool icon) {
  std::lock_guard g(RegistryMutex());
  if (!object || !Registry().count(object)) return FALSE;
  if ((object->kind == ObjectKind::Icon) != icon) return FALSE;
  if (object->stock) return TRUE;
  if (object->selections > 0) return FALSE;
  Registry().erase(object);
  delete object;
  return TRUE;
}

}  // namespace

GdiObject* NewObject(ObjectKind kind) {
  auto* o = new GdiObject;
  o->kind = kind;
  std::lock_guard g(RegistryMutex());
  Registry().insert(o);
  return o;
}

GdiObject* LiveObject(HGDIOBJ handle) {
  if (!handle) return nullptr;
  std::lock_guard g(RegistryMutex());
  return Registry().count(handle) ? handle : nullptr;
}

void AdjustSelections(GdiObject* object, int delta) {
  std::lock_guard g(RegistryMutex());
  CountSelection(object, delta);
}

GdiObject* StockObject(int index) {
  if (index < 0 || index > DEFAULT_PALETTE) return nullptr;
  return Stock().objects[index];
}

GdiObject* DefaultBitmap() { return Stock().defaultBitmap; }

extern "C" {

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

HPEN CreatePen(int style, int width, COLORREF colour) {
  GdiObject* o = NewObject(ObjectKind::Pen);
  o->logPen = LOGPEN{UINT(style), POINT{width < 1 ? 1 : width, 0}, colour & 0xFFFFFF};
  return o;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiObject* o = NewObject(ObjectKind::Brush);
  o->look.solid = colour & 0xFFFFFF;
  return o;
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
  if (!packedDib || usage != DIB_RGB_COLORS) return nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, packedDib, sizeof header);
  int entries = DibTableEntries(header);
  if (entries < 0) return nullptr;
  auto* bytes = static_cast<const uint8_t*>(packedDib);
  auto* table = reinterpret_cast<const RGBQUAD*>(bytes + header.biSize);
  const uint8_t* bits = bytes + header.biSize + size_t(entries) * sizeof(RGBQUAD);
  QImage pattern;
  if (!DecodeDib(header, table, bits, &pattern)) return nullptr;
  GdiObject* o = NewObject(ObjectKind::Brush);
  o->look.pattern = QBrush(pattern);
  return o;
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  GdiObject* o = NewObject(ObjectKind::Font);
  o->logFont = *font;
  o->logFont.lfFaceName[LF_FACESIZE - 1] = L'\0';
  return o;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // A true-colour surface has no use for a palette; the handle exists so
  // that the callers' select and realize sequence runs unchanged.
  if (!palette) return nullptr;
  return NewObject(ObjectKind::Palette);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  GdiObject* p = LiveObject(palette);
  if (!dc || !p || p->kind != ObjectKind::Palette) return nullptr;
  DcLock lock(dc);
  GdiObject* previous = dc->palette;
  AdjustSelections(p, +1);
  AdjustSelections(previous, -1);
  dc->palette = p;
  return previous;
}

UINT RealizePalette(HDC) { return 0; }

// The object is found live and counted as selected under one hold of the
// registry: no other thread can delete it in between.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  DcLock lock(dc);
  std::lock_guard g(RegistryMutex());
  GdiObject** slot = Registry().count(object) ? SlotOf(dc, object->kind) : nullptr;
  if (!slot) return nullptr;
  GdiObject* previous = *slot;
  if (object->kind == ObjectKind::Bitmap && !SelectBitmap(dc, object)) return nullptr;
  CountSelection(object, +1);
  CountSelection(previous, -1);
  *slot = object;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) { return Release(object, false); }

BOOL DestroyIcon(HICON icon) { return Release(icon, true); }

int GdiLiveObjectCount() {
  std::lock_guard g(RegistryMutex());
  int count = 0;
  for (const GdiObject* o : Registry())
    if (!o->stock) ++count;
  return count;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  if (!dc) return nullptr;
  switch (kind) {
    case OBJ_PEN:
      return dc->pen;
    case OBJ_BRUSH:
      return dc->brush;
    case OBJ_FONT:
      return dc->font;
    case OBJ_PAL:
      return dc->palette;
    case OBJ_BITMAP:
      return dc->bitmap;
  }
  return nullptr;
}

int GetObjectW(HGDIOBJ object, int size, void* out) {
  GdiObject* o = LiveObject(object);
  if (!o || !out) return 0;
  auto copy = [&](const auto& value) {
    if (size < int(sizeof value)) return 0;
    std::memcpy(out, &value, sizeof value);
    return int(sizeof value);
  };
  switch (o->kind) {
    case ObjectKind::Pen:
      return copy(o->logPen);
    case ObjectKind::Font:
      return copy(o->logFont);
    case ObjectKind::Bitmap: {
      BITMAP b{0,
               o->image.width(),
               o->image.height(),
               LONG(o->image.bytesPerLine()),
               1,
               32,
               o->dibSection ? o->image.bits() : nullptr};
      return copy(b);
    }
    default:
      return 0;
  }
}

}  // extern "C"

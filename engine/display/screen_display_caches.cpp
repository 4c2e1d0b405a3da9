// The screen display's caches (ITF_DisplayCache): making and removing
// them, compositing them onto other pictures, and drawing into them with
// their own symbols. An unknown id answers 0 and changes nothing.

#include <iterator>

#include "display/envelope_fill.h"
#include "display/gis_screen_display.h"
#include "display/gis_symbol.h"
#include "geometry/gis_point.h"

namespace korvath_map {

namespace {

// Ids are 32-bit and never negative (-1 answers a refused creation), so
// they run out here; a display makes a few caches per drawing pass at most.
constexpr uint32_t kNoMoreIds = 0x80000000u;

}  // namespace

// Gives a borrowed pointer, good only while the map holds the cache, and null for an unknown id;
// the callers turn that null into their 0.
Gis_CacheItem* Gis_ScreenDisplay::Cache(int32_t id) const {
  const auto found = m_caches.find(id);
  return found == m_caches.end() ? nullptr : found->second.get();
}

// Both creation calls end here. A null frame stands for the display's own frame. On a display that
// is not attached the cache still gets its id and symbols, but no context or bitmap is asked for.
int32_t Gis_ScreenDisplay::MakeCache(const RECT* frame, const Gis_CacheItem::Settings& settings) {
  // The last id given out is 0x7FFFFFFF; the next count, 0x80000000, would turn negative in the
  // cast below. Ids are not reused after a cache is removed.
  if (Drawing() || m_nextId >= kNoMoreIds) return -1;
  const auto id = static_cast<int32_t>(m_nextId++);
  Gis_ObjPtr<Gis_CacheItem> cache(new Gis_CacheItem(settings));
  if (m_attached) {
    cache->Attach(m_window);
    RECT area{};
    if (frame)
      area = *frame;
    else
      Frame(area);
    // An unusable area does not refuse the cache: it is kept without a bitmap being made here, and
    // a later Remake can supply one.
    if (UsableFrame(area)) cache->Remake(area.right - area.left, area.bottom - area.top);
  }
  // A kind for which the base gives no symbol is passed over, and the cache keeps whatever it had
  // for it.
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind) {
    Gis_ObjPtr<ITF_Symbol> copy;
    if (m_base->GetSymbol(kind, &copy)) cache->Symbols().TakeAs(kind, copy);
  }
  m_caches[id] = cache;
  return id;
}

// Remaking brings a cache to the frame's size. Caches marked fixed are passed over, picture and
// size untouched, unless evenFixed is set; then they take the frame's size too.
void Gis_ScreenDisplay::ClearCaches(const RECT& frame, bool evenFixed) {
  for (auto& [id, cache] : m_caches)
    if (evenFixed || !cache->Setup().fixedSize)
      cache->Remake(frame.right - frame.left, frame.bottom - frame.top);
}

int32_t Gis_ScreenDisplay::CreateCacheInFrame(const RECT* frame, COLORREF back, uint8_t spare,
                                              uint8_t transparent, DWORD rop) {
  if (!frame || !UsableFrame(*frame)) return -1;
  // The settings are filled by position, back, rop, transparent, spare, which is not the order of
  // the parameters; swapping two would still compile.
  return MakeCache(frame, {back, rop, transparent, spare});
}

int32_t Gis_ScreenDisplay::CreateCache(COLORREF back, uint8_t spare, uint8_t transparent,
                                       DWORD rop) {
  return MakeCache(nullptr, {back, rop, transparent, spare});
}

// The index is a position in the map, not an id, so it can change when caches are added or
// removed. The range is checked first because std::next must not step past the end.
int Gis_ScreenDisplay::GetCacheIdAt(int32_t index, int32_t* id) {
  if (!id || index < 0 || index >= GetCacheCount()) return 0;
  *id = std::next(m_caches.begin(), index)->first;
  return 1;
}

int Gis_ScreenDisplay::RemoveCache(int32_t id) {
  if (Drawing()) return 0;
  return m_caches.erase(id) ? 1 : 0;
}

void Gis_ScreenDisplay::RemoveAllCaches() {
  if (!Drawing()) m_caches.clear();
}

// Only sets the mark that ClearCaches reads; the bitmap keeps its present size.
int Gis_ScreenDisplay::SetCacheFixedSize(int32_t id, uint8_t fixed) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache) return 0;
  cache->Setup().fixedSize = fixed;
  return 1;
}

int Gis_ScreenDisplay::GetCacheFixedSize(int32_t id, uint8_t* out) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || !out) return 0;
  *out = cache->Setup().fixedSize;
  return 1;
}

// The size lasts until something remakes the cache at the frame's size: ClearCaches does so unless
// the cache is marked fixed and evenFixed is false, and SetCacheBackColor does so regardless of
// the mark.
int Gis_ScreenDisplay::SetCacheSize(int32_t id, int32_t width, int32_t height) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || width <= 0 || height <= 0) return 0;
  return cache->Remake(width, height) ? 1 : 0;
}

int Gis_ScreenDisplay::GetCacheDC(int32_t id, HDC* out) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || !out) return 0;
  *out = cache->Dc();
  return 1;
}

int Gis_ScreenDisplay::GetCacheOldBitmap(int32_t id, HBITMAP* out) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || !out) return 0;
  *out = cache->SavedBitmap();
  return 1;
}

int Gis_ScreenDisplay::DrawCacheAt(HDC dest, int32_t id, int32_t dx, int32_t dy) {
  Gis_CacheItem* cache = Cache(id);
  RECT frame;
  if (!cache || !dest || !Frame(frame)) return 0;
  // When the shift leaves no area nothing is drawn, yet the answer is still 1: 0 is kept for a
  // missing cache, destination or frame.
  if (const auto to = ShiftedArea(frame, dx, dy)) cache->Composite(dest, *to, 0, 0);
  return 1;
}

// The rectangle names the same place in the cache and in dest. Left 10, top 20, right 110, bottom
// 70 composites a 100 x 50 area at (10, 20) from (10, 20) in the cache.
int Gis_ScreenDisplay::DrawCacheRect(HDC dest, int32_t id, const RECT* rect) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || !dest || !rect) return 0;
  if (UsableFrame(*rect))
    cache->Composite(dest,
                     {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top},
                     rect->left, rect->top);
  return 1;
}

// The order matters: the top overlay goes second so that it lies over the other.
void Gis_ScreenDisplay::CompositeOverlays(HDC dest) {
  DrawCache(dest, m_overlayId);
  DrawCache(dest, m_topOverlayId);
}

int Gis_ScreenDisplay::SetCacheBackColor(int32_t id, COLORREF colour) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || Drawing()) return 0;
  cache->Setup().back = colour;
  RECT frame;
  // Remade at the frame's size even when the cache is marked fixed; without a frame only the
  // setting changes.
  if (Frame(frame)) cache->Remake(frame.right - frame.left, frame.bottom - frame.top);
  return 1;
}

int Gis_ScreenDisplay::GetCacheBackColor(int32_t id, COLORREF* out) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || !out || Drawing()) return 0;
  *out = cache->Setup().back;
  return 1;
}

int Gis_ScreenDisplay::SetCacheSymbolPtr(int32_t id, ITF_Symbol* symbol) {
  return symbol ? SetCacheSymbol(id, symbol) : 0;
}

int Gis_ScreenDisplay::GetCacheSymbolPtr(int32_t id, int32_t kind, ITF_Symbol** out) {
  Gis_ObjPtr<ITF_Symbol> own;
  // *out is written only on success; Detach then hands the reference over with the pointer, so the
  // caller has to release it.
  if (!out || !GetCacheSymbol(id, kind, &own) || !own) return 0;
  *out = own.Detach();
  return 1;
}

int Gis_ScreenDisplay::DrawGeometryInCachePtr(int32_t id, ITF_Geometry* geometry) {
  return geometry ? DrawGeometryInCache(id, geometry) : 0;
}

uint32_t Gis_ScreenDisplay::DrawGeometryStreamInCachePtr(int32_t id, ITF_StreamX* stream) {
  return stream ? DrawGeometryStreamInCache(id, stream) : 0;
}

int Gis_ScreenDisplay::DrawGeometryBytesInCache(int32_t id, const void* record) {
  Gis_CacheItem* cache = Cache(id);
  return cache && Drawing() ? cache->Symbols().DrawBytes(record) : 0;
}

int Gis_ScreenDisplay::DrawTextInCachePtr(int32_t id, ITF_Geometry* geometry, const wchar_t* text,
                                          RECT* textRect) {
  return geometry ? DrawTextInCache(id, geometry, text, textRect) : 0;
}

int Gis_ScreenDisplay::DrawTextAtInCache(int32_t id, const double* x, const double* y,
                                         const wchar_t* text, RECT* textRect) {
  // Tested before the coordinates are read, and no point is made outside a drawing.
  if (!Drawing() || !x || !y) return 0;
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{*x, *y, 0.0}));
  return DrawTextInCache(id, point, text, textRect);
}

// Note that dy comes before dx in this family of calls. The offsets are subtracted: dx = 10 asks
// for the frame's area moved 10 pixels to the left. They are widened to 64 bits before the minus
// sign because negating the lowest 32-bit value would overflow.
int Gis_ScreenDisplay::CopyIntoCacheShifted(Gis_CacheItem* cache, HDC src, int32_t sx, int32_t sy,
                                            int32_t dy, int32_t dx, DWORD rop) {
  RECT frame;
  if (!cache || !src || !Frame(frame)) return 0;
  if (const auto to = ShiftedArea(frame, -int64_t{dx}, -int64_t{dy}))
    BitBlt(cache->Dc(), to->x, to->y, to->w, to->h, src, sx, sy, rop);
  return 1;
}

// Layers start their drawing from the base image: the layer cache, cleared
// to white, ANDed with it is a copy of it.
int Gis_ScreenDisplay::CopyBaseToCacheShifted(int32_t id, int32_t dy, int32_t dx) {
  RECT frame;
  if (!Frame(frame)) return 0;
  // SRCAND is fixed here, whatever raster operation the cache was set up with; the screen and
  // rectangle copies use the cache's own.
  return CopyIntoCacheShifted(Cache(id), m_baseImage.Dc(), frame.left, frame.top, dy, dx, SRCAND);
}

int Gis_ScreenDisplay::CopyScreenToCacheShifted(int32_t id, int32_t dy, int32_t dx) {
  Gis_CacheItem* cache = Cache(id);
  return cache ? CopyIntoCacheShifted(cache, m_window, 0, 0, dy, dx, cache->Setup().rop) : 0;
}

int Gis_ScreenDisplay::CopyBaseRectToCache(int32_t id, const RECT* rect) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || !rect || !m_baseImage.Dc()) return 0;
  if (UsableFrame(*rect))
    BitBlt(cache->Dc(), rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
           m_baseImage.Dc(), rect->left, rect->top, cache->Setup().rop);
  return 1;
}

// The destination cache serves only as a device context here; the compositing is done by the
// source cache. An unknown source is refused in DrawCacheAt.
int Gis_ScreenDisplay::DrawCacheIntoCacheAt(int32_t srcId, int32_t dstId, int32_t dx, int32_t dy) {
  Gis_CacheItem* to = Cache(dstId);
  return to ? DrawCacheAt(to->Dc(), srcId, dx, dy) : 0;
}

int Gis_ScreenDisplay::DrawCacheRectIntoCache(int32_t srcId, int32_t dstId, const RECT* rect) {
  Gis_CacheItem* to = Cache(dstId);
  return to ? DrawCacheRect(to->Dc(), srcId, rect) : 0;
}

int Gis_ScreenDisplay::EraseCacheEnvelope(int32_t id, const Gis_EnvelopeRect* envelope) {
  Gis_CacheItem* cache = Cache(id);
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  if (!cache || !trans) return 0;
  // Erasing is painting with the cache's own back colour; the transformation is needed because the
  // envelope is in map coordinates.
  FillEnvelope(cache->Dc(), trans.get(), envelope, cache->Setup().back);
  return 1;
}

void Gis_ScreenDisplay::EraseEnvelopeInAllCaches(const Gis_EnvelopeRect* envelope) {
  for (auto& [id, cache] : m_caches) EraseCacheEnvelope(id, envelope);
}

// The cache keeps a copy in the place of the symbol's kind; while drawing
// it is bound at once to the cache's context.
int Gis_ScreenDisplay::SetCacheSymbol(int32_t id, Gis_ObjPtr<ITF_Symbol> symbol) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || !symbol) return 0;
  const int32_t kind = symbol->GetKind();
  // The kind chooses the place the copy goes to, so a symbol of an unlisted kind is refused before
  // anything is cloned.
  if (!IsSymbolKind(kind)) return 0;
  Gis_ObjPtr<ITF_Symbol> copy = CloneMember<ITF_Symbol>(symbol.get(), L"ITF_Symbol");
  if (!cache->Symbols().TakeAs(kind, copy)) return 0;
  // The copy is bound, not the caller's symbol, which this call does not prepare. Outside a
  // drawing the copy is only stored.
  if (Drawing()) copy->Prepare(cache->Dc(), Trans().get(), R2_COPYPEN);
  return 1;
}

// The cache's own symbol, not a copy: changing it changes what the cache
// draws.
int Gis_ScreenDisplay::GetCacheSymbol(int32_t id, int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) {
  Gis_CacheItem* cache = Cache(id);
  if (!cache || !out || !IsSymbolKind(kind)) return 0;
  ITF_Symbol* own = cache->Symbols().OfKind(kind);
  if (!own) return 0;
  return out->QueryFrom(own, L"ITF_Symbol");
}

// The calls that draw into a cache answer 0 outside a drawing, even for a known id.
int Gis_ScreenDisplay::DrawGeometryInCache(int32_t id, Gis_ObjPtr<ITF_Geometry> geometry) {
  Gis_CacheItem* cache = Cache(id);
  return cache && Drawing() ? cache->Symbols().Draw(geometry) : 0;
}

uint32_t Gis_ScreenDisplay::DrawGeometryStreamInCache(int32_t id, Gis_ObjPtr<ITF_StreamX> stream) {
  Gis_CacheItem* cache = Cache(id);
  return cache && Drawing() ? cache->Symbols().DrawStream(stream) : 0;
}

int Gis_ScreenDisplay::DrawTextInCache(int32_t id, Gis_ObjPtr<ITF_Geometry> geometry,
                                       const wchar_t* text, RECT* textRect) {
  Gis_CacheItem* cache = Cache(id);
  return cache && Drawing() ? cache->Symbols().DrawText(geometry, text, textRect) : 0;
}

}  // namespace korvath_map

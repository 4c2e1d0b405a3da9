#pragma once
// The display of the on-screen map. It keeps the picture in memory
// contexts and copies only the finished picture to the window: an inner
// off-screen display draws the base image, caches (bitmaps under ids that
// are never reused) hold what layers draw before they commit it and what is
// laid over the base image, and a pan context shows the picture following
// the stylus without drawing any layer. Every presented picture carries
// the scale bar (scale_bar.h).
//
// A new display holds three caches: the overlay cache (id 0: the
// selection), the top overlay cache (id 1: the program's own marks drawn
// with plain GDI calls) and the layer cache (id 2: each layer draws there,
// then commits it to the base image). Both overlays are composed over the
// base image, their white left out, whenever the picture is presented.
//
// The parts of the object live in several files: this display and its
// attachment (gis_screen_display.cpp), the caches
// (screen_display_caches.cpp), panning and the view
// (screen_display_browser.cpp) and the record (screen_display_record.cpp).

#include <map>

#include "core/gis_persistent.h"
#include "display/gis_cache_item.h"
#include "display/memory_surface.h"
#include "itf_display.h"

namespace korvath_map {

class Gis_ScreenDisplay final
    : public Gis_Persistent<Gis_ScreenDisplay, ITF_Display, ITF_DisplayCache, ITF_ScreenBrowser> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_ScreenDisplay";
  static constexpr Gis_InterfaceName kNames[] = {
      {L"ITF_Obj", 0},          {L"ITF_Persist", 0},       {L"Gis_Persist", 0},
      {L"ITF_Display", 0},      {L"Gis_Display", 0},       {L"ITF_DisplayCache", 1},
      {L"Gis_DisplayCache", 1}, {L"ITF_ScreenBrowser", 2}, {L"Gis_ScreenBrowser", 2},
  };

  Gis_ScreenDisplay();
  ~Gis_ScreenDisplay();

  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  // ITF_Display: what is not its own goes to the base display.
  int SetDisplayTransPtr(ITF_DisplayTrans* trans) override {
    return m_base->SetDisplayTransPtr(trans);
  }
  int GetDisplayTransPtr(ITF_DisplayTrans** out) override {
    return m_base->GetDisplayTransPtr(out);
  }
  int SetDC(HDC window) override;
  int GetDC(HDC* out) override;
  int SetDeviceFrame(const RECT* frame) override;
  int GetDeviceFrame(RECT* out) override;
  int SetBackColor(COLORREF colour) override;
  COLORREF GetBackColor() override { return m_base->GetBackColor(); }
  int StartDrawing() override;
  int FinishDrawing() override { return m_base->FinishDrawing(); }
  int IsDrawing() override { return m_base->IsDrawing(); }
  int SetSymbolPtr(ITF_Symbol* symbol) override { return m_base->SetSymbolPtr(symbol); }
  int GetSymbolPtr(int32_t kind, ITF_Symbol** out) override {
    return m_base->GetSymbolPtr(kind, out);
  }
  int DrawGeometryPtr(ITF_Geometry* geometry) override { return m_base->DrawGeometryPtr(geometry); }
  uint32_t DrawGeometryStreamPtr(ITF_StreamX* stream) override {
    return m_base->DrawGeometryStreamPtr(stream);
  }
  int DrawGeometryBytes(const void* record) override { return m_base->DrawGeometryBytes(record); }
  int DrawTextPtr(ITF_Geometry* geometry, const wchar_t* text, RECT* textRect) override {
    return m_base->DrawTextPtr(geometry, text, textRect);
  }
  int DrawTextAt(const double* x, const double* y, const wchar_t* text, RECT* textRect) override {
    return m_base->DrawTextAt(x, y, text, textRect);
  }
  int EraseEnvelope(const Gis_EnvelopeRect* envelope) override;
  int CopyTo(HDC dest, const RECT* destRect, DWORD rop) override {
    return m_base->CopyTo(dest, destRect, rop);
  }
  int Refresh() override;
  int32_t GetTopOverlayCacheId() override { return m_topOverlayId; }
  int SetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans> trans) override {
    return m_base->SetDisplayTrans(trans);
  }
  int GetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans>* out) override {
    return m_base->GetDisplayTrans(out);
  }
  int SetSymbol(Gis_ObjPtr<ITF_Symbol> symbol) override { return m_base->SetSymbol(symbol); }
  int GetSymbol(int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) override {
    return m_base->GetSymbol(kind, out);
  }
  int DrawGeometry(Gis_ObjPtr<ITF_Geometry> geometry) override {
    return m_base->DrawGeometry(geometry);
  }
  uint32_t DrawGeometryStream(Gis_ObjPtr<ITF_StreamX> stream) override {
    return m_base->DrawGeometryStream(stream);
  }
  int DrawText(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text, RECT* textRect) override {
    return m_base->DrawText(geometry, text, textRect);
  }
  int32_t GetOverlayCacheId() override { return m_overlayId; }
  int32_t GetCacheId() override { return m_layerId; }

  // ITF_DisplayCache.
  int32_t CreateCacheInFrame(const RECT* frame, COLORREF back, uint8_t spare, uint8_t transparent,
                             DWORD rop) override;
  int32_t CreateCache(COLORREF back, uint8_t spare, uint8_t transparent, DWORD rop) override;
  int32_t GetCacheCount() override { return static_cast<int32_t>(m_caches.size()); }
  int GetCacheIdAt(int32_t index, int32_t* id) override;
  int RemoveCache(int32_t id) override;
  void RemoveAllCaches() override;
  int SetCacheFixedSize(int32_t id, uint8_t fixed) override;
  int GetCacheFixedSize(int32_t id, uint8_t* out) override;
  int SetCacheSize(int32_t id, int32_t width, int32_t height) override;
  int GetCacheDC(int32_t id, HDC* out) override;
  int GetCacheOldBitmap(int32_t id, HBITMAP* out) override;
  int DrawCache(HDC dest, int32_t id) override { return DrawCacheAt(dest, id, 0, 0); }
  int DrawCacheAt(HDC dest, int32_t id, int32_t dx, int32_t dy) override;
  int DrawCacheRect(HDC dest, int32_t id, const RECT* rect) override;
  int CommitCache(int32_t id) override { return DrawCache(m_baseImage.Dc(), id); }
  int CommitCacheAt(int32_t id, int32_t dx, int32_t dy) override {
    return DrawCacheAt(m_baseImage.Dc(), id, dx, dy);
  }
  int CommitCacheRect(int32_t id, const RECT* rect) override {
    return DrawCacheRect(m_baseImage.Dc(), id, rect);
  }
  int SetCacheBackColor(int32_t id, COLORREF colour) override;
  int GetCacheBackColor(int32_t id, COLORREF* out) override;
  int SetCacheSymbolPtr(int32_t id, ITF_Symbol* symbol) override;
  int GetCacheSymbolPtr(int32_t id, int32_t kind, ITF_Symbol** out) override;
  int DrawGeometryInCachePtr(int32_t id, ITF_Geometry* geometry) override;
  uint32_t DrawGeometryStreamInCachePtr(int32_t id, ITF_StreamX* stream) override;
  int DrawGeometryBytesInCache(int32_t id, const void* record) override;
  int DrawTextInCachePtr(int32_t id, ITF_Geometry* geometry, const wchar_t* text,
                         RECT* textRect) override;
  int DrawTextAtInCache(int32_t id, const double* x, const double* y, const wchar_t* text,
                        RECT* textRect) override;
  int CopyBaseToCacheShifted(int32_t id, int32_t dy, int32_t dx) override;
  int CopyBaseRectToCache(int32_t id, const RECT* rect) override;
  int DrawCacheIntoCacheAt(int32_t srcId, int32_t dstId, int32_t dx, int32_t dy) override;
  int DrawCacheRectIntoCache(int32_t srcId, int32_t dstId, const RECT* rect) override;
  int EraseCacheEnvelope(int32_t id, const Gis_EnvelopeRect* envelope) override;
  void EraseEnvelopeInAllCaches(const Gis_EnvelopeRect* envelope) override;
  int DrawCacheToScreen(int32_t id) override { return DrawCache(m_window, id); }
  int CopyScreenToCacheShifted(int32_t id, int32_t dy, int32_t dx) override;
  int SetCacheSymbol(int32_t id, Gis_ObjPtr<ITF_Symbol> symbol) override;
  int GetCacheSymbol(int32_t id, int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) override;
  int DrawGeometryInCache(int32_t id, Gis_ObjPtr<ITF_Geometry> geometry) override;
  uint32_t DrawGeometryStreamInCache(int32_t id, Gis_ObjPtr<ITF_StreamX> stream) override;
  int DrawTextInCache(int32_t id, Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text,
                      RECT* textRect) override;

  // ITF_ScreenBrowser.
  int BeginPan(const POINT* point) override;
  int PanTo(const POINT* point) override;
  int EndPan() override;
  int SetScale(const double* scale) override;
  int CenterAtDevicePoint(const POINT* point) override;
  int CenterAt(const double* xy) override;
  int ZoomInRect(const RECT* rect) override { return ZoomRect(rect, true); }
  int ZoomOutRect(const RECT* rect) override { return ZoomRect(rect, false); }
  int ZoomInToEnvelope(const Gis_EnvelopeRect* envelope) override {
    return ZoomToEnvelope(envelope, true);
  }
  int ZoomOutToEnvelope(const Gis_EnvelopeRect* envelope) override {
    return ZoomToEnvelope(envelope, false);
  }

 private:
  using Caches = std::map<int32_t, Gis_ObjPtr<Gis_CacheItem>>;

  bool Drawing() { return m_base->IsDrawing() != 0; }
  Gis_ObjPtr<ITF_DisplayTrans> Trans();
  // The transformation's device frame when it is one bitmaps can be made
  // for (device_area.h).
  bool Frame(RECT& out);
  Gis_CacheItem* Cache(int32_t id) const;

  void Detach();
  // A new cache with copies of the base display's symbols and, when
  // attached, a bitmap of `frame` (the device frame for null): its id, or
  // -1 while drawing.
  int32_t MakeCache(const RECT* frame, const Gis_CacheItem::Settings& settings);
  void SetOverlaySymbols();
  // Every cache's bitmap made anew for `frame`, filled with its back
  // colour; fixed-size caches too when `evenFixed`.
  void ClearCaches(const RECT& frame, bool evenFixed);
  // The overlay and then the top overlay cache onto dest.
  void CompositeOverlays(HDC dest);
  // Blits from src (from (sx, sy)) onto the cache, into the device frame
  // with its left edge moved right by dx and its top edge down by dy.
  int CopyIntoCacheShifted(Gis_CacheItem* cache, HDC src, int32_t sx, int32_t sy, int32_t dy,
                           int32_t dx, DWORD rop);

  // The view operations are refused while drawing or panning.
  bool ViewLocked() { return Drawing() || m_panning; }
  int ZoomRect(const RECT* rect, bool in);
  int ZoomToEnvelope(const Gis_EnvelopeRect* envelope, bool in);

  Gis_ObjPtr<ITF_Display> m_base;  // an off-screen display over m_baseImage
  HDC m_window = nullptr;          // not owned
  MemorySurface m_baseImage;
  MemorySurface m_composition;  // where Refresh assembles the picture
  MemorySurface m_pan;          // where a pan frame is assembled
  bool m_attached = false;
  Caches m_caches;              // ascending ids
  uint32_t m_nextId = 0;        // never reused; up to kNoMoreIds
  int32_t m_overlayId = -1;     // the selection
  int32_t m_topOverlayId = -1;  // the program's own marks
  int32_t m_layerId = -1;       // where each layer draws before committing
  bool m_panning = false;
  POINT m_panStart{0, 0};  // where the stylus went down
  POINT m_panLast{0, 0};   // where the picture was last shown
};

}  // namespace korvath_map

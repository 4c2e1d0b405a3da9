#pragma once
// One cache of the screen display: a memory bitmap of the device frame
// with a back colour, a way of being composited over other pictures and
// its own four current symbols. Only the screen display makes caches (the
// class is not in the registry); its record keeps them as cache entries
// (screen_display_record.cpp).

#include "core/gis_object.h"
#include "display/device_area.h"
#include "display/display_symbols.h"
#include "display/memory_surface.h"

namespace korvath_map {

class Gis_CacheItem final : public Gis_Object<Gis_CacheItem, ITF_Obj> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_CacheItem";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"Gis_CacheItem"};

  // What a cache is made with, and what its entry keeps besides symbols.
  struct Settings {
    COLORREF back = 0xFFFFFF;  // a cleared cache's colour, and its transparent one
    DWORD rop = SRCAND;        // how an opaque cache is composited
    uint8_t transparent = 0;   // 1: composited leaving out its back colour
    uint8_t spare = 255;       // kept and stored, never drawn
    uint8_t fixedSize = 0;     // 1: the bitmap outlives changes of the frame
  };

  explicit Gis_CacheItem(const Settings& settings) : m_settings(settings) {}

  int Clone(ITF_Obj**) override { return 0; }

  Settings& Setup() { return m_settings; }
  Gis_DisplaySymbols& Symbols() { return m_symbols; }
  HDC Dc() const { return m_surface.Dc(); }
  HBITMAP SavedBitmap() const { return m_surface.SavedBitmap(); }

  // A new context compatible with the window's; the cache has no bitmap
  // until the next Remake.
  void Attach(HDC window) { m_surface.Create(window); }
  // A new width x height bitmap filled with the back colour; false without
  // a context (not attached) or when it cannot be made.
  bool Remake(int32_t width, int32_t height);
  // Copies the cache from (sx, sy) onto `to` of dest: leaving out the back
  // colour when transparent, else with the cache's raster operation.
  void Composite(HDC dest, const BlitArea& to, int32_t sx, int32_t sy) const;
  // Binds the four symbols to the cache's context for a drawing pass.
  void PrepareSymbols(ITF_DisplayTrans* trans) const { m_symbols.PrepareAll(Dc(), trans); }

 private:
  Settings m_settings;
  MemorySurface m_surface;
  Gis_DisplaySymbols m_symbols;
};

}  // namespace korvath_map

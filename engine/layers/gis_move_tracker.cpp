/*
 * Drags a set of geometries across a display and moves them in map units when the drag ends.
 * SetDisplay makes a display cache, and Start draws the geometries into it once. MoveTo then only
 * refreshes the display and composites that cache at a new offset, without drawing the geometries
 * again. Finish turns the device offset into a map offset, applies it to the geometries and leaves
 * them to be read through NextGeometry. The tracking flag guards the order: Detach and Start
 * refuse during a drag, MoveTo and Finish outside one.
 */
#include "layers/gis_move_tracker.h"

#include "core/gis_class_registry.h"
#include "itf_area_text_symbols.h"
#include "itf_line_symbols.h"
#include "itf_point_symbols.h"

namespace korvath_map {

namespace {

constexpr COLORREF kCacheBack = 0xFFFFFF;
// White lets the screen show through; what was drawn darkens it.
constexpr DWORD kCacheRop = 0x8800C6;  // SRCAND

}  // namespace

Gis_MoveTracker::Gis_MoveTracker() {
  auto point =
      NewDisplaySymbol<ITF_SimplePointSymbol>(L"Gis_SimplePointSymbol", L"ITF_SimplePointSymbol");
  if (point) {
    const double size = 3.0;
    point->SetColor(0xE63C19);
    point->SetSize(&size);
  }
  auto line =
      NewDisplaySymbol<ITF_SimpleLineSymbol>(L"Gis_SimpleLineSymbol", L"ITF_SimpleLineSymbol");
  if (line) {
    const double width = 1.5;
    line->SetColor(0x50B400);
    line->SetWidth(&width);
  }
  auto fill =
      NewDisplaySymbol<ITF_SimpleFillSymbol>(L"Gis_SimpleFillSymbol", L"ITF_SimpleFillSymbol");
  if (fill) {
    const double outline = 0.3;
    fill->SetFillStyle(kFillSolid);
    fill->SetColor(0x9ED7C7);
    fill->SetOutlineColor(0xB45000);
    fill->SetOutlineWidth(&outline);
  }
  auto text = NewDisplaySymbol<ITF_Symbol>(L"Gis_SimpleTextSymbol", L"ITF_Symbol");
  m_symbols.TakeAs(kSymbolPoint, point.get());
  m_symbols.TakeAs(kSymbolLine, line.get());
  m_symbols.TakeAs(kSymbolFill, fill.get());
  m_symbols.TakeAs(kSymbolText, text);
}

Gis_MoveTracker::~Gis_MoveTracker() {
  // Detach refuses while tracking, so the flag is cleared first; otherwise a tracker destroyed in
  // mid-drag would leave its cache in the display.
  m_tracking = false;
  Detach();
}

int Gis_MoveTracker::SetDisplay(ITF_Display* display) {
  // The old display is let go before the new one is tried, so a failure further down leaves the
  // tracker with no display. The members are set only once the cache exists.
  if (!display || !Detach()) return 0;
  Gis_ObjPtr<ITF_DisplayCache> cache;
  if (!cache.QueryFrom(display, L"Gis_DisplayCache")) return 0;
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  display->GetDisplayTrans(&trans);
  const int32_t id = cache->CreateCache(kCacheBack, 255, 0, kCacheRop);
  if (id < 0) return 0;  // the display is drawing: no cache to track in
  m_display = display;
  m_cache = cache;
  m_trans = trans;
  m_cacheId = id;
  return 1;
}

int Gis_MoveTracker::GetDisplay(ITF_Display** out) {
  if (!out) return 0;
  *out = nullptr;
  if (!m_display) return 0;
  return HandOut(m_display.get(), out);
}

int Gis_MoveTracker::Detach() {
  // The cache is in use during a drag, so Finish must come first. Symbols and geometries are kept
  // for the next display.
  if (m_tracking) return 0;
  if (m_cache && m_cacheId >= 0) m_cache->RemoveCache(m_cacheId);
  m_cacheId = -1;
  m_display = nullptr;
  m_cache = nullptr;
  m_trans = nullptr;
  return 1;
}

// The symbol is kept even when the answer is 0: it reaches the cache at
// the next Start.
int Gis_MoveTracker::SetSymbol(ITF_Symbol* symbol) {
  if (!symbol || !m_symbols.TakeAs(symbol->GetKind(), symbol)) return 0;
  return !m_tracking && m_cacheId >= 0 ? 1 : 0;
}

int Gis_MoveTracker::GetSymbol(int32_t kind, ITF_Symbol** out) {
  if (!out) return 0;
  ITF_Symbol* symbol = m_symbols.OfKind(kind);
  if (!symbol) return 0;
  return HandOut(symbol, out);
}

int Gis_MoveTracker::Start(int32_t x, int32_t y) {
  if (m_tracking || !m_cache || m_cacheId < 0) return 0;
  // Symbols are handed to the cache before Redraw, which draws the geometries with them. A symbol
  // set during a drag therefore waits for the next Start.
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind)
    if (ITF_Symbol* symbol = m_symbols.OfKind(kind)) m_cache->SetCacheSymbol(m_cacheId, symbol);
  m_start = POINT{x, y};
  m_current = m_start;
  const int drawn = Redraw();
  if (drawn) m_tracking = true;
  return drawn;
}

int Gis_MoveTracker::Finish() {
  if (!m_tracking) return 0;
  double from[2] = {0.0, 0.0};
  double to[2] = {0.0, 0.0};
  if (m_trans) {
    // Both points are converted and then subtracted, because the transform maps positions, not
    // distances: the map origin cancels out in the difference. Without a transform both stay at
    // zero and the geometries do not move.
    m_trans->DevicePointToMap(&m_start, from);
    m_trans->DevicePointToMap(&m_current, to);
  }
  const double dx = to[0] - from[0];
  const double dy = to[1] - from[1];
  for (const auto& geometry : m_geometries) geometry->Move(&dx, &dy);
  m_cache->EraseCacheEnvelope(m_cacheId, nullptr);
  // Reading restarts at the first geometry, so the caller can walk through the moved ones straight
  // away.
  m_next = 0;
  m_tracking = false;
  return 1;
}

int Gis_MoveTracker::MoveTo(int32_t x, int32_t y) {
  if (!m_tracking) return 0;
  m_current = POINT{x, y};
  // The refresh puts the plain display back first; without it each step's overlay would be left
  // under the next one.
  m_display->Refresh();
  return Draw();
}

int Gis_MoveTracker::Redraw() {
  if (!m_display) return 0;
  // A drawing already under way is finished so that this one can start. If the display still
  // refuses, Start returns 0 and no drag begins.
  if (m_display->IsDrawing()) m_display->FinishDrawing();
  if (!m_display->StartDrawing()) return 0;
  for (const auto& geometry : m_geometries) m_cache->DrawGeometryInCache(m_cacheId, geometry);
  m_display->FinishDrawing();
  return 1;
}

// The cache is composited at start − current: compositing at (dx, dy) shows
// it moved left by dx and up by dy, so the overlay follows the stylus and
// ends where Finish puts the geometries.
int Gis_MoveTracker::Draw() {
  if (!m_tracking) return 0;
  HDC window = nullptr;
  m_display->GetDC(&window);
  // With a start of (100, 80) and a current point of (130, 60) the offset is (-30, 20), which
  // shows the overlay 30 pixels further right and 20 higher.
  m_cache->DrawCacheAt(window, m_cacheId, m_start.x - m_current.x, m_start.y - m_current.y);
  return 1;
}

int Gis_MoveTracker::AddGeometry(ITF_Geometry* geometry) {
  if (!geometry) return 0;
  // Add geometries before Start: Redraw paints only those in the list at that moment, while Finish
  // moves whatever the list holds by then.
  m_geometries.emplace_back(geometry);
  return 1;
}

int Gis_MoveTracker::NextGeometry(ITF_Geometry** out) {
  if (!out) return 0;
  *out = nullptr;
  if (m_next >= m_geometries.size()) return 0;
  // The position advances with each geometry handed out, and past the last one the answer is 0
  // with a null pointer until ResetGeometries or Finish rewinds it.
  return HandOut(m_geometries[m_next++].get(), out);
}

int Gis_MoveTracker::ResetGeometries() {
  m_next = 0;
  return 1;
}

int Gis_MoveTracker::ClearGeometries() {
  m_geometries.clear();
  m_next = 0;
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MoveTracker)

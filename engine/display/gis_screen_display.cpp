// The screen display: its base display, its attachment to the window and
// the device frame, and the presenting of the picture.

#include "display/gis_screen_display.h"

#include "core/gis_class_registry.h"
#include "display/envelope_fill.h"
#include "display/gis_mini_display.h"
#include "display/scale_bar.h"
#include "itf_area_text_symbols.h"
#include "itf_line_symbols.h"
#include "itf_point_symbols.h"

namespace korvath_map {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// The caches a new display makes: two overlays composed over the base
// image with their white left out, and the opaque layer cache.
constexpr Gis_CacheItem::Settings kOverlay{.back = kWhite, .rop = SRCCOPY, .transparent = 1};
constexpr Gis_CacheItem::Settings kLayer{.back = kWhite, .rop = SRCCOPY, .transparent = 0};

}  // namespace

Gis_ScreenDisplay::Gis_ScreenDisplay() : m_base(new Gis_MiniDisplay) {
  m_overlayId = MakeCache(nullptr, kOverlay);
  m_topOverlayId = MakeCache(nullptr, kOverlay);
  m_layerId = MakeCache(nullptr, kLayer);
  SetOverlaySymbols();
}

Gis_ScreenDisplay::~Gis_ScreenDisplay() {
  m_base->FinishDrawing();
  Detach();
}

// The overlay cache draws the selection in red, areas hatched.
void Gis_ScreenDisplay::SetOverlaySymbols() {
  const double pointSize = 2.8, lineWidth = 0.5;
  auto point =
      NewDisplaySymbol<ITF_SimplePointSymbol>(L"Gis_SimplePointSymbol", L"ITF_SimplePointSymbol");
  if (point) {
    point->SetColor(255);
    point->SetSize(&pointSize);
  }
  auto line =
      NewDisplaySymbol<ITF_SimpleLineSymbol>(L"Gis_SimpleLineSymbol", L"ITF_SimpleLineSymbol");
  if (line) {
    line->SetColor(255);
    line->SetWidth(&lineWidth);
  }
  auto fill =
      NewDisplaySymbol<ITF_SimpleFillSymbol>(L"Gis_SimpleFillSymbol", L"ITF_SimpleFillSymbol");
  if (fill) {
    fill->SetColor(0xC080FF);
    fill->SetFillStyle(kFillHatched);
    fill->SetHatchStyle(kHatchRising);
    fill->SetOutlineColor(255);
    fill->SetOutlineWidth(&lineWidth);
  }
  auto text = NewDisplaySymbol<ITF_Symbol>(L"Gis_SimpleTextSymbol", L"ITF_Symbol");
  if (text) text->SetColor(255);
  for (ITF_Symbol* symbol :
       {static_cast<ITF_Symbol*>(point.get()), static_cast<ITF_Symbol*>(line.get()),
        static_cast<ITF_Symbol*>(fill.get()), text.get()})
    SetCacheSymbolPtr(m_overlayId, symbol);
}

Gis_ObjPtr<ITF_DisplayTrans> Gis_ScreenDisplay::Trans() {
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  m_base->GetDisplayTrans(&trans);
  return trans;
}

bool Gis_ScreenDisplay::Frame(RECT& out) {
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  return trans && trans->GetDeviceFrame(&out) && UsableFrame(out);
}

// The window's own memory contexts are given up; the caches keep theirs
// until the next attach replaces them.
void Gis_ScreenDisplay::Detach() {
  if (!m_attached) return;
  m_base->SetDC(nullptr);
  m_composition.Release();
  m_pan.Release();
  m_baseImage.Release();
  m_window = nullptr;
  m_attached = false;
}

int Gis_ScreenDisplay::SetDC(HDC window) {
  if (!window || Drawing()) return 0;
  Detach();
  m_window = window;
  m_baseImage.Create(window);
  m_base->SetDC(m_baseImage.Dc());
  m_composition.Create(window);
  m_pan.Create(window);
  for (auto& [id, cache] : m_caches) cache->Attach(window);
  m_attached = true;
  return 1;
}

int Gis_ScreenDisplay::GetDC(HDC* out) {
  if (!out || !m_attached) return 0;
  *out = m_window;
  return 1;
}

// While drawing the base display keeps its frame, and the bitmaps follow
// the new one all the same: the caller changes frames between passes.
// Without a transformation (a load left none) there is no frame to keep.
int Gis_ScreenDisplay::SetDeviceFrame(const RECT* frame) {
  if (!m_attached || !frame || !UsableFrame(*frame) || !Trans()) return 0;
  m_base->SetDeviceFrame(frame);
  const int32_t width = frame->right - frame->left, height = frame->bottom - frame->top;
  for (MemorySurface* surface : {&m_baseImage, &m_composition, &m_pan})
    surface->MakeBitmap(width, height);
  ClearCaches(*frame, false);
  SetBackColor(GetBackColor());
  return 1;
}

int Gis_ScreenDisplay::GetDeviceFrame(RECT* out) {
  return m_attached ? m_base->GetDeviceFrame(out) : 0;
}

int Gis_ScreenDisplay::SetBackColor(COLORREF colour) {
  if (!m_base->SetBackColor(colour)) return 0;
  RECT frame;
  if (m_attached && Frame(frame)) FillWithColour(m_pan.Dc(), frame, colour);
  return 1;
}

int Gis_ScreenDisplay::StartDrawing() {
  if (!m_base->StartDrawing()) return 0;
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  for (auto& [id, cache] : m_caches) cache->PrepareSymbols(trans.get());
  return 1;
}

int Gis_ScreenDisplay::EraseEnvelope(const Gis_EnvelopeRect* envelope) {
  const int erased = m_base->EraseEnvelope(envelope);
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  if (m_attached && trans) FillEnvelope(m_pan.Dc(), trans.get(), envelope, GetBackColor());
  return erased;
}

// The picture is assembled in memory and reaches the window in one blit:
// the base image, the overlays over it, the scale bar over all. The layer
// cache is not shown: layers commit it to the base image.
int Gis_ScreenDisplay::Refresh() {
  RECT frame;
  if (!Frame(frame)) return 0;
  if (!m_attached) return 1;
  HDC picture = m_composition.Dc();
  m_base->CopyTo(picture, &frame, SRCCOPY);
  CompositeOverlays(picture);
  DrawScaleBar(picture, Trans().get(), frame);
  BitBlt(m_window, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
         picture, 0, 0, SRCCOPY);
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_ScreenDisplay)

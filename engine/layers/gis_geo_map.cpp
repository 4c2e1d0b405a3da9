// The map: its making and ending, the display it draws on and the window
// that display is bound to, and what it reads of the display's
// transformation.

#include "layers/gis_geo_map.h"

#include "core/gis_class_registry.h"
#include "display/gis_display_trans.h"
#include "display/gis_screen_display.h"

namespace korvath_map {

namespace {

// The transformation's own class, for what only it keeps (the
// coordinate-system texts); null for any other.
Gis_DisplayTrans* OwnTrans(ITF_DisplayTrans* trans) {
  Gis_ObjPtr<ITF_DisplayTrans> own;
  if (!own.QueryFrom(trans, L"Gis_DisplayTrans")) return nullptr;
  return static_cast<Gis_DisplayTrans*>(own.get());
}

// One value of the transformation into `out`: 1, or 0 without either.
template <class T, class Result>
int AskTrans(ITF_DisplayTrans* trans, Result (ITF_DisplayTrans::*get)(T*), T* out) {
  if (!out || !trans) return 0;
  (trans->*get)(out);
  return 1;
}

}  // namespace

Gis_GeoMap::Gis_GeoMap() : m_display(new Gis_ScreenDisplay()), m_cancel(new Gis_MapCancel(this)) {}

Gis_GeoMap::~Gis_GeoMap() {
  m_attached = 0;
  ClearLayers();
  m_cancel->Forget();
}

Gis_ObjPtr<ITF_DisplayTrans> Gis_GeoMap::Trans() const {
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  m_display->GetDisplayTrans(&trans);
  return trans;
}

int Gis_GeoMap::SetDisplay(Gis_ObjPtr<ITF_Display> display) {
  if (!display || display.get() == m_display.get()) return 0;
  m_display = display;
  return 1;
}

int Gis_GeoMap::GetDisplay(Gis_ObjPtr<ITF_Display>* out) {
  if (!out) return 0;
  *out = m_display;
  return 1;
}

int Gis_GeoMap::Attach(HDC dc, const RECT* frame) {
  Detach();
  if (!m_display->SetDC(dc)) return 0;
  m_display->SetDeviceFrame(frame);
  if (Gis_ObjPtr<ITF_DisplayTrans> trans = Trans()) {
    trans->SetDPI(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    if (m_layers.empty()) trans->SetScale(&kStartScale);
  }
  m_attached = 1;
  return 1;
}

// The display keeps its device context.
int Gis_GeoMap::Detach() {
  m_attached = 0;
  return 1;
}

int Gis_GeoMap::GetReferenceScale(double* out) {
  return AskTrans(Trans().get(), &ITF_DisplayTrans::GetReferenceScale, out);
}

int Gis_GeoMap::GetScale(double* out) {
  return AskTrans(Trans().get(), &ITF_DisplayTrans::GetScale, out);
}

int Gis_GeoMap::GetVisibleExtent(Gis_EnvelopeRect* out) {
  return AskTrans(Trans().get(), &ITF_DisplayTrans::GetVisibleExtent, out);
}

int Gis_GeoMap::GetCoordSys(ITF_AnsiString* out) {
  Gis_DisplayTrans* trans = OwnTrans(Trans().get());
  std::string text;
  if (!out || !trans) return 0;
  trans->GetCoordSys(text);
  out->Set(text.c_str());
  return 1;
}

int Gis_GeoMap::SetCoordSys(const char* text) {
  Gis_DisplayTrans* trans = OwnTrans(Trans().get());
  return trans ? trans->SetCoordSys(text) : 0;
}

int Gis_GeoMap::SetAltCoordSys(int32_t unused, const char* text) {
  Gis_DisplayTrans* trans = OwnTrans(Trans().get());
  return trans ? trans->SetAltCoordSys(unused, text) : 0;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_GeoMap)

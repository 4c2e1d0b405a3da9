// The off-screen display and its record.
//
// Display record (the body of a "Gis_MiniDisplay" object record): five
// object records under the save's context, in this order: the
// transformation, the point, line, fill and text symbols (an empty place,
// which a load can leave, as a record without a class). The device
// context, the back colour and the drawing state are not stored.

#include "display/gis_mini_display.h"

#include <gdi/gdi.h>

#include "core/gis_class_registry.h"
#include "core/object_record.h"
#include "core/stream_io.h"
#include "display/envelope_fill.h"
#include "display/gis_display_trans.h"
#include "display/gis_symbol.h"
#include "geometry/gis_point.h"
#include "itf_area_text_symbols.h"
#include "itf_multi_symbols.h"

namespace korvath_map {

Gis_MiniDisplay::Gis_MiniDisplay() : m_trans(new Gis_DisplayTrans) {
  auto point =
      NewDisplaySymbol<ITF_MultiPointSymbol>(L"Gis_MultiPointSymbol", L"ITF_MultiPointSymbol");
  if (point) point->AddSimpleSymbol(0xC81E1E, 2.0);
  auto line = NewDisplaySymbol<ITF_MultiLineSymbol>(L"Gis_MultiLineSymbol", L"ITF_MultiLineSymbol");
  if (line) line->AddSimpleSymbol(0xC81E1E, 0.3);
  auto fill = NewDisplaySymbol<ITF_MultiFillSymbol>(L"Gis_MultiFillSymbol", L"ITF_MultiFillSymbol");
  if (fill) fill->AddSimpleSymbol(0xA0E68C);
  auto text = NewDisplaySymbol<ITF_Symbol>(L"Gis_SimpleTextSymbol", L"ITF_Symbol");
  m_symbols.TakeAs(kSymbolPoint, point.get());
  m_symbols.TakeAs(kSymbolLine, line.get());
  m_symbols.TakeAs(kSymbolFill, fill.get());
  m_symbols.TakeAs(kSymbolText, text);
}

uint32_t Gis_MiniDisplay::Save(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteMember(stream, m_trans.get(), context);
  m_symbols.Save(stream, context);
  return span.Moved();
}

// Refused while drawing (the symbols are bound to this pass) and for a
// record cut short: the stream goes back and nothing changes. A member
// record of the wrong class leaves that member empty.
uint32_t Gis_MiniDisplay::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream || m_drawing) return 0;
  StreamSpan span(stream);
  Gis_ObjPtr<ITF_Obj> read;
  Gis_DisplaySymbols symbols;
  if (LoadMemberObject(stream, &read, context) == 0 ||
      !Gis_DisplaySymbols::Read(stream, context, symbols)) {
    return span.Refuse();
  }
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  Gis_ObjPtr<ITF_Obj> isTrans;
  if (isTrans.QueryFrom(read.get(), L"Gis_DisplayTrans"))
    trans.QueryFrom(read.get(), L"ITF_DisplayTrans");
  m_trans = trans;
  m_symbols = symbols;
  m_dc = nullptr;
  return span.Moved();
}

int Gis_MiniDisplay::SetDisplayTransPtr(ITF_DisplayTrans* trans) {
  return trans ? SetDisplayTrans(trans) : 0;
}

int Gis_MiniDisplay::GetDisplayTransPtr(ITF_DisplayTrans** out) {
  if (!out || !m_trans) return 0;
  return HandOut(m_trans.get(), out);
}

int Gis_MiniDisplay::SetDC(HDC dc) {
  if (m_drawing) return 0;
  m_dc = dc;
  return 1;
}

int Gis_MiniDisplay::GetDC(HDC* out) {
  if (!out) return 0;
  *out = m_dc;
  return 1;
}

int Gis_MiniDisplay::SetDeviceFrame(const RECT* frame) {
  if (m_drawing || !m_trans) return 0;
  m_trans->SetDeviceFrame(frame);
  return 1;
}

int Gis_MiniDisplay::GetDeviceFrame(RECT* out) {
  if (!out || !m_trans) return 0;
  return m_trans->GetDeviceFrame(out);
}

int Gis_MiniDisplay::SetBackColor(COLORREF colour) {
  if (m_drawing) return 0;
  m_backColor = colour;
  if (m_trans) FillEnvelope(m_dc, m_trans.get(), nullptr, colour);
  return 1;
}

int Gis_MiniDisplay::StartDrawing() {
  if (m_drawing) return 0;
  m_symbols.PrepareAll(m_dc, m_trans.get());
  m_drawing = true;
  return 1;
}

int Gis_MiniDisplay::FinishDrawing() {
  if (!m_drawing) return 0;
  m_drawing = false;
  return 1;
}

int Gis_MiniDisplay::SetSymbolPtr(ITF_Symbol* symbol) { return symbol ? SetSymbol(symbol) : 0; }

int Gis_MiniDisplay::GetSymbolPtr(int32_t kind, ITF_Symbol** out) {
  if (!out) return 0;
  Gis_ObjPtr<ITF_Symbol> copy;
  if (!GetSymbol(kind, &copy) || !copy) return 0;
  *out = copy.Detach();
  return 1;
}

int Gis_MiniDisplay::DrawGeometryPtr(ITF_Geometry* geometry) {
  return geometry ? DrawGeometry(geometry) : 0;
}

uint32_t Gis_MiniDisplay::DrawGeometryStreamPtr(ITF_StreamX* stream) {
  return stream ? DrawGeometryStream(stream) : 0;
}

int Gis_MiniDisplay::DrawGeometryBytes(const void* record) {
  return m_drawing ? m_symbols.DrawBytes(record) : 0;
}

int Gis_MiniDisplay::DrawTextPtr(ITF_Geometry* geometry, const wchar_t* text, RECT* textRect) {
  return geometry && text ? DrawText(geometry, text, textRect) : 0;
}

int Gis_MiniDisplay::DrawTextAt(const double* x, const double* y, const wchar_t* text,
                                RECT* textRect) {
  if (!m_drawing || !x || !y || !text) return 0;
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{*x, *y, 0.0}));
  return DrawTextPtr(point.get(), text, textRect);
}

int Gis_MiniDisplay::EraseEnvelope(const Gis_EnvelopeRect* envelope) {
  return m_trans ? FillEnvelope(m_dc, m_trans.get(), envelope, m_backColor) : 0;
}

int Gis_MiniDisplay::CopyTo(HDC dest, const RECT* destRect, DWORD rop) {
  RECT frame{};
  if (!destRect || !m_trans) return 0;
  m_trans->GetDeviceFrame(&frame);
  StretchBlt(dest, destRect->left, destRect->top, destRect->right - destRect->left,
             destRect->bottom - destRect->top, m_dc, frame.left, frame.top,
             frame.right - frame.left, frame.bottom - frame.top, rop);
  return 1;
}

// An empty pointer is refused: a display is never drawn without a
// transformation.
int Gis_MiniDisplay::SetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans> trans) {
  if (!trans) return 0;
  m_trans = trans;
  return 1;
}

int Gis_MiniDisplay::GetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans>* out) {
  if (!out || !m_trans) return 0;
  *out = m_trans;
  return 1;
}

// The display keeps a copy, so later changes to the caller's symbol do not
// reach it; while drawing the copy is bound at once.
int Gis_MiniDisplay::SetSymbol(Gis_ObjPtr<ITF_Symbol> symbol) {
  if (!symbol) return 0;
  const int32_t kind = m_symbols.Take(CloneMember<ITF_Symbol>(symbol.get(), L"ITF_Symbol"));
  if (kind == 0) return 0;
  if (m_drawing) m_symbols.OfKind(kind)->Prepare(m_dc, m_trans.get(), R2_COPYPEN);
  return 1;
}

int Gis_MiniDisplay::GetSymbol(int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) {
  if (!out) return 0;
  if (kind < kSymbolPoint || kind > kSymbolText) return 0;
  Gis_ObjPtr<ITF_Symbol> copy = CloneMember<ITF_Symbol>(m_symbols.OfKind(kind), L"ITF_Symbol");
  if (!copy) return 0;  // an empty place (a load left it)
  *out = copy;
  return 1;
}

int Gis_MiniDisplay::DrawGeometry(Gis_ObjPtr<ITF_Geometry> geometry) {
  return m_drawing ? m_symbols.Draw(geometry) : 0;
}

uint32_t Gis_MiniDisplay::DrawGeometryStream(Gis_ObjPtr<ITF_StreamX> stream) {
  return m_drawing ? m_symbols.DrawStream(stream) : 0;
}

int Gis_MiniDisplay::DrawText(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text,
                              RECT* textRect) {
  return m_drawing ? m_symbols.DrawText(geometry, text, textRect) : 0;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MiniDisplay)

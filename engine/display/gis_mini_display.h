/*
 * Takes its drawing target, transformation, background colour and symbols from the caller and
 * keeps them as state shared between calls. Geometry can come as an object, a stream or a raw
 * record, and text is placed at a geometry or at a pair of coordinates. Several calls come in two
 * forms, one with raw interface pointers and one with Gis_ObjPtr, though there is just one
 * transformation and one symbol set behind them. What needs no drawing state is answered inline
 * with a fixed value.
 */
#pragma once
// The off-screen display: draws straight onto the device context it is
// given, with no caches. The screen display keeps one inside as its base
// image. Its record is described in gis_mini_display.cpp.

#include "core/gis_persistent.h"
#include "display/display_symbols.h"
#include "itf_display.h"

namespace korvath_map {

class Gis_MiniDisplay final : public Gis_Persistent<Gis_MiniDisplay, ITF_Display> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_MiniDisplay";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj",     L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_Display", L"Gis_Display", L"Gis_MiniDisplay"};
  // COLORREF keeps red in the lowest byte, so this is red 230, green 238, blue 252: a pale blue.
  static constexpr COLORREF kDefaultBackColor = 0xFCEEE6;

  Gis_MiniDisplay();

  // Refused: the result is 0 and the out pointer is left unwritten, so a caller must test the
  // result before reading it.
  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int SetDisplayTransPtr(ITF_DisplayTrans* trans) override;
  int GetDisplayTransPtr(ITF_DisplayTrans** out) override;
  int SetDC(HDC dc) override;
  int GetDC(HDC* out) override;
  int SetDeviceFrame(const RECT* frame) override;
  int GetDeviceFrame(RECT* out) override;
  int SetBackColor(COLORREF colour) override;
  COLORREF GetBackColor() override { return m_backColor; }
  int StartDrawing() override;
  int FinishDrawing() override;
  int IsDrawing() override { return m_drawing ? 1 : 0; }
  int SetSymbolPtr(ITF_Symbol* symbol) override;
  int GetSymbolPtr(int32_t kind, ITF_Symbol** out) override;
  int DrawGeometryPtr(ITF_Geometry* geometry) override;
  uint32_t DrawGeometryStreamPtr(ITF_StreamX* stream) override;
  int DrawGeometryBytes(const void* record) override;
  int DrawTextPtr(ITF_Geometry* geometry, const wchar_t* text, RECT* textRect) override;
  int DrawTextAt(const double* x, const double* y, const wchar_t* text, RECT* textRect) override;
  int EraseEnvelope(const Gis_EnvelopeRect* envelope) override;
  int CopyTo(HDC dest, const RECT* destRect, DWORD rop) override;
  int Refresh() override { return 1; }  // nothing to present off screen
  int32_t GetTopOverlayCacheId() override { return -1; }
  int SetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans> trans) override;
  int GetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans>* out) override;
  int SetSymbol(Gis_ObjPtr<ITF_Symbol> symbol) override;
  int GetSymbol(int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) override;
  int DrawGeometry(Gis_ObjPtr<ITF_Geometry> geometry) override;
  uint32_t DrawGeometryStream(Gis_ObjPtr<ITF_StreamX> stream) override;
  int DrawText(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text, RECT* textRect) override;
  int32_t GetOverlayCacheId() override { return -1; }
  int32_t GetCacheId() override { return -1; }

 private:
  // A counted reference keeps the transformation alive while it is held here; the device context
  // below has no such hold and must outlive its use.
  Gis_ObjPtr<ITF_DisplayTrans> m_trans;
  HDC m_dc = nullptr;  // not owned
  COLORREF m_backColor = kDefaultBackColor;
  bool m_drawing = false;
  Gis_DisplaySymbols m_symbols;
};

}  // namespace korvath_map

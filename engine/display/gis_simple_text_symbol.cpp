// The simple text symbol's part of the record, after the symbol head
// (gis_symbol.cpp):
//
//   offset  size   field
//        0 4 + n   text: string record (string_record.h), n ANSI bytes
//    4 + n     4   COLORREF colour
//    8 + n     1   u8 flag
//    9 + n    60   font description (font_record.cpp)
//   69 + n     8   f64 character width, mm
//   77 + n     8   f64 character height, mm
//   85 + n     8   f64 spare value
//
// 113 bytes with the head, the default name and no text.

#include "display/gis_simple_text_symbol.h"

#include <algorithm>
#include <cwchar>
#include <limits>

#include "core/gis_class_registry.h"
#include "core/string_record.h"
#include "display/draw_tools.h"
#include "display/font_record.h"
#include "display/geometry_drawing.h"
#include "geometry/geometry_stream.h"

namespace korvath_map {

namespace {

// A side of the font in pixels, never below `least`, plus `extra`: text
// whose size comes out below a pixel is still written, 2 pixels wide and
// 6 high.
LONG FontSide(int32_t pixels, int32_t least, int32_t extra) {
  const int64_t side = int64_t{pixels <= 0 ? least : pixels} + extra;
  return static_cast<LONG>(std::min<int64_t>(side, std::numeric_limits<int32_t>::max()));
}

// The stored description with the size and weight of this draw. Width and
// height follow their own direction's resolution, not the mean that other
// symbol sizes take.
LOGFONTW SizedFont(LOGFONTW font, double widthMm, double heightMm, const RenderContext& rc) {
  font.lfWidth = FontSide(TruncToDevice(widthMm * rc.PixelsPerMmX() * 0.5), 1, 1);
  font.lfHeight = FontSide(TruncToDevice(heightMm * rc.PixelsPerMmY()), 2, 4);
  font.lfWeight = FW_SEMIBOLD;
  return font;
}

}  // namespace

Gis_SimpleTextSymbol::Gis_SimpleTextSymbol(int32_t id)
    : Gis_Symbol(id, L"undefine", 0xE63C32), m_font{} {
  std::wcscpy(m_font.lfFaceName, L"Courier New");
}

int Gis_SimpleTextSymbol::Write(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text, RECT* box) {
  DrawTools tools(m_dc);
  tools.Text(SizedFont(m_font, m_charWidth, m_charHeight, ReadContext()), m_colour);
  tools.Rop2(m_head.rop2);
  return DrawLabel(geometry, text, m_trans, m_dc, box);
}

int Gis_SimpleTextSymbol::Draw(Gis_ObjPtr<ITF_Geometry> geometry) {
  return DrawWithRect(geometry, nullptr);
}

int Gis_SimpleTextSymbol::DrawWithRect(Gis_ObjPtr<ITF_Geometry> geometry, RECT* box) {
  if (!Bound() || !geometry) return 0;
  return Write(geometry, m_text.c_str(), box);
}

uint32_t Gis_SimpleTextSymbol::DrawStream(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!Bound() || !stream) return 0;
  StreamSpan span(stream.get());
  Gis_ObjPtr<ITF_Geometry> geometry;
  const uint32_t record = GeometryFromStream(stream, geometry);
  if (!geometry) return record;
  std::wstring text;
  if (!ReadWholeWString(stream.get(), text)) {
    return span.Refuse();
  }
  Write(geometry, text.c_str(), nullptr);
  return span.Moved();
}

int Gis_SimpleTextSymbol::SetText(const wchar_t* text) {
  if (!text) return 0;
  m_text = text;
  return 1;
}

void Gis_SimpleTextSymbol::SaveBody(ITF_StreamX* stream, Gis_PersistContext*) {
  WriteWString(stream, m_text);
  WriteU32(stream, m_colour);
  WriteU8(stream, m_flag);
  WriteFontRecord(stream, m_font);
  WriteF64(stream, m_charWidth);
  WriteF64(stream, m_charHeight);
  WriteF64(stream, m_spare);
}

// The font is read over the symbol's own: the record does not hold all of it.
bool Gis_SimpleTextSymbol::ReadBody(ITF_StreamX* stream, Gis_PersistContext*, Body& body) {
  body.font = m_font;
  return ReadWholeWString(stream, body.text) && ReadU32(stream, body.colour) &&
         ReadU8(stream, body.flag) && ReadFontRecord(stream, body.font) &&
         ReadF64(stream, body.charWidth) && ReadF64(stream, body.charHeight) &&
         ReadF64(stream, body.spare);
}

void Gis_SimpleTextSymbol::CommitBody(Body&& body) {
  m_text = std::move(body.text);
  m_colour = body.colour;
  m_flag = body.flag;
  m_font = body.font;
  m_charWidth = body.charWidth;
  m_charHeight = body.charHeight;
  m_spare = body.spare;
}

void Gis_SimpleTextSymbol::CopyBodyTo(Gis_SimpleTextSymbol& copy) const {
  copy.m_text = m_text;
  copy.m_font = m_font;
  copy.m_charWidth = m_charWidth;
  copy.m_charHeight = m_charHeight;
  copy.m_spare = m_spare;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_SimpleTextSymbol)

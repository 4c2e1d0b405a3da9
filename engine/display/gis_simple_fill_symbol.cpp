// The simple fill symbol's part of the record, after the symbol head
// (gis_symbol.cpp):
//
//   offset  size   field
//        0     4   COLORREF fill colour (solid brush, or the hatch lines)
//        4     4   i32 fill style: 0 solid, 1 hollow, 2 hatched
//        8     4   i32 hatch, 0 to 5 (HatchStyle)
//       12     4   COLORREF outline colour
//       16     8   f64 outline width, mm
//       24     1   u8 flag
//
// 46 bytes with the head and the default name.

#include "display/gis_simple_fill_symbol.h"

#include "core/gis_class_registry.h"
#include "display/draw_tools.h"
#include "display/geometry_drawing.h"
#include "display/stream_drawing.h"

namespace korvath_map {

namespace {

// The drawing layer has no hatch brushes: each hatch is an 8 x 8 pattern,
// given as its row bytes from the bottom row up, bit 7 the leftmost pixel,
// a set bit drawn in the fill colour and a clear one in white.
constexpr uint8_t kHatchRows[][8] = {
    {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},  // vertical
    {0x08, 0x04, 0x02, 0x01, 0x80, 0x40, 0x20, 0x10},  // rising to the right
    {0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04, 0x08},  // falling to the right
    {0xFF, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},  // cross
    {0x18, 0x24, 0x42, 0x81, 0x81, 0x42, 0x24, 0x18},  // diagonal cross
};
constexpr int32_t kHatchCount = sizeof kHatchRows / sizeof kHatchRows[0];

// A packed 1-bit image of one hatch, as the pattern brush takes it: rows
// bottom-up, each padded to 4 bytes.
struct HatchImage {
  BITMAPINFOHEADER header;
  RGBQUAD colours[2];  // 0 white, 1 the fill colour
  uint8_t rows[8][4];
};
static_assert(sizeof(HatchImage) == 80, "header, colour table and rows, packed");

HatchImage MakeHatchImage(int32_t hatch, COLORREF colour) {
  // Reserved bytes of 2, as the handheld's images carry them.
  HatchImage image{
      {40, 8, 8, 1, 1, BI_RGB, 0, 0, 0, 2, 2},
      {{255, 255, 255, 2}, {GetBValue(colour), GetGValue(colour), GetRValue(colour), 2}},
      {}};
  for (int row = 0; row < 8; ++row) image.rows[row][0] = kHatchRows[hatch][row];
  return image;
}

}  // namespace

Gis_SimpleFillSymbol::Gis_SimpleFillSymbol(int32_t id) : Gis_Symbol(id, L"undefined", 0xEBCE87) {}

int Gis_SimpleFillSymbol::Prepare(HDC dc, ITF_DisplayTrans* trans, int32_t rop2) {
  if (!Gis_Symbol::Prepare(dc, trans, rop2)) return 0;
  OutlinePen();
  InteriorBrush();
  return 1;
}

HPEN Gis_SimpleFillSymbol::OutlinePen() {
  return m_tools.SolidPen(ReadContext().Pixels(m_outlineWidth), m_outlineColour);
}

template <class Drawing>
auto Gis_SimpleFillSymbol::Paint(Drawing draw) {
  DrawTools tools(m_dc);
  tools.KeptPen(OutlinePen());
  switch (m_fillStyle) {
    case kFillSolid:
      tools.KeptBrush(InteriorBrush());
      break;
    case kFillHollow:
      tools.HollowBrush();
      break;
    case kFillHatched:
      if (m_hatch >= 0 && m_hatch < kHatchCount) {
        const HatchImage image = MakeHatchImage(m_hatch, m_colour);
        tools.PatternBrush(&image);
      }
      break;
  }
  // Any other style or hatch has no brush of its own: the interior takes
  // the brush the context holds.
  tools.Rop2(m_head.rop2);
  return draw();
}

int Gis_SimpleFillSymbol::Draw(Gis_ObjPtr<ITF_Geometry> geometry) {
  if (!Bound() || !geometry) return 0;
  return Paint([&] { return DrawGeometry(geometry, m_trans, m_dc); });
}

uint32_t Gis_SimpleFillSymbol::DrawStream(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!Bound() || !stream) return 0;
  return Paint([&] { return DrawGeometryStream(stream, m_trans, m_dc); });
}

int Gis_SimpleFillSymbol::DrawRecord(const uint8_t* record) {
  if (!Bound() || !record) return 0;
  return Paint([&] { return DrawGeometryBytes(record, m_trans, m_dc); });
}

void Gis_SimpleFillSymbol::SaveBody(ITF_StreamX* stream, Gis_PersistContext*) {
  WriteU32(stream, m_colour);
  WriteI32(stream, m_fillStyle);
  WriteI32(stream, m_hatch);
  WriteU32(stream, m_outlineColour);
  WriteF64(stream, m_outlineWidth);
  WriteU8(stream, m_flag);
}

bool Gis_SimpleFillSymbol::ReadBody(ITF_StreamX* stream, Gis_PersistContext*, Body& body) {
  return ReadU32(stream, body.colour) && ReadI32(stream, body.fillStyle) &&
         ReadI32(stream, body.hatch) && ReadU32(stream, body.outlineColour) &&
         ReadF64(stream, body.outlineWidth) && ReadU8(stream, body.flag);
}

void Gis_SimpleFillSymbol::CommitBody(Body&& body) {
  m_colour = body.colour;
  m_fillStyle = body.fillStyle;
  m_hatch = body.hatch;
  m_outlineColour = body.outlineColour;
  m_outlineWidth = body.outlineWidth;
  m_flag = body.flag;
}

void Gis_SimpleFillSymbol::CopyBodyTo(Gis_SimpleFillSymbol& copy) const {
  copy.m_fillStyle = m_fillStyle;
  copy.m_hatch = m_hatch;
  copy.m_outlineColour = m_outlineColour;
  copy.m_outlineWidth = m_outlineWidth;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_SimpleFillSymbol)

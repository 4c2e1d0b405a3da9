// The pen line symbol's part of its record, after the symbol head
// (gis_symbol.cpp); 43 bytes in all with the default name and no template:
//
//   offset  size   field
//        0     4   COLORREF colour of the pen
//        4     1   u8 flag
//        5     8   f64 width, mm
//       13     8   f64 offset, mm
//       21   ...   the dash template's part (gis_line_symbol.cpp)
//
// The placement is never persisted nor cloned.

#include "display/gis_simple_line_symbol.h"

#include <cmath>

#include "core/gis_class_registry.h"
#include "display/dashed_lines.h"
#include "display/geometry_drawing.h"
#include "display/gis_point_symbol.h"
#include "display/stream_drawing.h"
#include "display/thinned_geometry_reader.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_clip.h"

namespace korvath_map {

namespace {

// Offsets up to this many millimetres leave a streamed line plain.
constexpr double kPlainOffsetMm = 1e-5;

// The paths of a line geometry as far as they lie in the visible extent:
// all of them when the geometry lies inside it, else their visible pieces.
bool VisiblePaths(ITF_Geometry* geometry, ITF_DisplayTrans* trans, LinePaths& out) {
  if (!PathsOf(geometry, out)) return false;
  Gis_EnvelopeRect visible{}, extent{};
  trans->GetVisibleExtent(&visible);
  if (!geometry->GetEnvelope(&extent)) return false;  // no vertices
  if (EnvelopeContains(&visible, &extent)) return true;
  std::vector<Gis_ObjPtr<ITF_Path>> pieces;
  for (const auto& path : out.paths) ClipPathToEnvelope(path, pieces, &visible);
  out.paths.swap(pieces);
  return true;
}

}  // namespace

int Gis_SimpleLineSymbol::Draw(Gis_ObjPtr<ITF_Geometry> geometry) {
  if (!Bound() || !geometry) return 0;
  LinePaths lines;
  if (!PathsOf(geometry.get(), lines)) return 0;
  return DrawPaths(lines);
}

uint32_t Gis_SimpleLineSymbol::DrawStream(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!Bound() || !stream) return 0;
  if (!m_dashes && std::fabs(m_offset + m_placement.offset) <= kPlainOffsetMm) {
    DrawTools tools(m_dc);
    UsePen(tools);
    return DrawGeometryStream(stream, m_trans, m_dc);
  }
  Gis_ObjPtr<ITF_Geometry> geometry;
  const uint32_t read = GeometryFromStreamThinned(stream, geometry, m_trans);
  LinePaths lines;
  if (geometry && VisiblePaths(geometry.get(), m_trans.get(), lines)) DrawPaths(lines);
  return read;
}

int Gis_SimpleLineSymbol::DrawRecord(const uint8_t* record) {
  if (!Bound() || !record) return 0;
  DrawTools tools(m_dc);
  UsePen(tools);
  return DrawGeometryBytes(record, m_trans, m_dc);
}

int Gis_SimpleLineSymbol::SetWidth(const double* mm) {
  if (!mm) return 0;
  m_width = *mm;
  return 1;
}

int Gis_SimpleLineSymbol::GetWidth(double* out) {
  if (!out) return 0;
  *out = m_width;
  return 1;
}

void Gis_SimpleLineSymbol::SaveBody(ITF_StreamX* stream, Gis_PersistContext* context) {
  WriteU32(stream, m_colour);
  WriteU8(stream, m_flag);
  WriteF64(stream, m_width);
  WriteF64(stream, m_offset);
  WriteDashTemplate(stream, m_dashes.get(), context);
}

bool Gis_SimpleLineSymbol::ReadBody(ITF_StreamX* stream, Gis_PersistContext* context, Body& body) {
  uint32_t colour = 0;
  const bool whole = ReadU32(stream, colour) && ReadU8(stream, body.flag) &&
                     ReadF64(stream, body.width) && ReadF64(stream, body.offset) &&
                     ReadDashTemplate(stream, context, body.dashes);
  body.colour = colour;
  return whole;
}

void Gis_SimpleLineSymbol::CommitBody(Body&& body) {
  m_colour = body.colour;
  m_flag = body.flag;
  m_width = body.width;
  m_offset = body.offset;
  m_dashes = body.dashes;
}

void Gis_SimpleLineSymbol::CopyBodyTo(Gis_SimpleLineSymbol& copy) const {
  copy.m_width = m_width;
  copy.m_offset = m_offset;
  copy.m_dashes = CloneMember(m_dashes.get(), L"ITF_LineSimpleTemplate");
}

// The pen follows the point symbols' rule: the whole part of the placement
// scale times the width in whole pixels, at least 1.
HPEN Gis_SimpleLineSymbol::Pen() {
  return m_tools.SolidPen(PointPenWidth(ReadContext(), m_placement.scale, m_width), m_colour);
}

void Gis_SimpleLineSymbol::UsePen(DrawTools& tools) {
  tools.KeptPen(Pen());
  tools.Rop2(m_head.rop2);
}

int Gis_SimpleLineSymbol::DrawPaths(const LinePaths& lines) {
  DrawTools tools(m_dc);
  UsePen(tools);
  const double offset = EffectiveOffset();
  int32_t drawn = 0;
  for (const auto& path : lines.paths) drawn = DrawPath(path, m_trans, m_dc, m_dashes, &offset);
  return lines.polyline ? 1 : drawn;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_SimpleLineSymbol)

// The point line symbol's part of its record, after the symbol head
// (gis_symbol.cpp):
//
//   offset  size   field
//        0     1   u8 flag
//        1     8   f64 offset, mm
//        9   ...   the point symbol's member record (gis_symbol.h; a record
//                  without class when a load left the symbol without one)
//      ...   ...   the dash template's part (gis_line_symbol.cpp)
//
// The symbol has no colour of its own (its point symbol's is used). The
// placement is never persisted nor cloned.

#include "display/gis_point_line_symbol.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/gis_class_registry.h"
#include "display/dashed_lines.h"
#include "display/device_points.h"
#include "display/gis_display_trans.h"
#include "display/gis_line_template.h"
#include "display/gis_simple_point_symbol.h"
#include "geometry/geometry_stream.h"
#include "geometry/gis_point.h"
#include "geometry/offset_lines.h"

namespace korvath_map {

namespace {

// Offsets up to this many millimetres place the points on the geometry.
constexpr double kNoOffsetMm = 1e-6;

Gis_ObjPtr<ITF_LineSimpleTemplate> EveryOtherMillimetre() {
  Gis_ObjPtr<ITF_LineSimpleTemplate> dashes(new Gis_LineSimpleTemplate());
  dashes->AddDash(1);
  dashes->AddDash(1);
  return dashes;
}

}  // namespace

Gis_PointLineSymbol::Gis_PointLineSymbol(int32_t id)
    : Gis_LineSymbolOf(id, L"\x70b9\x7ebf", 0), m_point(new Gis_SimplePointSymbol(-1)) {
  m_dashes = EveryOtherMillimetre();
}

int Gis_PointLineSymbol::Draw(Gis_ObjPtr<ITF_Geometry> geometry) {
  if (!Bound() || !geometry || !m_point || !m_dashes) return 0;
  LinePaths lines;
  if (!PathsOf(geometry.get(), lines)) return 0;
  m_point->Prepare(m_dc, m_trans.get(), m_head.rop2);
  const double offset = EffectiveOffset();
  int32_t placed = 0;
  for (const auto& path : lines.paths) placed = PlaceAlong(path.get(), offset);
  return placed;
}

uint32_t Gis_PointLineSymbol::DrawStream(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!Bound() || !stream || !m_point || !m_dashes) return 0;
  Gis_ObjPtr<ITF_Geometry> geometry;
  const uint32_t read = GeometryFromStream(stream, geometry);
  if (geometry) Draw(geometry);
  return read;
}

int Gis_PointLineSymbol::SetPlacement(const double* offset, const double* scale) {
  if (!Gis_LineSymbolOf::SetPlacement(offset, scale)) return 0;
  ImposePlacement();
  return 1;
}

int Gis_PointLineSymbol::SetPointSymbol(ITF_PointSymbol* point) {
  if (!point) return 0;
  TakePoint(point);
  return 1;
}

int Gis_PointLineSymbol::GetPointSymbol(ITF_PointSymbol** out) {
  if (!out) return 0;
  *out = nullptr;
  if (!m_point) return 0;
  m_point->AddRef();
  *out = m_point.get();
  return 1;
}

int Gis_PointLineSymbol::SetTemplate(ITF_LineSimpleTemplate* dashes) {
  if (!dashes) return 0;
  m_dashes = dashes;
  return 1;
}

void Gis_PointLineSymbol::SaveBody(ITF_StreamX* stream, Gis_PersistContext* context) {
  WriteU8(stream, m_flag);
  WriteF64(stream, m_offset);
  WriteMember(stream, m_point.get(), context);
  WriteDashTemplate(stream, m_dashes.get(), context);
}

bool Gis_PointLineSymbol::ReadBody(ITF_StreamX* stream, Gis_PersistContext* context, Body& body) {
  return ReadU8(stream, body.flag) && ReadF64(stream, body.offset) &&
         ReadMember(stream, context, L"ITF_PointSymbol", body.point) &&
         ReadDashTemplate(stream, context, body.dashes);
}

void Gis_PointLineSymbol::CommitBody(Body&& body) {
  m_flag = body.flag;
  m_offset = body.offset;
  TakePoint(body.point);
  m_dashes = body.dashes;
}

// A copy whose point symbol or template could not be copied keeps its own
// new one.
void Gis_PointLineSymbol::CopyBodyTo(Gis_PointLineSymbol& copy) const {
  copy.m_offset = m_offset;
  if (auto point = CloneMember(m_point.get(), L"ITF_PointSymbol")) copy.TakePoint(point);
  if (auto dashes = CloneMember(m_dashes.get(), L"ITF_LineSimpleTemplate")) copy.m_dashes = dashes;
}

void Gis_PointLineSymbol::TakePoint(Gis_ObjPtr<ITF_PointSymbol> point) {
  m_point = point;
  ImposePlacement();
}

void Gis_PointLineSymbol::ImposePlacement() {
  if (!m_point) return;
  const double origin[2] = {0.0, 0.0}, angle = 0.0;
  m_point->SetPlacement(origin, &angle, &m_placement.scale);
}

// The template is walked along the device line (shifted by the offset)
// and the point symbol drawn at the start of every drawn piece and then one
// template unit apart within it, never at its end: a piece of n units gets
// n points. The walk holds what it draws with, so that whatever runs in
// between (another point line symbol's draw among them) cannot change it.
int32_t Gis_PointLineSymbol::PlaceAlong(ITF_Path* path, double offsetMm) {
  if (path->GetPointCount() < 2) return 0;
  const Gis_ObjPtr<ITF_DisplayTrans> trans = m_trans;
  const Gis_ObjPtr<ITF_PointSymbol> point = m_point;
  const Gis_ObjPtr<ITF_LineSimpleTemplate> dashes = m_dashes;
  const HDC dc = m_dc;
  const double p = ReadContext().pixelsPerMm;
  // A vertex on the device point kept before it is left out: a segment
  // without direction has no side to shift to.
  std::vector<POINT> device;
  MemberToDevice(path, trans.get(), true, device);
  std::vector<PlanePoint> line = AsPlanePoints(device);
  if (std::fabs(offsetMm) > kNoOffsetMm) {
    std::vector<PlanePoint> shifted;
    const double pixels = offsetMm * p;
    // One point has no side to shift to and stays where it is.
    if (OffsetPointList(line, shifted, &pixels)) line.swap(shifted);
  }

  Gis_ObjPtr<Gis_Point> at(new Gis_Point());
  const Gis_ObjPtr<ITF_Geometry> geometry(at.get());
  auto place = [&](const double* from, const double* to, int32_t units) {
    double a[2], b[2];
    DevicePointToMapD(trans.get(), from, a);
    DevicePointToMapD(trans.get(), to, b);
    // Points are drawn in copy mode, whatever mode the line was bound with.
    point->Prepare(dc, trans.get(), R2_COPYPEN);
    const int32_t count = std::max(units, 1);
    for (int32_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / count;
      const Gis_PointXYZ xyz{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, 0.0};
      at->SetCoords(&xyz);
      point->Draw(geometry);
    }
  };
  DashState state;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const double from[2] = {line[i].x, line[i].y}, to[2] = {line[i + 1].x, line[i + 1].y};
    DrawDashedSegment(dc, p, dashes, state, from, to, place);
  }
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_PointLineSymbol)

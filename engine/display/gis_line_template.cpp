// The dash template and its record.
//
// Template record (the body of a "Gis_LineSimpleTemplate" object record;
// little-endian, packed; no symbol head):
//
//   offset  size   field
//        0     4   dash count n (i32; 0 or below: no dashes)
//        4    4n   i32 interval lengths in template units
//   4 + 4n     1   u8 starts with mark
//   5 + 4n     8   f64 dash scale, mm per unit
//
// Load keeps the values as stored, in or out of the setters' ranges; a
// record the remaining bytes cannot hold is refused whole.

#include "display/gis_line_template.h"

#include <cmath>
#include <new>

#include "core/gis_class_registry.h"
#include "core/stream_io.h"

namespace korvath_map {

namespace {

constexpr uint32_t kDashBytes = 4;
constexpr uint32_t kTailBytes = 1 + 8;  // mark, scale

}  // namespace

bool Gis_LineSimpleTemplate::AcceptsDashScale(double mm) {
  return std::isfinite(mm) && mm >= kMinDashScale;
}

int Gis_LineSimpleTemplate::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_LineSimpleTemplate();
  if (!copy) return 0;
  copy->m_dashes = m_dashes;
  copy->m_startsWithMark = m_startsWithMark;
  copy->m_dashScale = m_dashScale;
  return HandOut(copy, out);
}

uint32_t Gis_LineSimpleTemplate::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteI32(stream, static_cast<int32_t>(m_dashes.size()));
  for (int32_t dash : m_dashes) WriteI32(stream, dash);
  WriteU8(stream, m_startsWithMark);
  WriteF64(stream, m_dashScale);
  return span.Moved();
}

uint32_t Gis_LineSimpleTemplate::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  int32_t count = 0;
  std::vector<int32_t> dashes;
  uint8_t mark = 0;
  double scale = 0.0;
  bool whole = ReadI32(stream, count);
  if (whole && count > 0) {
    // Bounded by what the stream holds before anything is allocated.
    whole = static_cast<uint64_t>(count) * kDashBytes + kTailBytes <= Remaining(stream);
    if (whole) dashes.resize(static_cast<size_t>(count));
    for (size_t i = 0; whole && i < dashes.size(); ++i) whole = ReadI32(stream, dashes[i]);
  }
  whole = whole && ReadU8(stream, mark) && ReadF64(stream, scale);
  if (!whole) return span.Refuse();
  m_dashes = std::move(dashes);
  m_startsWithMark = mark;
  m_dashScale = scale;
  return span.Moved();
}

int Gis_LineSimpleTemplate::SetStartsWithMark(uint8_t mark) {
  m_startsWithMark = mark;
  return 1;
}

int Gis_LineSimpleTemplate::GetStartsWithMark(uint8_t* out) {
  if (!out) return 0;
  *out = m_startsWithMark;
  return 1;
}

int Gis_LineSimpleTemplate::AddDash(int32_t units) {
  if (!AcceptsDash(units)) return 0;
  m_dashes.push_back(units);
  return 1;
}

int Gis_LineSimpleTemplate::GetDash(int32_t index, int32_t* out) {
  if (!out || static_cast<uint32_t>(index) >= m_dashes.size()) return 0;
  *out = m_dashes[static_cast<uint32_t>(index)];
  return 1;
}

int Gis_LineSimpleTemplate::GetDashCount(int32_t* out) {
  if (!out) return 0;
  *out = static_cast<int32_t>(m_dashes.size());
  return 1;
}

int Gis_LineSimpleTemplate::ClearDashes() {
  m_dashes.clear();
  return 1;
}

int Gis_LineSimpleTemplate::SetDashScale(double mm) {
  if (!AcceptsDashScale(mm)) return 0;
  m_dashScale = mm;
  return 1;
}

int Gis_LineSimpleTemplate::GetDashScale(double* out) {
  if (!out) return 0;
  *out = m_dashScale;
  return 1;
}

bool DashTemplateDrawable(ITF_LineSimpleTemplate* pattern) {
  if (!pattern) return false;
  int32_t count = 0;
  double scale = 0.0;
  if (!pattern->GetDashCount(&count) || !pattern->GetDashScale(&scale)) return false;
  if (!Gis_LineSimpleTemplate::AcceptsDashScale(scale)) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t units = 0;
    if (!pattern->GetDash(i, &units) || !Gis_LineSimpleTemplate::AcceptsDash(units)) return false;
  }
  return true;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_LineSimpleTemplate)

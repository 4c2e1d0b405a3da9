// Column descriptor record (Save, Load, WriteBody, ReadBody; 100 bytes,
// little-endian, no padding):
//
//   0   i32       geometry kind       default 0
//   4   i32       scale mode          default 0
//   8   i32       map-unit code       default 0
//   12  f64       reference scale     default 2000.0
//   20  32 bytes  reserved            zero
//   52  f64       extra value         default 0.01
//   60  f64       extra pair, first   default 0.0
//   68  f64       extra pair, second  default 0.0
//   76  f64       reserved            0.0
//   84  i32       reserved            0
//   88  i32       reserved            0
//   92  f64       reserved            0.0
//
// A record cut short changes nothing; the result tells how much was read.

#include "data/gis_column_info.h"

#include <cstring>

#include "core/byte_access.h"
#include "core/gis_class_registry.h"
#include "core/stream_io.h"

namespace korvath_map {

int Gis_ColumnInfo::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_ColumnInfo();
  if (!copy) return 0;
  copy->m_geometryKind = m_geometryKind;
  copy->m_scaleMode = m_scaleMode;
  copy->m_measureCode = m_measureCode;
  copy->m_referenceScale = m_referenceScale;
  std::memcpy(copy->m_reserved20, m_reserved20, sizeof m_reserved20);
  copy->m_extraValue = m_extraValue;
  copy->m_extraFirst = m_extraFirst;
  copy->m_extraSecond = m_extraSecond;
  copy->m_reserved76 = m_reserved76;
  copy->m_reserved84 = m_reserved84;
  copy->m_reserved88 = m_reserved88;
  copy->m_reserved92 = m_reserved92;
  return HandOut(copy, out);
}

void Gis_ColumnInfo::GetExtraPair(double* first, double* second) {
  if (first) *first = m_extraFirst;
  if (second) *second = m_extraSecond;
}

uint32_t Gis_ColumnInfo::WriteBody(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!stream) return 0;
  ByteWriter bytes(RecordSize);
  bytes.U32(static_cast<uint32_t>(m_geometryKind));
  bytes.U32(static_cast<uint32_t>(m_scaleMode));
  bytes.U32(static_cast<uint32_t>(m_measureCode));
  bytes.F64(m_referenceScale);
  for (unsigned char b : m_reserved20) bytes.U8(b);
  bytes.F64(m_extraValue);
  bytes.F64(m_extraFirst);
  bytes.F64(m_extraSecond);
  bytes.F64(m_reserved76);
  bytes.U32(static_cast<uint32_t>(m_reserved84));
  bytes.U32(static_cast<uint32_t>(m_reserved88));
  bytes.F64(m_reserved92);
  return bytes.WriteTo(stream.get());
}

uint32_t Gis_ColumnInfo::ReadBody(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!stream) return 0;
  unsigned char record[RecordSize];
  uint32_t got = stream->ReadRaw(record, RecordSize);
  if (got != RecordSize) return got;
  ByteReader in(record, RecordSize);
  uint32_t word = 0;
  in.U32(word), m_geometryKind = static_cast<int32_t>(word);
  in.U32(word), m_scaleMode = static_cast<int32_t>(word);
  in.U32(word), m_measureCode = static_cast<int32_t>(word);
  in.F64(m_referenceScale);
  for (unsigned char& b : m_reserved20) in.U8(b);
  in.F64(m_extraValue);
  in.F64(m_extraFirst);
  in.F64(m_extraSecond);
  in.F64(m_reserved76);
  in.U32(word), m_reserved84 = static_cast<int32_t>(word);
  in.U32(word), m_reserved88 = static_cast<int32_t>(word);
  in.F64(m_reserved92);
  return got;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_ColumnInfo)

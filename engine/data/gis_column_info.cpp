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

#include "gis_column_info.h"

#include <cstring>

#include "gis_class_registry.h"
#include "stream_io.h"

namespace korvath_map {

int Gis_ColumnInfo::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_ColumnInfo();
  if (!copy) return 0;
  copy->geometryKind_ = geometryKind_;
  copy->scaleMode_ = scaleMode_;
  copy->measureCode_ = measureCode_;
  copy->referenceScale_ = referenceScale_;
  std::memcpy(copy->reserved20_, reserved20_, sizeof reserved20_);
  copy->extraValue_ = extraValue_;
  copy->extraFirst_ = extraFirst_;
  copy->extraSecond_ = extraSecond_;
  copy->reserved76_ = reserved76_;
  copy->reserved84_ = reserved84_;
  copy->reserved88_ = reserved88_;
  copy->reserved92_ = reserved92_;
  return HandOut(copy, out);
}

void Gis_ColumnInfo::GetExtraPair(double* first, double* second) {
  if (first) *first = extraFirst_;
  if (second) *second = extraSecond_;
}

uint32_t Gis_ColumnInfo::WriteBody(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!stream) return 0;
  ByteWriter bytes(RecordSize);
  bytes.U32(static_cast<uint32_t>(geometryKind_));
  bytes.U32(static_cast<uint32_t>(scaleMode_));
  bytes.U32(static_cast<uint32_t>(measureCode_));
  bytes.F64(referenceScale_);
  for (unsigned char b : reserved20_) bytes.U8(b);
  bytes.F64(extraValue_);
  bytes.F64(extraFirst_);
  bytes.F64(extraSecond_);
  bytes.F64(reserved76_);
  bytes.U32(static_cast<uint32_t>(reserved84_));
  bytes.U32(static_cast<uint32_t>(reserved88_));
  bytes.F64(reserved92_);
  return bytes.WriteTo(stream.get());
}

uint32_t Gis_ColumnInfo::ReadBody(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!stream) return 0;
  unsigned char record[RecordSize];
  uint32_t got = stream->ReadRaw(record, RecordSize);
  if (got != RecordSize) return got;
  ByteReader in(record, RecordSize);
  uint32_t word = 0;
  in.U32(word), geometryKind_ = static_cast<int32_t>(word);
  in.U32(word), scaleMode_ = static_cast<int32_t>(word);
  in.U32(word), measureCode_ = static_cast<int32_t>(word);
  in.F64(referenceScale_);
  for (unsigned char& b : reserved20_) in.U8(b);
  in.F64(extraValue_);
  in.F64(extraFirst_);
  in.F64(extraSecond_);
  in.F64(reserved76_);
  in.U32(word), reserved84_ = static_cast<int32_t>(word);
  in.U32(word), reserved88_ = static_cast<int32_t>(word);
  in.F64(reserved92_);
  return got;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_ColumnInfo)

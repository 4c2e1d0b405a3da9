// Value body (Save, Load), little-endian:
//
//   type    i32        FieldValueType
//   value   8 bytes    the number of types 1 to 4 at the start (i16, i32,
//                      f32 or f64); the rest, and all eight bytes of the
//                      other types, mean nothing and are kept as read
//   length  u32        types 5 and 6 only: bytes of the block (0: none)
//   data    length     types 5 and 6 only: the block; a text includes its
//                      terminating zero
//
// A single-precision value (type 3) stays a 32-bit float on file, so a
// double set into it comes back rounded to single precision.

#include "gis_field_value.h"

#include <bit>
#include <cstring>

#include "engine_text.h"
#include "gis_ansi_string.h"
#include "gis_class_registry.h"
#include "stream_io.h"

namespace korvath_map {

namespace {

template <class T>
void PutLE(unsigned char* slot, T value) {
  using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
  auto bits = std::bit_cast<Bits>(value);
  for (size_t i = 0; i < sizeof(T); ++i) slot[i] = static_cast<unsigned char>(bits >> (8 * i));
}

template <class T>
T GetLE(const unsigned char* slot) {
  using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
  Bits bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(static_cast<Bits>(slot[i]) << (8 * i));
  return std::bit_cast<T>(bits);
}

}  // namespace

int Gis_FieldValue::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_FieldValue();
  if (!copy) return 0;
  copy->type_ = type_;
  std::memcpy(copy->slot_, slot_, sizeof slot_);
  copy->hasBlock_ = hasBlock_;
  copy->block_ = block_;
  return HandOut(copy, out);
}

uint32_t Gis_FieldValue::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  ByteWriter bytes(16 + block_.size());
  bytes.U32(static_cast<uint32_t>(type_));
  for (unsigned char b : slot_) bytes.U8(b);
  if (HoldsBlock(type_)) {
    uint32_t length = hasBlock_ ? static_cast<uint32_t>(block_.size()) : 0;
    bytes.U32(length);
    for (uint32_t i = 0; i < length; ++i) bytes.U8(static_cast<uint8_t>(block_[i]));
  }
  return bytes.WriteTo(stream);
}

uint32_t Gis_FieldValue::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  int32_t type = 0;
  unsigned char slot[8];
  if (!ReadI32(stream, type) || !ReadBytes(stream, slot, sizeof slot)) return span.Moved();
  SetType(kFieldNone);
  type_ = type;
  std::memcpy(slot_, slot, sizeof slot_);
  if (!HoldsBlock(type_)) return span.Moved();
  uint32_t length = 0;
  // A length beyond the stream's end is damage: the value keeps no block
  // rather than an allocation the stored length asks for.
  if (!ReadU32(stream, length) || length == 0 || length > Remaining(stream)) return span.Moved();
  std::string block(length, '\0');
  if (!ReadBytes(stream, block.data(), length)) return span.Moved();
  block_ = std::move(block);
  hasBlock_ = true;
  return span.Moved();
}

void Gis_FieldValue::SetType(int32_t type) {
  if (type == type_) return;
  block_.clear();
  hasBlock_ = false;
  type_ = type;
}

int Gis_FieldValue::SetInteger(int value) {
  if (type_ == kFieldInt16) PutLE(slot_, static_cast<int16_t>(static_cast<uint16_t>(value)));
  else if (type_ == kFieldInt32) PutLE(slot_, static_cast<int32_t>(value));
  else return 0;
  return 1;
}

int Gis_FieldValue::GetInteger(int* out) {
  if (!out) return 0;
  if (type_ == kFieldInt16) *out = GetLE<int16_t>(slot_);
  else if (type_ == kFieldInt32) *out = GetLE<int32_t>(slot_);
  else return 0;
  return 1;
}

int Gis_FieldValue::SetDouble(const double* value) {
  if (!value) return 0;
  if (type_ == kFieldFloat) PutLE(slot_, static_cast<float>(*value));
  else if (type_ == kFieldDouble) PutLE(slot_, *value);
  else return 0;
  return 1;
}

int Gis_FieldValue::GetDouble(double* out) {
  if (!out) return 0;
  if (type_ == kFieldFloat) *out = GetLE<float>(slot_);
  else if (type_ == kFieldDouble) *out = GetLE<double>(slot_);
  else return 0;
  return 1;
}

int Gis_FieldValue::SetString(const char* text) {
  if (type_ != kFieldText || !text) return 0;
  block_.assign(text, std::strlen(text) + 1);  // the zero belongs to the stored text
  hasBlock_ = true;
  return 1;
}

const char* Gis_FieldValue::GetString() {
  // std::string keeps a zero after its bytes, so a loaded text that lacks
  // its own terminator still ends inside the block.
  return type_ == kFieldText && hasBlock_ ? block_.c_str() : nullptr;
}

std::string& Gis_FieldValue::ToString(std::string& out) {
  int i = 0;
  double d = 0;
  if (GetInteger(&i)) out = IntToText(i);
  else if (GetDouble(&d)) out = DoubleToText(d);
  else if (const char* text = GetString()) out = text;
  else out.clear();
  return out;
}

void Gis_FieldValue::GetTextObject(ITF_AnsiString** out) {
  if (!out) return;
  std::string text;
  Gis_AnsiString::HandOutCopy(ToString(text), out);
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_FieldValue)

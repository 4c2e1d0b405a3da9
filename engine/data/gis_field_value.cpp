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

#include "data/gis_field_value.h"

#include <cstring>

#include "core/byte_access.h"
#include "core/engine_text.h"
#include "core/gis_ansi_string.h"
#include "core/gis_class_registry.h"
#include "core/stream_io.h"

namespace korvath_map {

int Gis_FieldValue::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_FieldValue();
  if (!copy) return 0;
  copy->m_type = m_type;
  std::memcpy(copy->m_slot, m_slot, sizeof m_slot);
  copy->m_hasBlock = m_hasBlock;
  copy->m_block = m_block;
  return HandOut(copy, out);
}

uint32_t Gis_FieldValue::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  ByteWriter bytes(16 + m_block.size());
  bytes.U32(static_cast<uint32_t>(m_type));
  for (unsigned char b : m_slot) bytes.U8(b);
  if (HoldsBlock(m_type)) {
    uint32_t length = m_hasBlock ? static_cast<uint32_t>(m_block.size()) : 0;
    bytes.U32(length);
    for (uint32_t i = 0; i < length; ++i) bytes.U8(static_cast<uint8_t>(m_block[i]));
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
  m_type = type;
  std::memcpy(m_slot, slot, sizeof m_slot);
  if (!HoldsBlock(m_type)) return span.Moved();
  uint32_t length = 0;
  // A length beyond the stream's end is damage: the value keeps no block
  // rather than an allocation the stored length asks for.
  if (!ReadU32(stream, length) || length == 0 || length > Remaining(stream)) return span.Moved();
  std::string block(length, '\0');
  if (!ReadBytes(stream, block.data(), length)) return span.Moved();
  m_block = std::move(block);
  m_hasBlock = true;
  return span.Moved();
}

void Gis_FieldValue::SetType(int32_t type) {
  if (type == m_type) return;
  m_block.clear();
  m_hasBlock = false;
  m_type = type;
}

int Gis_FieldValue::SetInteger(int value) {
  if (m_type == kFieldInt16)
    StoreLE(m_slot, static_cast<int16_t>(static_cast<uint16_t>(value)));
  else if (m_type == kFieldInt32)
    StoreLE(m_slot, static_cast<int32_t>(value));
  else
    return 0;
  return 1;
}

int Gis_FieldValue::GetInteger(int* out) {
  if (!out) return 0;
  if (m_type == kFieldInt16)
    *out = LoadLE<int16_t>(m_slot);
  else if (m_type == kFieldInt32)
    *out = LoadLE<int32_t>(m_slot);
  else
    return 0;
  return 1;
}

int Gis_FieldValue::SetDouble(const double* value) {
  if (!value) return 0;
  if (m_type == kFieldFloat)
    StoreLE(m_slot, static_cast<float>(*value));
  else if (m_type == kFieldDouble)
    StoreLE(m_slot, *value);
  else
    return 0;
  return 1;
}

int Gis_FieldValue::GetDouble(double* out) {
  if (!out) return 0;
  if (m_type == kFieldFloat)
    *out = LoadLE<float>(m_slot);
  else if (m_type == kFieldDouble)
    *out = LoadLE<double>(m_slot);
  else
    return 0;
  return 1;
}

int Gis_FieldValue::SetString(const char* text) {
  if (m_type != kFieldText || !text) return 0;
  m_block.assign(text, std::strlen(text) + 1);  // the zero belongs to the stored text
  m_hasBlock = true;
  return 1;
}

const char* Gis_FieldValue::GetString() {
  // std::string keeps a zero after its bytes, so a loaded text that lacks
  // its own terminator still ends inside the block.
  return m_type == kFieldText && m_hasBlock ? m_block.c_str() : nullptr;
}

std::string& Gis_FieldValue::ToString(std::string& out) {
  int i = 0;
  double d = 0;
  if (GetInteger(&i))
    out = IntToText(i);
  else if (GetDouble(&d))
    out = DoubleToText(d);
  else if (const char* text = GetString())
    out = text;
  else
    out.clear();
  return out;
}

void Gis_FieldValue::GetTextObject(ITF_AnsiString** out) {
  if (!out) return;
  std::string text;
  Gis_AnsiString::HandOutCopy(ToString(text), out);
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_FieldValue)

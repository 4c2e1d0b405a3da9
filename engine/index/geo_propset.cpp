// Byte form of a property set (little-endian, packed):
//
//   u32  number of properties
//   then for each property, in ascending name order (bytes as unsigned):
//     name       its bytes, then one 0 byte
//     u32        type code (Geo_Variant::VariantType)
//     value      the width of the code: 1 byte for codes 1, 5, 10 (VT_BOOL
//                is 0 or 1); 2 for 2, 6 (the low 16 bits); 4 for 0, 3, 7;
//                8 for 4 (IEEE 754 double), 14 (two's complement) and 15.
//                Codes 8, 9, 11, 12, 13 and above 15 have no byte form.
//
// An empty set is 00 00 00 00. Loading keeps the first of two properties
// with one name.

#include "index/geo_propset.h"

#include "index/geo_byte_cursor.h"
#include "index/geo_rtree_exception.h"

#include <memory>

namespace {

const char* const kNoByteForm = "Geo_PropSet::getSize: Unknown type.";
const char* const kBadForm = "Geo_PropSet::Geo_PropSet: Deserialization problem.";

// Width of the value in the byte form, or -1 for a code without one.
int valueWidth(uint32_t type) {
  switch (type) {
    case 1:
    case 5:
    case Geo_Variant::VT_BOOL:
      return 1;
    case 2:
    case 6:
      return 2;
    case Geo_Variant::VT_LONG:
    case 3:
    case Geo_Variant::VT_ULONG:
      return 4;
    case Geo_Variant::VT_DOUBLE:
    case Geo_Variant::VT_LONGLONG:
    case 15:
      return 8;
    default:
      return -1;
  }
}

}  // namespace

Geo_Variant Geo_PropSet::getProperty(const std::string& name) const {
  auto it = m_properties.find(name);
  return it == m_properties.end() ? Geo_Variant() : it->second;
}

void Geo_PropSet::setProperty(const std::string& name, const Geo_Variant& value) {
  m_properties[name] = value;
}

uint32_t Geo_PropSet::getByteSize() const {
  uint32_t size = 4;
  for (const auto& [name, value] : m_properties) {
    int width = valueWidth(value.m_varType);
    if (width < 0) throw Geo_RTree_Exception(GEO_INDEX_NOT_SUPPORTED, kNoByteForm);
    size += uint32_t(name.size()) + 1 + 4 + uint32_t(width);
  }
  return size;
}

void Geo_PropSet::storeToBytes(uint8_t** data, uint32_t& length) const {
  length = getByteSize();
  auto bytes = std::make_unique<uint8_t[]>(length);
  Geo_ByteWriter out(bytes.get(), length);
  out.u32(uint32_t(m_properties.size()));
  for (const auto& [name, value] : m_properties) {
    out.bytes(name.c_str(), name.size() + 1);
    out.u32(value.m_varType);
    if (value.m_varType == Geo_Variant::VT_BOOL) {
      out.u8(value.m_val.blVal ? 1 : 0);
      continue;
    }
    uint8_t raw[8];
    korvath_map::StoreLE(raw, value.m_val.raw);
    out.bytes(raw, size_t(valueWidth(value.m_varType)));
  }
  *data = bytes.release();
}

void Geo_PropSet::loadFromBytes(const uint8_t* data, uint32_t length) {
  m_properties.clear();
  Geo_ByteReader in(data, length, kBadForm);
  uint32_t count = in.u32();
  for (uint32_t i = 0; i < count; ++i) {
    size_t nameLength = 0;
    const char* name = in.cstring(nameLength);
    Geo_Variant value;
    value.m_varType = in.u32();
    int width = valueWidth(value.m_varType);
    if (width < 0) throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kBadForm);
    if (value.m_varType == Geo_Variant::VT_BOOL) {
      value.m_val.blVal = in.u8() != 0;
    } else {
      uint8_t raw[8] = {};
      in.bytes(raw, size_t(width));
      value.m_val.raw = korvath_map::LoadLE<uint64_t>(raw);
    }
    m_properties.try_emplace(std::string(name, nameLength), value);
  }
}

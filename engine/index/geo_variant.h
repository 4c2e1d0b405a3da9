#pragma once
// A typed value of eight bytes, copied by value. Property sets carry the
// parameters of the storage manager and of the R-tree in these.

#include <cstdint>

class Geo_Variant {
 public:
  // Type codes; their numbers are part of the property set's byte form.
  // Only the named codes carry values the index sets itself; the others
  // are kept so that a stored set with them still reads and writes.
  enum VariantType : uint32_t {
    VT_LONG = 0,        // i32
    VT_BYTE = 1,        // one byte
    VT_SHORT = 2,       // 16 bits
    VT_FLOAT = 3,       // 32 bits
    VT_DOUBLE = 4,      // f64
    VT_CHAR = 5,        // one byte
    VT_USHORT = 6,      // 16 bits
    VT_ULONG = 7,       // u32
    VT_INT = 8,         // no byte form
    VT_UINT = 9,        // no byte form
    VT_BOOL = 10,       // bool in one byte
    VT_PCHAR = 11,      // narrow text the variant does not own; no byte form
    VT_PVOID = 12,      // no byte form
    VT_EMPTY = 13,      // no value; no byte form
    VT_LONGLONG = 14,   // i64
    VT_ULONGLONG = 15,  // 64 bits
  };

  Geo_Variant() : m_varType(VT_EMPTY) { m_val.raw = 0; }

  static Geo_Variant ofLong(int32_t v) {
    Geo_Variant x(VT_LONG);
    x.m_val.lVal = v;
    return x;
  }
  static Geo_Variant ofULong(uint32_t v) {
    Geo_Variant x(VT_ULONG);
    x.m_val.ulVal = v;
    return x;
  }
  static Geo_Variant ofDouble(double v) {
    Geo_Variant x(VT_DOUBLE);
    x.m_val.dblVal = v;
    return x;
  }
  static Geo_Variant ofBool(bool v) {
    Geo_Variant x(VT_BOOL);
    x.m_val.blVal = v;
    return x;
  }
  static Geo_Variant ofPChar(const char* v) {
    Geo_Variant x(VT_PCHAR);
    x.m_val.pcVal = v;
    return x;
  }
  static Geo_Variant ofLongLong(int64_t v) {
    Geo_Variant x(VT_LONGLONG);
    x.m_val.llVal = v;
    return x;
  }

  uint32_t m_varType;  // one of VariantType
  union {
    int32_t lVal;       // VT_LONG
    uint32_t ulVal;     // VT_ULONG
    double dblVal;      // VT_DOUBLE
    bool blVal;         // VT_BOOL
    const char* pcVal;  // VT_PCHAR
    int64_t llVal;      // VT_LONGLONG
    uint64_t raw;       // the eight value bytes, whatever the code
  } m_val;

 private:
  explicit Geo_Variant(uint32_t type) : m_varType(type) { m_val.raw = 0; }
};

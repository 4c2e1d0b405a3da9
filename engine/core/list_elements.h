#pragma once
// What the lists and maps hold, one traits class per element kind: how a
// value comes in, goes out, is deep-copied, and how it is written as part
// of a body.
//
//   integer        i32
//   double         8-byte IEEE 754
//   narrow string  string record (string_record.h)
//   persistable    flag u8: 1 and the object record (object_record.h), or
//                  0 for null with nothing after it
//
// Plain engine objects (ITF_Obj) are never written. Read gives false when
// the element was cut short by the end of the stream; the reader then stops.

#include <string>

#include "core/gis_ansi_string.h"
#include "core/gis_persist_context.h"
#include "core/object_record.h"
#include "core/stream_io.h"
#include "core/string_record.h"

namespace korvath_map {

template <class T>
struct NumberElement {
  using Value = T;
  using In = T;
  using Out = T;
  static constexpr int kResizeResult = 1;
  static Value Make(In v) { return v; }
  static In AsIn(const Value& v) { return v; }
  static Value Copy(const Value& v) { return v; }
  static int Give(const Value& v, Out* out) {
    *out = v;
    return 1;
  }
  static void ClearOut(Out*) {}
};

struct IntElement : NumberElement<int32_t> {
  static void Write(ITF_StreamX* s, Gis_PersistContext*, const Value& v) { WriteI32(s, v); }
  static bool Read(ITF_StreamX* s, Gis_PersistContext*, Value& v) { return ReadI32(s, v); }
};

struct DoubleElement : NumberElement<double> {
  static void Write(ITF_StreamX* s, Gis_PersistContext*, const Value& v) { WriteF64(s, v); }
  static bool Read(ITF_StreamX* s, Gis_PersistContext*, Value& v) { return ReadF64(s, v); }
};

struct StringElement {
  using Value = std::string;
  using In = const char*;
  using Out = ITF_AnsiString*;
  static constexpr int kResizeResult = 1;
  static Value Make(In text) { return text ? Value(text) : Value(); }
  static In AsIn(const Value& v) { return v.c_str(); }
  static Value Copy(const Value& v) { return v; }
  // Every call hands out a new object holding a copy.
  static int Give(const Value& v, Out* out) { return Gis_AnsiString::HandOutCopy(v, out); }
  static void ClearOut(Out* out) { *out = nullptr; }
  static void Write(ITF_StreamX* s, Gis_PersistContext*, const Value& v) { WriteString(s, v); }
  static bool Read(ITF_StreamX* s, Gis_PersistContext*, Value& v) {
    return ReadString(s, v) >= sizeof(int32_t);
  }
};

// Holds one reference per element; null is a legal element.
template <class Itf>
struct ObjectElement {
  using Value = Gis_ObjPtr<Itf>;
  using In = Itf*;
  using Out = Itf*;
  static constexpr int kResizeResult = 0;
  static Value Make(In object) { return Value(object); }
  static In AsIn(const Value& v) { return v.get(); }
  // Deep: the element's own Clone; null when there is nothing to copy.
  static Value Copy(const Value& v) {
    ITF_Obj* made = nullptr;
    if (v) v->Clone(&made);
    Gis_ObjPtr<ITF_Obj> copy;
    copy.Adopt(made);
    Value typed;
    typed.QueryFrom(copy.get(), Name());
    return typed;
  }
  static int Give(const Value& v, Out* out) {
    *out = v.get();
    if (*out) (*out)->AddRef();
    return 1;
  }
  static void ClearOut(Out* out) { *out = nullptr; }
  static const wchar_t* Name();
};

template <>
inline const wchar_t* ObjectElement<ITF_Obj>::Name() {
  return L"ITF_Obj";
}
template <>
inline const wchar_t* ObjectElement<ITF_Persist>::Name() {
  return L"ITF_Persist";
}

using ObjElement = ObjectElement<ITF_Obj>;

struct PersistElement : ObjectElement<ITF_Persist> {
  static void Write(ITF_StreamX* s, Gis_PersistContext* context, const Value& v) {
    if (!WriteU8(s, v ? 1 : 0) || !v) return;
    v->SaveObject(s, context);
  }
  static bool Read(ITF_StreamX* s, Gis_PersistContext* context, Value& v) {
    uint8_t flag = 0;
    if (!ReadU8(s, flag)) return false;
    if (flag != 1) return true;  // null element
    Gis_ObjPtr<ITF_Obj> loaded;
    LoadObject(s, &loaded, context);
    v.QueryFrom(loaded.get(), L"ITF_Persist");  // null when no object came back
    return true;
  }
};

}  // namespace korvath_map

#pragma once
// Small helpers of the engine core tests: objects made by class name,
// streams from and to hex text.

#include <cstdio>
#include <string>

#include "gis_class_registry.h"
#include "gis_memory_stream.h"

namespace korvath_map::test {

// A new object of a registered class, asked for interface `name`.
template <class T>
Gis_ObjPtr<T> Make(const wchar_t* className, const wchar_t* name) {
  Gis_ObjPtr<ITF_Obj> made;
  CreateObjectByName(className, &made);
  Gis_ObjPtr<T> typed;
  typed.QueryFrom(made.get(), name);
  return typed;
}

inline Gis_ObjPtr<ITF_StreamX> NewStream() {
  return Make<ITF_StreamX>(L"Gis_MemoryStream", L"ITF_StreamX");
}

// ASCII names for test messages.
inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Every byte of the stream as lower-case hex, no separators.
inline std::string Hex(ITF_StreamX* stream) {
  std::string hex;
  auto* bytes = static_cast<const unsigned char*>(stream->GetBuffer());
  for (uint32_t i = 0; i < stream->GetSize(); ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    hex += two;
  }
  return hex;
}

// The name part of an object record (u32 units, UTF-16LE text) as hex.
inline std::string NameHex(const std::wstring& name) {
  auto s = NewStream();
  uint32_t units = static_cast<uint32_t>(name.size());
  unsigned char count[4] = {static_cast<unsigned char>(units), 0, 0, 0};
  s->WriteRaw(count, 4);
  for (wchar_t c : name) {
    unsigned char unit[2] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8)};
    s->WriteRaw(unit, 2);
  }
  return Hex(s.get());
}

// A stream holding the bytes of `hex` (spaces ignored), positioned at 0.
inline Gis_ObjPtr<ITF_StreamX> StreamOf(const std::string& hex) {
  Gis_ObjPtr<ITF_StreamX> stream = NewStream();
  for (size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    stream->WriteRaw(&byte, 1);
    i += 2;
  }
  stream->Seek(0, kSeekBegin);
  return stream;
}

}  // namespace korvath_map::test

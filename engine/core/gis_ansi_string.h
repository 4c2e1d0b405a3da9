#pragma once
// One narrow text as an engine object. Its body is one string record
// (string_record.h).

#include <string>

#include "core/gis_persistent.h"
#include "itf_ansistring.h"

namespace korvath_map {

class Gis_AnsiString final : public Gis_Persistent<Gis_AnsiString, ITF_AnsiString> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_AnsiString";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_AnsiString", L"Gis_AnsiString"};

  Gis_AnsiString() = default;
  explicit Gis_AnsiString(std::string text) : m_text(std::move(text)) {}

  // A new object holding `text`, with one reference for the caller.
  static int HandOutCopy(const std::string& text, ITF_AnsiString** out);

  int Clone(ITF_Obj** out) override;
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  void Set(const char* text) override;
  const char* Get() override { return m_text.c_str(); }
  uint32_t GetLength() override { return static_cast<uint32_t>(m_text.size()); }

 private:
  std::string m_text;  // never holds a NUL byte
};

}  // namespace korvath_map

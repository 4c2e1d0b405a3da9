#pragma once
// A feature's attribute values, one per field of its layer's schema, and
// their text form for the vector layer's SQL statements and stored texts.

#include <string>
#include <vector>

#include "core/gis_persistent.h"
#include "itf_fields.h"

namespace korvath_map {

class Gis_FieldValues final : public Gis_Persistent<Gis_FieldValues, ITF_FieldValues> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_FieldValues";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_FieldValues", L"Gis_FieldValues"};

  Gis_FieldValues() = default;
  // One value per field, in field order: a copy of the field's default.
  explicit Gis_FieldValues(ITF_Fields* schema);

  int Clone(ITF_Obj** out) override;
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int GetValue(uint32_t index, ITF_FieldValue** out) override;
  int GetType(uint32_t index, int32_t* out) override;
  int SetInteger(uint32_t index, int value) override;
  int GetInteger(uint32_t index, int* out) override;
  int SetDouble(uint32_t index, const double* value) override;
  int GetDouble(uint32_t index, double* out) override;
  int SetString(uint32_t index, const char* text) override;
  const char* GetString(uint32_t index) override;
  uint32_t GetCount() override { return static_cast<uint32_t>(m_values.size()); }

  // Every value followed by one newline: numbers in decimal or "%f", texts
  // escaped. FromText sets the values from such a text, line by line.
  static void ToText(ITF_FieldValues* list, std::string& out);
  static void FromText(ITF_FieldValues* list, const std::string& text);
  // What ITF_FieldValue::ToString gives for a value of `type` that
  // FromText set from `line`, without making the value.
  static std::string DisplayTextOfLine(int32_t type, const std::string& line);

  // Newline, carriage return and backslash become \n, \r and \\, so a
  // value's text fits on one line and comes back exactly.
  static std::string EscapeText(const std::string& text);
  // The reverse; false at a backslash followed by anything else, with the
  // text converted up to there in `out`.
  static bool UnescapeText(const std::string& text, std::string& out);

 private:
  ITF_FieldValue* At(uint32_t index) {
    return index < m_values.size() ? m_values[index].get() : nullptr;
  }

  std::vector<Gis_ObjPtr<ITF_FieldValue>> m_values;  // each held with one reference
};

}  // namespace korvath_map

#pragma once
// One field of a layer's attribute schema: a name, a typed default value
// and two numbers the engine keeps for the main program.

#include <string>

#include "core/gis_persistent.h"
#include "itf_fields.h"

namespace korvath_map {

class Gis_Field final : public Gis_Persistent<Gis_Field, ITF_Field> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Field";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_Field", L"Gis_Field"};

  // An empty name and a default of type 0.
  Gis_Field();
  // The name without leading and trailing spaces; when nothing remains the
  // field stays as the default constructor leaves it.
  Gis_Field(const wchar_t* name, int32_t type, int32_t userInt, uint8_t userFlag);

  int Clone(ITF_Obj** out) override;
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  const wchar_t* GetName() override { return m_name.c_str(); }
  int32_t GetType() override { return m_value->GetType(); }
  int32_t GetUserInt() override { return m_userInt; }
  uint8_t GetUserFlag() override { return m_userFlag; }
  int GetDefaultValue(ITF_FieldValue** out) override;
  int SetDefaultValue(ITF_FieldValue* value) override;

 private:
  std::wstring m_name;
  int32_t m_userInt = 0;
  uint8_t m_userFlag = 0;
  Gis_ObjPtr<ITF_FieldValue> m_value;  // never null; its type is the field's
};

}  // namespace korvath_map

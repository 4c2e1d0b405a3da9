#pragma once
// One attribute value of one of the FieldValueType kinds (itf_fields.h).

#include <string>

#include "core/gis_persistent.h"
#include "itf_fields.h"

namespace korvath_map {

class Gis_FieldValue final : public Gis_Persistent<Gis_FieldValue, ITF_FieldValue> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_FieldValue";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_FieldValue", L"Gis_FieldValue"};

  Gis_FieldValue() = default;
  explicit Gis_FieldValue(int32_t type) { SetType(type); }

  int Clone(ITF_Obj** out) override;
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  void SetType(int32_t type) override;
  int32_t GetType() override { return m_type; }
  int SetInteger(int value) override;
  int GetInteger(int* out) override;
  int SetDouble(const double* value) override;
  int GetDouble(double* out) override;
  int SetString(const char* text) override;
  const char* GetString() override;
  std::string& ToString(std::string& out) override;
  void GetTextObject(ITF_AnsiString** out) override;

 private:
  static bool HoldsBlock(int32_t type) { return type == kFieldText || type == kFieldBinary; }

  int32_t m_type = kFieldNone;
  unsigned char m_slot[8] = {};  // number of types 1 to 4, little-endian at the start
  bool m_hasBlock = false;       // types 5 and 6: whether m_block means anything
  std::string m_block;           // types 5 and 6: the stored bytes (text with its zero)
};

}  // namespace korvath_map

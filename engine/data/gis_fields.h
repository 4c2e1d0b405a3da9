#pragma once
// A layer's attribute schema: an ordered list of fields with unique names.

#include <vector>

#include "core/gis_persistent.h"
#include "itf_fields.h"

namespace korvath_map {

class Gis_Fields final : public Gis_Persistent<Gis_Fields, ITF_Fields> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Fields";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_Fields", L"Gis_Fields"};

  int Clone(ITF_Obj** out) override;
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int AppendField(ITF_Field* field) override { return AddFieldObject(field); }
  int AddTypedField(const wchar_t* name, int32_t type, int32_t userInt, uint8_t userFlag) override;
  int AddField(const wchar_t* name, int32_t type, int32_t userInt, uint8_t userFlag,
               const wchar_t* defaultText) override;
  int RemoveField(uint32_t index) override;
  int Reserved15() override { return 0; }
  int GetField(uint32_t index, ITF_Field** out) override { return CloneField(index, out); }
  uint32_t GetFieldCount() override { return static_cast<uint32_t>(m_fields.size()); }

  // A copy of the index-th field with one reference; 0 (out null) when
  // the index is not below the count.
  int CloneField(uint32_t index, ITF_Field** out);
  // The common step of every addition: refuses an empty name, type 0 and
  // a name already present; otherwise appends a copy of the field.
  int AddFieldObject(ITF_Field* field);

 private:
  std::vector<Gis_ObjPtr<ITF_Field>> m_fields;  // each held with one reference
};

}  // namespace korvath_map

// Field body (Save, Load):
//
//   name     string record   the wide name in the ANSI code page
//   int      i32             kept for the main program
//   flag     u8              kept for the main program
//   default  object record   a Gis_FieldValue written with id 0 (no context)

#include "data/gis_field.h"

#include "core/engine_text.h"
#include "core/gis_class_registry.h"
#include "core/object_record.h"
#include "core/stream_io.h"
#include "core/string_record.h"
#include "data/gis_field_value.h"

namespace korvath_map {

// Keeps one field's name, its two numbers and a default value object, and copies or streams them
// together. The field stores no type of its own: GetType asks the value object, so replacing that
// object changes the field's type. The constructors, Load and SetDefaultValue keep the pointer
// non-null because GetType, Save and GetDefaultValue use it unchecked.
Gis_Field::Gis_Field() : m_value(new Gis_FieldValue()) {}

Gis_Field::Gis_Field(const wchar_t* name, int32_t type, int32_t userInt, uint8_t userFlag)
    : Gis_Field() {
  std::wstring trimmed = TrimSpaces(name ? name : L"");
  // Returns before the other arguments are applied, so a name of spaces with type 2 still gives a
  // field of type 0.
  if (trimmed.empty()) return;
  m_name = std::move(trimmed);
  m_value = new Gis_FieldValue(type);
  m_userInt = userInt;
  m_userFlag = userFlag;
}

int Gis_Field::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_Field();
  if (!copy) return 0;
  copy->m_name = m_name;
  copy->m_userInt = m_userInt;
  copy->m_userFlag = m_userFlag;
  ITF_FieldValue* value = nullptr;
  if (GetDefaultValue(&value)) copy->m_value.Adopt(value);
  return HandOut(copy, out);
}

uint32_t Gis_Field::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteWString(stream, m_name);
  WriteI32(stream, m_userInt);
  WriteU8(stream, m_userFlag);
  m_value->SaveObject(stream, nullptr);
  return span.Moved();
}

uint32_t Gis_Field::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  ReadWString(stream, m_name);
  ReadI32(stream, m_userInt);
  ReadU8(stream, m_userFlag);
  Gis_ObjPtr<ITF_Obj> loaded;
  LoadObject(stream, &loaded, nullptr);
  Gis_ObjPtr<ITF_FieldValue> value;
  // This query decides the outcome, not LoadObject's result. The fallback value has type 0, which
  // makes Gis_Fields::AddFieldObject refuse the field.
  if (value.QueryFrom(loaded.get(), L"Gis_FieldValue"))
    m_value = value;
  else
    m_value = new Gis_FieldValue();
  return span.Moved();
}

int Gis_Field::GetDefaultValue(ITF_FieldValue** out) {
  if (!out) return 0;
  ITF_Obj* raw = nullptr;
  if (!m_value->Clone(&raw)) return 0;
  Gis_ObjPtr<ITF_Obj> copy;
  copy.Adopt(raw);
  Gis_ObjPtr<ITF_FieldValue> typed;
  if (!typed.QueryFrom(copy.get(), L"ITF_FieldValue")) return 0;
  *out = typed.Detach();
  return 1;
}

int Gis_Field::SetDefaultValue(ITF_FieldValue* value) {
  if (!value) return 0;
  // Holds the caller's own object, not a copy, so later changes to it show in this field.
  m_value = value;
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Field)

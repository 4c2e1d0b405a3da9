// Schema body (Save, Load):
//
//   count   u32
//   fields  count object records of Gis_Field, each written with id 0
//
// Loading adds each field through the common step, so an element with an
// empty name, type 0 or a name read before is dropped.

#include "data/gis_fields.h"

#include <cwchar>

#include "core/engine_text.h"
#include "core/gis_class_registry.h"
#include "core/object_record.h"
#include "core/stream_io.h"
#include "data/gis_field.h"
#include "data/gis_field_value.h"
#include "geo_string.h"

namespace korvath_map {

namespace {

// Keeps an ordered list of fields and copies at its boundary: AddFieldObject stores a copy and
// CloneField hands one out, so callers never share a stored field. The typed adders and Load only
// prepare a field, then leave acceptance to AddFieldObject, which keeps names unique. CopyOf does
// the copying throughout and gives a null pointer when the source is null or its Clone fails.
Gis_ObjPtr<ITF_Field> CopyOf(ITF_Field* field) {
  Gis_ObjPtr<ITF_Field> copy;
  ITF_Obj* raw = nullptr;
  if (field && field->Clone(&raw)) {
    Gis_ObjPtr<ITF_Obj> held;
    held.Adopt(raw);
    copy.QueryFrom(held.get(), L"ITF_Field");
  }
  return copy;
}

}  // namespace

int Gis_Fields::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_Fields();
  if (!copy) return 0;
  for (auto& field : m_fields) copy->m_fields.push_back(CopyOf(field.get()));
  return HandOut(copy, out);
}

uint32_t Gis_Fields::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteU32(stream, GetFieldCount());
  for (auto& field : m_fields) CopyOf(field.get())->SaveObject(stream, nullptr);
  return span.Moved();
}

uint32_t Gis_Fields::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  // The old fields go before the count is read, so a stream that ends here leaves an empty schema.
  m_fields.clear();
  uint32_t count = 0;
  if (!ReadU32(stream, count)) return span.Moved();
  for (uint32_t i = 0; i < count; ++i) {
    Gis_ObjPtr<ITF_Obj> loaded;
    LoadObject(stream, &loaded, context);
    Gis_ObjPtr<ITF_Field> field;
    // Records carry no length: after one that yields no field nothing
    // later can be found again, so the schema ends there.
    if (!field.QueryFrom(loaded.get(), L"Gis_Field")) break;
    // A refused field is skipped and loading goes on, so the schema can end up shorter than count:
    // names A, B, A give two fields.
    AddFieldObject(field.get());
  }
  return span.Moved();
}

int Gis_Fields::AddFieldObject(ITF_Field* field) {
  if (!field || field->GetName()[0] == L'\0' || field->GetType() == kFieldNone) return 0;
  // The comparison is exact and case-sensitive, so "Name" and "name" can both be present.
  for (auto& held : m_fields)
    if (std::wcscmp(held->GetName(), field->GetName()) == 0) return 0;
  Gis_ObjPtr<ITF_Field> copy = CopyOf(field);
  if (!copy) return 0;
  m_fields.push_back(copy);
  return 1;
}

int Gis_Fields::AddTypedField(const wchar_t* name, int32_t type, int32_t userInt,
                              uint8_t userFlag) {
  Gis_ObjPtr<ITF_Field> field(new Gis_Field(name, type, userInt, userFlag));
  return AddFieldObject(field.get());
}

int Gis_Fields::AddField(const wchar_t* name, int32_t type, int32_t userInt, uint8_t userFlag,
                         const wchar_t* defaultText) {
  Gis_ObjPtr<ITF_Field> field(new Gis_Field(name, type, userInt, userFlag));
  Gis_ObjPtr<ITF_FieldValue> value(new Gis_FieldValue(type));
  Geo_string text(defaultText);
  // The default text is applied for these three types only; with another type the value keeps its
  // initial zero bytes.
  if (type == kFieldInt32) {
    value->SetInteger(text.toInt());
  } else if (type == kFieldDouble) {
    double d = text.toDouble();
    value->SetDouble(&d);
  } else if (type == kFieldText) {
    value->SetString(text.toMultiByte().c_str());
  }
  // Replaces the value the constructor made. With a blank name this gives the field a type, but
  // AddFieldObject still refuses it for its empty name.
  field->SetDefaultValue(value.get());
  return AddFieldObject(field.get());
}

int Gis_Fields::RemoveField(uint32_t index) {
  if (index >= m_fields.size()) return 0;
  // Later fields move down by one, so after removing index 1 the former index 2 answers to 1.
  m_fields.erase(m_fields.begin() + index);
  return 1;
}

int Gis_Fields::CloneField(uint32_t index, ITF_Field** out) {
  if (!out) return 0;
  *out = nullptr;
  if (index >= m_fields.size()) return 0;
  Gis_ObjPtr<ITF_Field> copy = CopyOf(m_fields[index].get());
  if (!copy) return 0;
  *out = copy.Detach();
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Fields)

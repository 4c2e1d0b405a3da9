// Value-list body (Save, Load):
//
//   count   u32
//   values  count object records of Gis_FieldValue, each written with id 0
//           (without a context) whatever context the list was saved with
//
// Text form (ToText, FromText): each value on a line of its own, ended by
// a newline; types 1 and 2 in decimal, 3 and 4 as "%f", texts escaped (see
// EscapeText), a value without text as an empty line. Values reach SQL
// only as bound parameters, so single quotes are left as they are.

#include "data/gis_field_values.h"

#include "core/engine_text.h"
#include "core/gis_class_registry.h"
#include "core/object_record.h"
#include "core/stream_io.h"
#include "data/gis_field_value.h"

namespace korvath_map {

namespace {

Gis_ObjPtr<ITF_FieldValue> CopyOf(ITF_FieldValue* value) {
  Gis_ObjPtr<ITF_FieldValue> copy;
  ITF_Obj* raw = nullptr;
  if (value && value->Clone(&raw)) {
    Gis_ObjPtr<ITF_Obj> held;
    held.Adopt(raw);
    copy.QueryFrom(held.get(), L"ITF_FieldValue");
  }
  return copy;
}

}  // namespace

Gis_FieldValues::Gis_FieldValues(ITF_Fields* schema) {
  if (!schema) return;
  for (uint32_t i = 0; i < schema->GetFieldCount(); ++i) {
    Gis_ObjPtr<ITF_Field> field;
    ITF_Field* raw = nullptr;
    if (!schema->GetField(i, &raw)) continue;
    field.Adopt(raw);
    ITF_FieldValue* value = nullptr;
    Gis_ObjPtr<ITF_FieldValue> held;
    if (field->GetDefaultValue(&value))
      held.Adopt(value);
    else
      held = new Gis_FieldValue();
    held->SetType(field->GetType());
    m_values.push_back(held);
  }
}

int Gis_FieldValues::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_FieldValues();
  if (!copy) return 0;
  for (auto& value : m_values) copy->m_values.push_back(CopyOf(value.get()));
  return HandOut(copy, out);
}

uint32_t Gis_FieldValues::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteU32(stream, GetCount());
  for (auto& value : m_values) value->SaveObject(stream, nullptr);
  return span.Moved();
}

uint32_t Gis_FieldValues::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  m_values.clear();
  uint32_t count = 0;
  if (!ReadU32(stream, count)) return span.Moved();
  for (uint32_t i = 0; i < count; ++i) {
    Gis_ObjPtr<ITF_Obj> loaded;
    LoadObject(stream, &loaded, context);
    Gis_ObjPtr<ITF_FieldValue> value;
    // Records carry no length, so after one that yields no value nothing
    // later can be found again: the list ends there.
    // The class name answers with the value's ITF_FieldValue interface.
    if (!value.QueryFrom(loaded.get(), L"Gis_FieldValue")) break;
    m_values.push_back(value);
  }
  return span.Moved();
}

int Gis_FieldValues::GetValue(uint32_t index, ITF_FieldValue** out) {
  if (!out || !At(index)) return 0;
  Gis_ObjPtr<ITF_FieldValue> copy = CopyOf(At(index));
  if (!copy) return 0;
  *out = copy.Detach();
  return 1;
}

int Gis_FieldValues::GetType(uint32_t index, int32_t* out) {
  if (!out || !At(index)) return 0;
  *out = At(index)->GetType();
  return 1;
}

int Gis_FieldValues::SetInteger(uint32_t index, int value) {
  return At(index) ? At(index)->SetInteger(value) : 0;
}

int Gis_FieldValues::GetInteger(uint32_t index, int* out) {
  return At(index) ? At(index)->GetInteger(out) : 0;
}

int Gis_FieldValues::SetDouble(uint32_t index, const double* value) {
  return At(index) ? At(index)->SetDouble(value) : 0;
}

int Gis_FieldValues::GetDouble(uint32_t index, double* out) {
  return At(index) ? At(index)->GetDouble(out) : 0;
}

int Gis_FieldValues::SetString(uint32_t index, const char* text) {
  return At(index) ? At(index)->SetString(text) : 0;
}

const char* Gis_FieldValues::GetString(uint32_t index) {
  return At(index) ? At(index)->GetString() : nullptr;
}

std::string Gis_FieldValues::EscapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool Gis_FieldValues::UnescapeText(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (next == '\\')
      out += '\\';
    else if (next == 'n')
      out += '\n';
    else if (next == 'r')
      out += '\r';
    else
      return false;
    ++i;
  }
  return true;
}

void Gis_FieldValues::ToText(ITF_FieldValues* list, std::string& out) {
  out.clear();
  if (!list) return;
  for (uint32_t i = 0; i < list->GetCount(); ++i) {
    int n = 0;
    double d = 0;
    if (list->GetInteger(i, &n))
      out += IntToText(n);
    else if (list->GetDouble(i, &d))
      out += DoubleToText(d);
    else if (const char* text = list->GetString(i))
      out += EscapeText(text);
    out += '\n';
  }
}

void Gis_FieldValues::FromText(ITF_FieldValues* list, const std::string& text) {
  if (!list) return;
  std::vector<std::wstring> lines;
  SplitLinesAnsi(text, lines);
  for (uint32_t i = 0; i < list->GetCount(); ++i) {
    std::string line;
    GetLineAnsi(lines, i, line);
    int32_t type = kFieldNone;
    list->GetType(i, &type);
    if (type == kFieldInt16 || type == kFieldInt32) {
      list->SetInteger(i, TextToInt(line));
    } else if (type == kFieldFloat || type == kFieldDouble) {
      double d = TextToDouble(line);
      list->SetDouble(i, &d);
    } else {
      std::string plain;
      UnescapeText(line, plain);  // a bad escape keeps what came before it
      list->SetString(i, plain.c_str());
    }
  }
}

std::string Gis_FieldValues::DisplayTextOfLine(int32_t type, const std::string& line) {
  switch (type) {
    case kFieldInt16:
      return IntToText(static_cast<int16_t>(static_cast<uint16_t>(TextToInt(line))));
    case kFieldInt32:
      return IntToText(TextToInt(line));
    case kFieldFloat:
      return DoubleToText(static_cast<float>(TextToDouble(line)));
    case kFieldDouble:
      return DoubleToText(TextToDouble(line));
    case kFieldText: {
      std::string plain;
      UnescapeText(line, plain);
      return plain.c_str();  // as far as a stored text goes
    }
    default:
      return {};  // no value of another type takes a text
  }
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_FieldValues)

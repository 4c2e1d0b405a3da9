/*
 * Checks dictionary names and values character by character, with the field type looked up by name
 * to choose the permitted characters.
 */
#include "dicts/dictionary_rules.h"

#include <algorithm>

#include "settings/field_type.h"

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

bool BeginsWithDigit(const Geo_string& name) { return !name.empty() && IsDigit(name.front()); }

bool IsValueOfFieldType(const Geo_string& text, const Geo_string& typeName) {
  switch (FieldTypeNamed(typeName).number) {
    case FieldNumber::Integer:
      // all_of is true for an empty range, which is how a blank default or domain passes.
      return std::all_of(text.begin(), text.end(), IsDigit);
    case FieldNumber::Decimal:
      return std::all_of(text.begin(), text.end(),
                         [](wchar_t c) { return IsDigit(c) || c == L'.'; });
    case FieldNumber::None:
      break;
  }
  return true;
}

Geo_string FieldValueRuleMessage(const Geo_string& typeName) {
  return L"该字段类型为" + typeName + L"，缺省值或值域也必须是" + typeName;
}

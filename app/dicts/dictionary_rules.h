#pragma once
// The rules the data-dictionary dialogs check names and values by.

#include "geo_string.h"

// Type and field names may not begin with an ASCII digit.
bool BeginsWithDigit(const Geo_string& name);

// What a default value or a value of the domain may hold for the numeric
// field types (FieldNumber of field_type.h). The rule is the device's: an
// integer takes ASCII digits only, a decimal digits and points wherever
// they stand (so "1.2.3" passes), no sign for either; the empty text and
// every other type pass.
bool IsValueOfFieldType(const Geo_string& text, const Geo_string& typeName);

// The refusal shown when a value breaks the rule: "该字段类型为", the
// type's name, "，缺省值或值域也必须是" and the name again.
Geo_string FieldValueRuleMessage(const Geo_string& typeName);

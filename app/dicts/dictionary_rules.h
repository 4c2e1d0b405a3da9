#pragma once
// The rules the data-dictionary dialogs check names and values by.

#include "geo_string.h"

// Type and field names may not begin with an ASCII digit.
bool BeginsWithDigit(const Geo_string& name);

// What a default value or a value of the domain may hold for the numeric
// field types. The rule is the device's: "整型" takes ASCII digits only,
// "浮点型" takes digits and points wherever they stand (so "1.2.3" passes),
// no sign for either; the empty text and every other type pass.
bool IsValueOfFieldType(const Geo_string& text, const Geo_string& typeName);

// The refusal shown when a value breaks the rule:
// "该字段类型为整型，缺省值或值域也必须是整型".
Geo_string FieldValueRuleMessage(const Geo_string& typeName);

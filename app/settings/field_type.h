#pragma once
// The field types of attribute fields: one row per type in kFieldTypes,
// and every rule in which the types differ read from the row. A field
// keeps its type as the row's name (FieldDef::typeName, as dictionaries,
// project files and layer files hold it); the data dictionary store keeps
// the row's code; the engine keeps the field's values as the row's
// storage. A new type is an enumerator, a row, and whatever it does that
// no column says.
//
// A name outside the table (a file may hold any text) is taken as text,
// the one type that holds any value; only the data dictionary store, whose
// codes predate the table, gives such a name the integer's code.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "itf_fields.h"
#include "settings/feature_kind.h"

enum class FieldType { Integer, Float, Text, Photo, Date, Length, Area };

// The numbers a default value, a domain value or an edited value must be.
enum class FieldNumber {
  None,     // any text
  Integer,  // ASCII digits only
  Decimal,  // ASCII digits and points, wherever they stand
};

// What the attribute page's row button does with the field's value.
enum class FieldEditor {
  None,    // no button: the program fills the value
  Value,   // the value editor
  Camera,  // the photo dialog; the value is the photo's file name
};

// Feature kinds a field dialog offers a type for, as bits.
enum FieldKinds : unsigned {
  kPointFields = FeatureKindBit(FeatureKindPoint),
  kLineFields = FeatureKindBit(FeatureKindLine),
  kPolygonFields = FeatureKindBit(FeatureKindPolygon),
  kEveryKindFields = kPointFields | kLineFields | kPolygonFields,
};

struct FieldTypeRow {
  FieldType type;
  const wchar_t* name;                  // stored in FieldDef::typeName and shown
  std::int32_t code;                    // the FieldType column of the data dictionary store
  korvath_map::FieldValueType storage;  // what the engine keeps a value as
  bool readBack;                        // the type an engine field of that storage reads as
  FieldNumber number;                   // the numbers its values must be
  bool filled;                          // filled by the program: no default value, no domain
  FieldEditor editor;                   // what the attribute page's row button does
  bool takesLedgerValue;                // a ledger row's value is copied into it
  unsigned kinds;                       // the FieldKinds a field dialog offers it for
};

// In the enumerators' order, which is the order the field dialog offers
// them in.
inline constexpr FieldTypeRow kFieldTypes[] = {
    // type, name, code, storage, read back, number, filled, editor, ledger, kinds
    {FieldType::Integer, L"整型", 2, korvath_map::kFieldInt32, true, FieldNumber::Integer, false,
     FieldEditor::Value, true, kEveryKindFields},
    {FieldType::Float, L"浮点型", 4, korvath_map::kFieldDouble, true, FieldNumber::Decimal, false,
     FieldEditor::Value, true, kEveryKindFields},
    {FieldType::Text, L"字符型", 5, korvath_map::kFieldText, true, FieldNumber::None, false,
     FieldEditor::Value, true, kEveryKindFields},
    {FieldType::Photo, L"照片型", 100, korvath_map::kFieldText, false, FieldNumber::None, true,
     FieldEditor::Camera, false, kEveryKindFields},
    {FieldType::Date, L"日期型", 103, korvath_map::kFieldText, false, FieldNumber::None, true,
     FieldEditor::None, false, kEveryKindFields},
    {FieldType::Length, L"长度型", 101, korvath_map::kFieldDouble, false, FieldNumber::None, true,
     FieldEditor::None, false, kLineFields | kPolygonFields},
    {FieldType::Area, L"面积型", 102, korvath_map::kFieldDouble, false, FieldNumber::None, true,
     FieldEditor::None, false, kPolygonFields},
};

// The row of a type.
constexpr const FieldTypeRow& FieldTypeRowOf(FieldType type) {
  return kFieldTypes[static_cast<std::size_t>(type)];
}

// The row of that name; null for a name outside the table.
constexpr const FieldTypeRow* FindFieldType(std::wstring_view name) {
  for (const FieldTypeRow& row : kFieldTypes)
    if (name == row.name) return &row;
  return nullptr;
}

// The row of that name, or the text's row for a name outside the table.
constexpr const FieldTypeRow& FieldTypeNamed(std::wstring_view name) {
  const FieldTypeRow* row = FindFieldType(name);
  return row ? *row : FieldTypeRowOf(FieldType::Text);
}

// Whether `name` is the name of `type`.
constexpr bool IsFieldType(std::wstring_view name, FieldType type) {
  return name == FieldTypeRowOf(type).name;
}

// The row of that store code; null for a code outside the table.
constexpr const FieldTypeRow* FindFieldTypeByCode(std::int32_t code) {
  for (const FieldTypeRow& row : kFieldTypes)
    if (row.code == code) return &row;
  return nullptr;
}

// The type an engine field of that storage reads back as; null for a
// storage no type uses.
constexpr const FieldTypeRow* FieldTypeReadBackFrom(std::int32_t storage) {
  for (const FieldTypeRow& row : kFieldTypes)
    if (row.readBack && row.storage == storage) return &row;
  return nullptr;
}

namespace field_type_checks {

constexpr bool RowsStandInTheEnumeratorsOrder() {
  for (std::size_t i = 0; i < std::size(kFieldTypes); ++i)
    if (kFieldTypes[i].type != FieldType(i)) return false;
  return true;
}

// Each storage some type uses reads back as exactly one of them.
constexpr bool EachStorageReadsBackOnce() {
  for (const FieldTypeRow& row : kFieldTypes) {
    int readers = 0;
    for (const FieldTypeRow& other : kFieldTypes)
      if (other.storage == row.storage && other.readBack) ++readers;
    if (readers != 1) return false;
  }
  return true;
}

}  // namespace field_type_checks

static_assert(field_type_checks::RowsStandInTheEnumeratorsOrder(),
              "the rows follow the enumerators, one each");
static_assert(field_type_checks::EachStorageReadsBackOnce(),
              "every engine storage must read back as exactly one field type");

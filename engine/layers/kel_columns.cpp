/*
 * Converts a layer's schema to and from two line-based texts, one of column names marked with a
 * type prefix and one of default values, and builds the SQL column list from the parsed names.
 * Line i of both texts belongs to the same column, so writer and reader must keep them in step.
 * Only three kinds survive the trip: integer, real and text.
 */
#include "layers/kel_columns.h"

#include <set>

#include "core/engine_text.h"
#include "data/gis_fields.h"

namespace korvath_map {

namespace {

// Ties a mark in the column text to the field type it reads back as and to its SQL type, whose
// leading space lets it follow a quoted name directly.
struct Prefix {
  const char* text;
  int32_t readType;
  const char* sqlType;
};
constexpr Prefix kInteger{"##i_", kFieldInt32, " int"};
constexpr Prefix kReal{"##f_", kFieldDouble, " float(6)"};
constexpr Prefix kText{"##s_", kFieldText, " char(128)"};
// Must equal the length of each mark above, as it is used both to compare and to cut.
constexpr size_t kPrefixLength = 4;

// Narrow types widen on the way back: a kFieldInt16 column is read as kFieldInt32, a kFieldFloat
// one as kFieldDouble. Other types become text.
const Prefix& PrefixOfType(int32_t type) {
  if (type == kFieldInt16 || type == kFieldInt32) return kInteger;
  if (type == kFieldFloat || type == kFieldDouble) return kReal;
  return kText;
}

// Expects the types ParseColumnText yields; kFieldInt16 or kFieldFloat would come out as text
// here.
const Prefix& PrefixOfReadType(int32_t type) {
  return type == kFieldInt32 ? kInteger : type == kFieldDouble ? kReal : kText;
}

}  // namespace

// An Int16 field AGE whose default reads 5 adds the line ##i_AGE to `columns` and 5 to `defaults`.
// A null schema leaves both empty.
void SchemaToColumnTexts(ITF_Fields* schema, std::string& columns, std::string& defaults) {
  columns.clear();
  defaults.clear();
  for (uint32_t i = 0; schema && i < schema->GetFieldCount(); ++i) {
    ITF_Field* raw = nullptr;
    schema->GetField(i, &raw);
    Gis_ObjPtr<ITF_Field> field;
    field.Adopt(raw);
    if (!field) continue;
    columns += PrefixOfType(field->GetType()).text;
    columns += WideToAnsi(field->GetName());
    columns += '\n';
    ITF_FieldValue* rawValue = nullptr;
    field->GetDefaultValue(&rawValue);
    Gis_ObjPtr<ITF_FieldValue> value;
    value.Adopt(rawValue);
    std::string text;
    if (value) value->ToString(text);
    // The line break is added even without a default, or later defaults would move up to the wrong
    // column.
    defaults += text + '\n';
  }
}

std::vector<KelColumn> ParseColumnText(const std::string& columns) {
  std::vector<std::wstring> lines;
  SplitLinesAnsi(columns, lines);
  std::vector<KelColumn> parsed;
  for (const std::wstring& wide : lines) {
    const std::string line = WideToAnsi(wide);
    // A line without a known mark keeps its full text as the name and counts as text.
    KelColumn column{line, kFieldText};
    for (const Prefix* prefix : {&kInteger, &kReal, &kText}) {
      if (line.compare(0, kPrefixLength, prefix->text) == 0) {
        column = {line.substr(kPrefixLength), prefix->readType};
        break;
      }
    }
    parsed.push_back(column);
  }
  return parsed;
}

Gis_ObjPtr<ITF_Fields> FieldsFromColumnTexts(const std::string& columns,
                                             const std::string& defaults) {
  Gis_ObjPtr<ITF_Fields> schema(new Gis_Fields());
  std::vector<std::wstring> defaultLines;
  SplitLinesAnsi(defaults, defaultLines);
  const std::vector<KelColumn> parsed = ParseColumnText(columns);
  for (size_t i = 0; i < parsed.size(); ++i) {
    // Declared afresh for each column so that no default carries over to the next.
    std::wstring defaultText;
    GetLineW(defaultLines, unsigned(i), defaultText);
    schema->AddField(AnsiToWide(parsed[i].name).c_str(), parsed[i].type, 0, 1, defaultText.c_str());
  }
  return schema;
}

// The set starts with three reserved names, and ASCII case is folded as SQLite does for column
// names, so F_ID is refused. An empty name also fails.
bool ColumnNamesDistinct(const std::vector<KelColumn>& columns) {
  std::set<std::string> seen{"mbr", "f_geo", "f_id"};
  for (const KelColumn& column : columns) {
    std::string folded = column.name;
    for (char& c : folded)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (folded.empty() || !seen.insert(folded).second) return false;
  }
  return true;
}

std::string QuoteIdentifier(const std::string& utf8) {
  std::string quoted = "\"";
  for (char c : utf8) {
    // An inner quote is doubled, as SQL requires: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string ColumnList(const std::vector<KelColumn>& columns, bool withTypes) {
  std::string list;
  for (const KelColumn& column : columns) {
    if (!list.empty()) list += ',';
    list += QuoteIdentifier(AnsiToUtf8String(column.name));
    if (withTypes) list += PrefixOfReadType(column.type).sqlType;
  }
  return list;
}

}  // namespace korvath_map

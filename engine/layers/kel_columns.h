#pragma once
// How a vector layer's attribute schema becomes its record's column and
// default texts, the columns of its table `prop`, and a schema again.
//
// A field of type 1 or 2 is a line "##i_" + name (SQL type " int", read
// back as type 2), of type 3 or 4 "##f_" + name (" float(6)", type 4), of
// any other type "##s_" + name (" char(128)", type 5). A line without one
// of the three prefixes is the name of a text column, whole. Names are in
// the ANSI code page in the record and UTF-8 in SQL, where they always
// stand as quoted identifiers.

#include <string>
#include <vector>

#include "itf_fields.h"

namespace korvath_map {

struct KelColumn {
  std::string name;  // ANSI code page
  int32_t type;      // kFieldInt32, kFieldDouble or kFieldText
};

// The column and default texts of a schema, one line per field.
void SchemaToColumnTexts(ITF_Fields* schema, std::string& columns, std::string& defaults);
std::vector<KelColumn> ParseColumnText(const std::string& columns);
// A new Gis_Fields: per column line its name and type, the default from
// the same line of the default text.
Gis_ObjPtr<ITF_Fields> FieldsFromColumnTexts(const std::string& columns,
                                             const std::string& defaults);

// No two names that SQLite would take for one column (letters compared
// without case), and none of the table's own columns.
bool ColumnNamesDistinct(const std::vector<KelColumn>& columns);

// "name" with embedded double quotes doubled; UTF-8 in, UTF-8 out.
std::string QuoteIdentifier(const std::string& utf8);
// The quoted names (with their SQL types when asked), each followed by
// ",", the last one left off; UTF-8.
std::string ColumnList(const std::vector<KelColumn>& columns, bool withTypes);

}  // namespace korvath_map

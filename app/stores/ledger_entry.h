#pragma once
// A ledger chosen on the new-project page: the spreadsheet that fills one
// feature type's ledger table, and which of its columns feeds which field.

#include <map>

#include "geo_string.h"

// Field name of the feature type -> 0-based column of the spreadsheet.
using LedgerFieldMap = std::map<Geo_string, int>;

struct LedgerEntry {
  Geo_string featureType;  // the feature type, and so the table, it fills
  Geo_string path;         // the spreadsheet
  LedgerFieldMap fields;   // fields without a column stay empty
};

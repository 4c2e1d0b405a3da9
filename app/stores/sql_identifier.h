#pragma once
// Names that come from layers, fields or files enter SQL text only as
// quoted identifiers, so that no name can change what a statement does.

#include <string>

#include "geo_string.h"

// `name` as an SQL identifier (UTF-8): double-quoted, inner quotes doubled.
std::string QuoteSqlIdentifier(const Geo_string& name);

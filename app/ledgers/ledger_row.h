#pragma once
// One ledger row as the result dialog hands it on: the texts of its
// columns in order, the rowid (ID号) first, then the link column 使用者,
// then the field values.

#include <vector>

#include "geo_string.h"

using LedgerRow = std::vector<Geo_string>;

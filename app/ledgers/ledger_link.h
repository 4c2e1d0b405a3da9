#pragma once
// The link between a feature and a row of its layer's ledger table: the
// row's 使用者 holds the feature's id as decimal text. A feature is linked
// to one row at most, so linking clears any older link first. The
// database is never made here: without it (or without the layer's table)
// nothing is linked and nothing is found.
//
// The table is the layer's name as a quoted identifier; ids are bound.

#include <cstdint>

#include "geo_string.h"

// Whether the ledger database at `ledgerDbPath` has a table named `table`.
bool LedgerTableExists(const Geo_string& ledgerDbPath, const Geo_string& table);

// Row `rowId` of `table` becomes the one linked to `featureId`, in one
// transaction; false, changing nothing, for a row id below 1, a missing
// database or table, or a database error.
bool LinkLedgerRow(const Geo_string& ledgerDbPath, const Geo_string& table, std::uint32_t featureId,
                   std::int64_t rowId);

// The row id of the first row linked to `featureId`; 0 when there is none,
// for an empty path, an id below 1, a missing database or table, or a
// database error.
std::int64_t FindLinkedLedgerRow(const Geo_string& ledgerDbPath, const Geo_string& table,
                                 std::uint32_t featureId);

// Takes `featureId` out of the first row whose 使用者 lists it as a whole
// piece of its "," list (a 125 is no 12), keeping the other pieces in
// their order; the row's id, or 0 when no row lists it, for an empty path
// or table, an id below 1, a missing database or table, or a database
// error before the update. A failed update still answers the row's id.
std::int64_t ReleaseLedgerLink(const Geo_string& ledgerDbPath, const Geo_string& table,
                               std::uint32_t featureId);

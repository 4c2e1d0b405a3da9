#pragma once
// How the backup database and its copies keep values: numbers as decimal
// text, by the record kind's rule (feature, ledger, defect and sender ids
// and times unsigned, operation codes signed), text as UTF-8, a feature's
// geometry as upper-case hex of its WKB.

#include <cstdint>
#include <string>
#include <vector>

#include "geo_string.h"
#include "stores/cpp_sqlite3_query.h"

std::string BackupText(const Geo_string& text);
std::string BackupDecimal(std::uint32_t value);
std::string BackupDecimal(std::int16_t value);

Geo_string TextAt(const CppSQLite3Query& query, int column);
std::uint32_t UnsignedAt(const CppSQLite3Query& query, int column);
std::int16_t SignedAt(const CppSQLite3Query& query, int column);

std::string BackupHex(const std::vector<std::uint8_t>& bytes);
// False for text that is no whole run of hex pairs.
bool FromBackupHex(const std::string& text, std::vector<std::uint8_t>& bytes);

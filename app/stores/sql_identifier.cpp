/*
 * Copies the UTF-8 bytes, doubling quotes: a"b becomes "a""b".
 */
#include "stores/sql_identifier.h"

std::string QuoteSqlIdentifier(const Geo_string& name) {
  std::string quoted = "\"";
  for (const char c : Geo_ToUTF8(name)) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

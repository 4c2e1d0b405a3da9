#pragma once
// Reading what an open descriptor gives, interrupted reads resumed.

#include <cstddef>
#include <string>

// Appends what `fd` reads to `out` until its end, or until `out` holds
// `limit` bytes; false on a read error (a folder's descriptor, say), with
// what was read before it appended.
bool Geo_ReadUpTo(int fd, std::size_t limit, std::string& out);

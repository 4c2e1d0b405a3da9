/*
 * Scans backward for the last matching byte below an index.
 */
#include "geo_byte_search.h"

const unsigned char* Geo_FindByteBackward(const unsigned char* base, signed char value,
                                          std::int32_t start) {
  if (base == nullptr) {
    return nullptr;
  }
  // Without the cast, -1 would never equal byte 0xFF.
  const auto wanted = static_cast<unsigned char>(value);
  // Start 5 tests 4 down to 0.
  for (std::int32_t i = start - 1; i >= 0; --i) {
    if (base[i] == wanted) {
      return base + i;
    }
  }
  return nullptr;
}

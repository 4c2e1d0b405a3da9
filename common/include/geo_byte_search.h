#pragma once
// A bounded backward search for a byte.

#include <cstdint>

// The last byte equal to `value` among base[start-1] down to base[0]; null
// when there is none or start <= 0. Never reads before base.
const unsigned char* Geo_FindByteBackward(const unsigned char* base, signed char value,
                                          std::int32_t start);

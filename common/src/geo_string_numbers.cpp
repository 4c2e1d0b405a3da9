// Geo_string as decimal text of numbers, and numbers read from it, through
// the locale-free pair.

#include <climits>
#include <cstdint>

#include "geo_number_text.h"
#include "geo_string.h"

namespace {

// Number texts are ASCII: widened byte by byte.
std::wstring Widen(const std::string& narrow) { return std::wstring(narrow.begin(), narrow.end()); }

}  // namespace

Geo_string::Geo_string(int value) { setInt(value); }
Geo_string::Geo_string(unsigned int value) { setUInt(value); }
Geo_string::Geo_string(unsigned long value) { setUInt64(value); }
Geo_string::Geo_string(unsigned long long value) { setUInt64(value); }
Geo_string::Geo_string(double value, int decimals) { setDouble(value, decimals); }

void Geo_string::setInt(int value) { assign(Widen(Geo_IntText(value))); }

void Geo_string::setUInt(unsigned int value) { assign(Widen(Geo_IntText(value))); }

void Geo_string::setUInt64(std::uint64_t value) { assign(Widen(Geo_IntText(value))); }

// The whole text, however long: a huge value with many decimals is not cut.
void Geo_string::setDouble(double value, int decimals) {
  assign(Widen(Geo_FixedText(value, decimals)));
}

// A value beyond the 32-bit range saturates.
int Geo_string::toInt() const {
  const long value = Geo_TextToLong(*this);
  if (value > INT_MAX) {
    return INT_MAX;
  }
  if (value < INT_MIN) {
    return INT_MIN;
  }
  return static_cast<int>(value);
}

// A 32-bit unsigned long: a value beyond it saturates at 0xFFFFFFFF, and a
// leading minus negates modulo 2^32.
std::uint32_t Geo_string::toULong() const {
  const long value = Geo_TextToLong(*this);
  const unsigned long magnitude =
      value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  if (magnitude > UINT32_MAX) {
    return UINT32_MAX;
  }
  return static_cast<std::uint32_t>(value);
}

double Geo_string::toDouble() const { return Geo_TextToDouble(*this); }

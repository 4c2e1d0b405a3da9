// Geo_string as decimal text of numbers, and numbers read from it.

#include <climits>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

#include "geo_string.h"

namespace {

// Number texts are ASCII: format narrow, then widen byte by byte.
template <typename... Args>
std::wstring printNumber(const char* format, Args... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  if (length <= 0) {
    return {};
  }
  std::string narrow(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(narrow.data(), narrow.size(), format, args...);
  narrow.resize(static_cast<std::size_t>(length));
  return std::wstring(narrow.begin(), narrow.end());
}

}  // namespace

Geo_string::Geo_string(int value) { setInt(value); }
Geo_string::Geo_string(unsigned int value) { setUInt(value); }
Geo_string::Geo_string(unsigned long value) { setUInt64(value); }
Geo_string::Geo_string(unsigned long long value) { setUInt64(value); }
Geo_string::Geo_string(double value, int decimals) { setDouble(value, decimals); }

void Geo_string::setInt(int value) { assign(printNumber("%d", value)); }

void Geo_string::setUInt(unsigned int value) { assign(printNumber("%u", value)); }

void Geo_string::setUInt64(std::uint64_t value) {
  assign(printNumber("%llu", static_cast<unsigned long long>(value)));
}

// The whole text, however long: a huge value with many decimals is not cut.
void Geo_string::setDouble(double value, int decimals) {
  assign(printNumber("%.*f", decimals, value));
}

// Leading blanks skipped; a value beyond the 32-bit range saturates.
int Geo_string::toInt() const {
  const long value = std::wcstol(c_str(), nullptr, 10);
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
  const wchar_t* p = c_str();
  while (std::iswspace(static_cast<wint_t>(*p))) {
    ++p;
  }
  const bool negative = *p == L'-';
  if (*p == L'-' || *p == L'+') {
    ++p;
  }
  std::uint64_t value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    value = value * 10 + static_cast<std::uint64_t>(*p - L'0');
    if (value > UINT32_MAX) {
      return UINT32_MAX;
    }
  }
  const auto result = static_cast<std::uint32_t>(value);
  return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

double Geo_string::toDouble() const { return std::wcstod(c_str(), nullptr); }

// Arbitrary bytes as a number text: the locale-free readers must give what
// strtod, wcstod, strtol and wcstol give under "C"; and the first bytes as
// a double with a decimal count must print as "%.*f" prints them.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "geo_number_text.h"

namespace {

bool SameDouble(double a, double b) {
  if (std::isnan(a)) return std::isnan(b) && std::signbit(a) == std::signbit(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckFixed(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return;
  double value;
  std::memcpy(&value, data, sizeof value);
  const int decimals = data[8] % 40;
  char printed[400];
  std::snprintf(printed, sizeof printed, "%.*f", decimals, value);
  if (Geo_FixedText(value, decimals) != printed) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!SameDouble(std::strtod(text.c_str(), nullptr), Geo_TextToDouble(text))) abort();
  if (std::strtol(text.c_str(), nullptr, 10) != Geo_TextToLong(text)) abort();
  // Bytes above 0x7F become characters far beyond ASCII, blanks among them.
  std::wstring wide;
  for (unsigned char c : text) wide += c < 0x80 ? wchar_t(c) : wchar_t(0x2F80 + c);
  if (!SameDouble(std::wcstod(wide.c_str(), nullptr), Geo_TextToDouble(wide))) abort();
  if (std::wcstol(wide.c_str(), nullptr, 10) != Geo_TextToLong(wide)) abort();
  CheckFixed(data, size);
  return 0;
}

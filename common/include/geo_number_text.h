#pragma once
// Numbers as decimal text and back, the same under every locale. Every
// number written to or read from a file, a frame, a store or a
// coordinate-system text goes through these: Qt sets the user's locale,
// and printf and strtod would then write and read "200,50".
//
// The texts are those of printf and strtod under the "C" locale, so files
// written before read and write as they did.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

// As "%.*f": every digit of the binary value, rounded to `decimals` places
// (an exact half to the even digit); a negative count means 6. NaN and the
// infinities give "nan", "-nan", "inf" and "-inf".
std::string Geo_FixedText(double value, int decimals);

// The shortest fixed-point text (no exponent) that Geo_TextToDouble reads
// back as the same double: 0.1 -> "0.1", 39.75 -> "39.75", 4.84813681109536e-06 ->
// "0.00000484813681109536", -0.0 -> "-0", 1e21 -> "1000000000000000000000".
// NaN and the infinities as Geo_FixedText writes them.
std::string Geo_ShortestText(double value);

// The value of a hexadecimal digit in either case; -1 for any other byte.
constexpr int Geo_HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// As "%d", "%u", "%lld", ...
template <std::integral Int>
std::string Geo_IntText(Int value) {
  char digits[24];  // 20 digits of 2^64 - 1, or a sign and 19
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// As strtod and wcstod: blanks (space, \t \n \v \f \r) skipped, one sign,
// then the longest number there: decimal with an optional exponent, "0x"
// hexadecimal with an optional binary exponent, "inf", "infinity", "nan"
// or "nan(...)", in any case. What follows is ignored; no number gives 0.
// Beyond the range of a double gives an infinity or zero with its sign.
double Geo_TextToDouble(std::string_view text);
double Geo_TextToDouble(std::wstring_view text);

// A whole field of a file or a text box as a number: spaces and tabs
// around it, one sign, then a decimal number with an optional exponent.
// False, `value` untouched, for a field holding anything else (an empty
// one included) or a value that is not finite.
bool Geo_FieldNumber(std::wstring_view field, double& value);

// As strtol and wcstol in base 10: blanks and one sign, then the digits;
// beyond the range of a long saturates at LONG_MIN or LONG_MAX.
long Geo_TextToLong(std::string_view text);
long Geo_TextToLong(std::wstring_view text);

// Locale-free number texts on std::to_chars and std::from_chars, with the
// parts of printf and strtod that those leave out: the blanks and the plus
// sign before a number, the "0x" of hexadecimal, and the infinity or zero
// that strtod gives where a value leaves the range of a double.

#include "geo_number_text.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// The blanks of strtod and wcstod under "C".
template <class Char>
bool IsBlank(Char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c, int base) {
  if (c >= '0' && c <= '9') return true;
  const char lower = static_cast<char>(c | 0x20);
  return base == 16 && lower >= 'a' && lower <= 'f';
}

// A number that from_chars found beyond the range of a double is either
// huge or tiny: the place of its first significant digit and its exponent
// tell which. [p, end) is the number as from_chars matched it, after any
// "0x".
bool IsHuge(const char* p, const char* end, bool hex) {
  const int base = hex ? 16 : 10;
  // The count of integer digits from the first significant one, or minus
  // the zeros after the point: the value lies below base^order and at or
  // above base^(order - 1).
  long long order = 0;
  while (p != end && *p == '0') ++p;
  for (; p != end && IsDigit(*p, base); ++p) ++order;
  if (order == 0 && p != end && *p == '.') {
    for (++p; p != end && *p == '0'; ++p) --order;
  }
  // Ten to the power after "e", two to the power after "p"; clamped far
  // beyond the range of any double.
  const char exponentMark = hex ? 'p' : 'e';
  while (p != end && (*p | 0x20) != exponentMark) ++p;
  long long exponent = 0;
  if (p != end) {
    ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; p != end; ++p) {
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  return (hex ? 4 * order : order) + exponent > 0;
}

// Where the hexadecimal number at p ends: its digits, a point and digits,
// and an exponent only where at most one sign and a decimal digit follow
// the "p". (The hexadecimal from_chars of libstdc++ 12 reads "1p+-3" as
// 1/8, where strtod stops before the "p".)
const char* HexEnd(const char* p, const char* end) {
  while (p != end && IsDigit(*p, 16)) ++p;
  if (p != end && *p == '.') ++p;
  while (p != end && IsDigit(*p, 16)) ++p;
  if (p == end || (*p | 0x20) != 'p') return p;
  const char* exponent = p + 1;
  if (exponent != end && (*exponent == '+' || *exponent == '-')) ++exponent;
  if (exponent == end || !IsDigit(*exponent, 10)) return p;
  while (exponent != end && IsDigit(*exponent, 10)) ++exponent;
  return exponent;
}

// The number at the start of narrow text, as strtod reads it under "C".
double ReadDouble(const char* p, const char* end) {
  while (p != end && IsBlank(*p)) ++p;
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '-' || *p == '+')) ++p;
  // from_chars takes a minus itself: a second sign is no number.
  if (p == end || *p == '-') return 0;

  const bool hex = end - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x' &&
                   (IsDigit(p[2], 16) || (p[2] == '.' && end - p > 3 && IsDigit(p[3], 16)));
  const char* digits = hex ? p + 2 : p;
  double value = 0;
  const auto [stop, error] =
      hex ? std::from_chars(digits, HexEnd(digits, end), value, std::chars_format::hex)
          : std::from_chars(digits, end, value);
  if (error == std::errc::invalid_argument) return 0;
  if (error == std::errc::result_out_of_range) {
    value = IsHuge(digits, stop, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// Characters that may belong to a number: digits, letters (exponents, hex
// digits, "inf", "nan" and what stands inside its brackets), the point,
// signs and brackets.
bool MayBeInNumber(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
         c == L'.' || c == L'+' || c == L'-' || c == L'(' || c == L')' || c == L'_';
}

// Wide text holds a number only in ASCII: the run of characters that may
// belong to it, after the blanks, is read as narrow text.
template <class Read>
auto ReadWide(std::wstring_view text, Read read) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  std::size_t last = first;
  while (last < text.size() && MayBeInNumber(text[last])) ++last;

  char local[64] = {};
  std::string heap;
  char* narrow = local;
  if (last - first > sizeof local) {
    heap.resize(last - first);
    narrow = heap.data();
  }
  for (std::size_t i = first; i < last; ++i) narrow[i - first] = static_cast<char>(text[i]);
  return read(narrow, narrow + (last - first));
}

long ReadLong(const char* p, const char* end) {
  while (p != end && IsBlank(*p)) ++p;
  if (p != end && *p == '+') {
    ++p;
    if (p != end && *p == '-') return 0;
  }
  // from_chars takes a minus itself, and refuses a second sign after it.
  const bool negative = p != end && *p == '-';
  long value = 0;
  const auto error = std::from_chars(p, end, value).ec;
  if (error == std::errc::result_out_of_range) return negative ? LONG_MIN : LONG_MAX;
  return error == std::errc() ? value : 0;
}

}  // namespace

std::string Geo_FixedText(double value, int decimals) {
  if (decimals < 0) decimals = 6;
  // A sign, the 309 integer digits of the largest double and the point.
  constexpr std::size_t kMostBeforeDecimals = 311;
  std::string text(kMostBeforeDecimals + static_cast<std::size_t>(decimals), '\0');
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value,
                                 std::chars_format::fixed, decimals)
                       .ptr;
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

std::string Geo_ShortestText(double value) {
  // The 309 integer digits of the largest double, or the 324 places of the
  // smallest, plus the sign, "0." and the 17 significant digits at most.
  char text[348];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

double Geo_TextToDouble(std::string_view text) {
  return ReadDouble(text.data(), text.data() + text.size());
}

double Geo_TextToDouble(std::wstring_view text) { return ReadWide(text, ReadDouble); }

bool Geo_FieldNumber(std::wstring_view field, double& value) {
  const auto first = field.find_first_not_of(L" \t");
  if (first == std::wstring_view::npos) return false;
  field = field.substr(first, field.find_last_not_of(L" \t") - first + 1);
  std::string ascii;
  for (const wchar_t c : field) {
    if (c <= 0 || c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  const char* begin = ascii.data();
  const char* const end = begin + ascii.size();
  // from_chars takes a minus sign only.
  if (*begin == '+') {
    ++begin;
    if (begin != end && *begin == '-') return false;
  }
  double number = 0;
  const auto [stop, error] = std::from_chars(begin, end, number);
  if (begin == end || error != std::errc() || stop != end || !std::isfinite(number)) return false;
  value = number;
  return true;
}

long Geo_TextToLong(std::string_view text) {
  return ReadLong(text.data(), text.data() + text.size());
}

long Geo_TextToLong(std::wstring_view text) { return ReadWide(text, ReadLong); }

#pragma once
// Wide text of the library and its conversions to and from the system code
// page (GBK), UTF-8 and UTF-16LE bytes.
//
// Geo_string is a std::wstring (UTF-32 on Linux) with no data of its own, so
// it passes by value across libraries and wherever a std::wstring is wanted.
// Conversions never throw: failures give an empty result or leave the
// target unchanged.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Geo_string : public std::wstring {
 public:
  Geo_string() = default;
  Geo_string(const wchar_t* text);  // null gives an empty string
  Geo_string(const char* text);     // system code page; null gives empty
  Geo_string(const std::wstring& text);
  Geo_string(std::wstring&& text);
  Geo_string(const std::string& text);  // system code page
  explicit Geo_string(int value);
  explicit Geo_string(unsigned int value);
  explicit Geo_string(unsigned long value);       // unsigned 64-bit
  explicit Geo_string(unsigned long long value);  // unsigned 64-bit
  Geo_string(double value, int decimals);         // as "%.*f"

  Geo_string(const Geo_string&) = default;
  Geo_string(Geo_string&&) = default;
  Geo_string& operator=(const Geo_string&) = default;
  Geo_string& operator=(Geo_string&&) = default;
  Geo_string& operator=(const std::wstring& text);
  // A null pointer or an empty text leaves the string as it was.
  Geo_string& operator=(const char* text);
  // A null pointer leaves the string as it was; an empty text empties it.
  Geo_string& operator=(const wchar_t* text);

  void setInt(int value);
  void setUInt(unsigned int value);
  void setUInt64(std::uint64_t value);
  void setDouble(double value, int decimals);

  using std::wstring::operator+=;
  Geo_string& operator+=(const Geo_string& other);
  Geo_string operator+(const Geo_string& other) const;
  Geo_string operator+(const wchar_t* text) const;  // null counts as empty

  // printf-style with a wide format ("%ls" for wide strings). A result
  // longer than 8,191 characters or a bad format returns false and keeps
  // the previous content. "%f" follows the process locale's decimal
  // separator: numbers of stored texts are written by the constructor or
  // the setters, which never do.
  bool formatV(const wchar_t* format, va_list args);
  bool format(const wchar_t* format, ...);
  bool appendFormat(const wchar_t* format, ...);

  std::string toMultiByte() const;  // system code page; empty on failure
  std::wstring toWString() const;
  Geo_string& toLower();
  // Numbers as geo_number_text.h reads them, in every locale.
  int toInt() const;              // leading decimal number, 0 when none
  std::uint32_t toULong() const;  // leading unsigned decimal number
  double toDouble() const;

  Geo_string& trimLeft(std::wstring_view set);
  Geo_string& trimRight(std::wstring_view set);
  Geo_string& trim(std::wstring_view set);

  // Fields between separators, empty ones kept: "a,,b," gives a, "", b, "".
  void split(std::vector<Geo_string>& out, std::wstring_view separator) const;
  // Tokens between runs of set characters, empty ones dropped.
  void splitAny(std::vector<Geo_string>& out, std::wstring_view set) const;
};

// Code-page conversions. The functions named after GB2312 convert with GBK,
// its superset, so a GBK-only character does not cut the text.
std::string Geo_GB2312ToUTF8(const std::string& text);
std::string Geo_UTF8ToGB2312(const std::string& text);

// One iconv conversion from `from` to `to`; advances the pointers and
// decreases the counts like iconv. (size_t)-1 when it fails or the
// encodings are unknown.
std::size_t Geo_CodeConvert(const char* from, const char* to, char** in, std::size_t* inLeft,
                            char** out, std::size_t* outLeft);

// Own converters between UTF-8 and the system code page into a caller's
// buffer. inLen 0 means up to the terminating zero; the input is never read
// past inLen. The output always ends with a zero byte (when outSize > 0) and
// never holds a cut character. Result: bytes written, without the zero.
// Bytes that cannot be converted become '?'.
int Geo_AnsiToUTF8Buf(char* out, int outSize, const char* in, int inLen);
int Geo_UTF8ToAnsiBuf(char* out, int outSize, const char* in, int inLen);
std::string Geo_UTF8ToAnsi(const char* text);  // null gives empty
// Wide text as UTF-8, whatever the code page holds of it; and the same
// appended to `out`, for a buffer kept from one text to the next.
std::string Geo_ToUTF8(std::wstring_view text);
void Geo_AppendUTF8(std::string& out, std::wstring_view text);

// The map engine's names of the two buffer converters.
inline int AnsiToUtf8(char* out, int outSize, const char* in, int inLen) {
  return Geo_AnsiToUTF8Buf(out, outSize, in, inLen);
}
inline int Utf8ToAnsi(char* out, int outSize, const char* in, int inLen) {
  return Geo_UTF8ToAnsiBuf(out, outSize, in, inLen);
}

// Wide text as UTF-16LE bytes (surrogate pairs above U+FFFF), no byte-order
// mark, no terminator; and back. An odd trailing byte is ignored and an
// unpaired surrogate reads as U+FFFD.
std::string Geo_ToUTF16LE(std::wstring_view text);
Geo_string Geo_FromUTF16LE(const void* bytes, std::size_t byteCount);
// The same appended to `out`, for texts read one after another into one
// buffer.
void Geo_AppendFromUTF16LE(std::wstring& out, const void* bytes, std::size_t byteCount);

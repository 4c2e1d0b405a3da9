#include "geo_gbk_field.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

// A GBK lead byte: 0x81 to 0xFE, followed by one trail byte. Every other
// byte is a character by itself.
bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

std::size_t Geo_GbkWholeCharacters(const std::string& bytes, std::size_t room) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t length = IsLeadByte(static_cast<unsigned char>(bytes[at])) ? 2 : 1;
    if (at + length > room) break;
    at += length;
  }
  return std::min(at, bytes.size());
}

std::size_t Geo_FillGbkField(char* field, std::size_t width, const Geo_string& text,
                             std::size_t limit) {
  const std::string bytes = text.toMultiByte();
  const std::size_t used = Geo_GbkWholeCharacters(bytes, std::min(limit, width));
  std::memcpy(field, bytes.data(), used);
  std::memset(field + used, 0, width - used);
  return used;
}

bool Geo_ReadGbkField(const char* field, std::size_t width, Geo_string& text) {
  std::string bytes(field, strnlen(field, width));
  // One GBK byte never makes more than one wide character.
  std::wstring wide(bytes.size(), L'\0');
  char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  char* out = reinterpret_cast<char*>(wide.data());
  std::size_t outLeft = wide.size() * sizeof(wchar_t);
  if (Geo_CodeConvert("GBK", "WCHAR_T", &in, &inLeft, &out, &outLeft) ==
      static_cast<std::size_t>(-1))
    return false;
  wide.resize(wide.size() - outLeft / sizeof(wchar_t));
  text = Geo_string(std::move(wide));
  return true;
}

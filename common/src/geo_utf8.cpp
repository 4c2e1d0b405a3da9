// The library's own converters between UTF-8 and the system code page,
// writing into a caller's buffer (the SQLite open converts its database
// path with them into a 256-byte buffer).
//
// UTF-8 (RFC 3629) as read and written here:
//   U+0000..U+007F    0xxxxxxx
//   U+0080..U+07FF    110xxxxx 10xxxxxx
//   U+0800..U+FFFF    1110xxxx 10xxxxxx 10xxxxxx        (no surrogates)
//   U+10000..U+10FFFF 11110xxx 10xxxxxx 10xxxxxx 10xxxxxx
// A sequence that is overlong, cut by the end of the input, or otherwise
// malformed is read as one invalid byte, which becomes '?'.

#include <cstring>
#include <string>

#include "geo_code_page.h"
#include "geo_string.h"
#include "geo_utf8.h"

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

std::size_t encodeUtf8(char32_t cp, unsigned char out[4]) {
  if (cp < 0x80) {
    out[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  return 4;
}

// Decodes the sequence at p (n bytes available); `consumed` is its length,
// 1 for an invalid byte.
char32_t decodeUtf8(const unsigned char* p, std::size_t n, std::size_t& consumed) {
  consumed = 1;
  const unsigned char b0 = p[0];
  std::size_t length;
  char32_t cp;
  char32_t minimum;
  if (b0 < 0x80) {
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return kInvalid;
  }
  if (length > n) {
    return kInvalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      return kInvalid;
    }
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return kInvalid;
  }
  consumed = length;
  return cp;
}

std::size_t inputLength(const char* in, int inLen) {
  return inLen > 0 ? static_cast<std::size_t>(inLen) : std::strlen(in);
}

// Copies whole characters of `units` (each `unitLength(byte)` bytes long)
// into out while they fit with the terminator; returns the bytes written.
template <typename UnitLength>
int copyWhole(char* out, int outSize, const std::string& units, UnitLength unitLength) {
  const std::size_t room = static_cast<std::size_t>(outSize) - 1;
  std::size_t written = 0;
  while (written < units.size()) {
    const std::size_t length = unitLength(static_cast<unsigned char>(units[written]));
    if (written + length > room || written + length > units.size()) {
      break;
    }
    written += length;
  }
  std::memcpy(out, units.data(), written);
  out[written] = '\0';
  return static_cast<int>(written);
}

}  // namespace

void Geo_AppendUTF8(std::string& out, std::wstring_view text) {
  out.reserve(out.size() + text.size());
  for (const wchar_t w : text) {
    unsigned char bytes[4];
    out.append(reinterpret_cast<const char*>(bytes), encodeUtf8(static_cast<char32_t>(w), bytes));
  }
}

std::string Geo_ToUTF8(std::wstring_view text) {
  std::string utf8;
  Geo_AppendUTF8(utf8, text);
  return utf8;
}

Geo_string Geo_FromUTF8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t consumed;
    const char32_t cp = decodeUtf8(p + i, text.size() - i, consumed);
    wide.push_back(cp == kInvalid ? L'\uFFFD' : static_cast<wchar_t>(cp));
    i += consumed;
  }
  return Geo_string(std::move(wide));
}

int Geo_AnsiToUTF8Buf(char* out, int outSize, const char* in, int inLen) {
  if (out == nullptr || outSize <= 0) {
    return 0;
  }
  out[0] = '\0';
  std::wstring wide;
  if (in == nullptr || !geo_detail::gbkToWide(std::string_view(in, inputLength(in, inLen)), wide)) {
    return 0;
  }
  return copyWhole(out, outSize, Geo_ToUTF8(wide), [](unsigned char lead) -> std::size_t {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  });
}

int Geo_UTF8ToAnsiBuf(char* out, int outSize, const char* in, int inLen) {
  if (out == nullptr || outSize <= 0) {
    return 0;
  }
  out[0] = '\0';
  if (in == nullptr) {
    return 0;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(in);
  const std::size_t n = inputLength(in, inLen);
  std::wstring wide;
  for (std::size_t i = 0; i < n;) {
    std::size_t consumed;
    const char32_t cp = decodeUtf8(p + i, n - i, consumed);
    wide.push_back(cp == kInvalid ? L'?' : static_cast<wchar_t>(cp));
    i += consumed;
  }
  std::string gbk;
  if (!geo_detail::wideToGbk(wide, gbk)) {
    return 0;
  }
  // GBK's lead bytes are 0x81 to 0xFE; 0x80 alone is the euro sign.
  return copyWhole(out, outSize, gbk, [](unsigned char lead) -> std::size_t {
    return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
  });
}

std::string Geo_UTF8ToAnsi(const char* text) {
  if (text == nullptr) {
    return {};
  }
  // No UTF-8 sequence grows when it becomes GBK, so input length + 1 holds
  // the whole text.
  const std::size_t length = std::strlen(text);
  std::string buffer(length + 1, '\0');
  const int written = Geo_UTF8ToAnsiBuf(buffer.data(), static_cast<int>(buffer.size()), text,
                                        static_cast<int>(length));
  buffer.resize(static_cast<std::size_t>(written));
  return buffer;
}

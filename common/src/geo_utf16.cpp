// Wide text as UTF-16LE bytes, the form in which wide text reaches files
// and records:
//   U+0000..U+FFFF (not D800..DFFF)  one unit, low byte first
//   U+10000..U+10FFFF                 high surrogate D800 + (v >> 10), then
//                                     low surrogate DC00 + (v & 0x3FF), v = cp - 0x10000
// No byte-order mark and no terminator are written or expected.

#include "geo_string.h"

namespace {

void putUnit(std::string& out, unsigned unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

unsigned getUnit(const unsigned char* p, std::size_t index) {
  return p[2 * index] | (static_cast<unsigned>(p[2 * index + 1]) << 8);
}

}  // namespace

std::string Geo_ToUTF16LE(std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (wchar_t w : text) {
    const auto cp = static_cast<std::uint32_t>(w);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      const std::uint32_t v = cp - 0x10000;
      putUnit(out, 0xD800 + (v >> 10));
      putUnit(out, 0xDC00 + (v & 0x3FF));
    } else {
      const bool unencodable = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
      putUnit(out, unencodable ? 0xFFFD : cp);
    }
  }
  return out;
}

void Geo_AppendFromUTF16LE(std::wstring& out, const void* bytes, std::size_t byteCount) {
  if (bytes == nullptr) {
    return;
  }
  const auto* p = static_cast<const unsigned char*>(bytes);
  const std::size_t units = byteCount / 2;
  out.reserve(out.size() + units);
  for (std::size_t i = 0; i < units; ++i) {
    const unsigned unit = getUnit(p, i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const unsigned low = getUnit(p, i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    const bool lone = unit >= 0xD800 && unit <= 0xDFFF;
    out.push_back(static_cast<wchar_t>(lone ? 0xFFFD : unit));
  }
}

Geo_string Geo_FromUTF16LE(const void* bytes, std::size_t byteCount) {
  Geo_string out;
  Geo_AppendFromUTF16LE(out, bytes, byteCount);
  return out;
}

#include "ansi_field.h"

#include "xml_file.h"

bool ToAnsiField(const Geo_string& text, std::size_t fieldSize, std::string& bytes) {
  if (!XmlToCodePage(text, bytes)) {
    bytes.clear();
    return false;
  }
  // A GBK lead byte (0x81 to 0xFE) begins a character of two bytes.
  std::size_t kept = 0;
  while (kept < bytes.size()) {
    const std::size_t width = static_cast<unsigned char>(bytes[kept]) >= 0x81 ? 2 : 1;
    if (kept + width >= fieldSize) break;
    kept += width;
  }
  bytes.resize(kept);
  return true;
}

#include "receiver/ansi_field.h"

#include "geo_gbk_field.h"
#include "settings/xml_file.h"

bool ToAnsiField(const Geo_string& text, std::size_t fieldSize, std::string& bytes) {
  if (!XmlToCodePage(text, bytes)) {
    bytes.clear();
    return false;
  }
  // The terminating zero takes the field's last byte.
  bytes.resize(Geo_GbkWholeCharacters(bytes, fieldSize > 0 ? fieldSize - 1 : 0));
  return true;
}

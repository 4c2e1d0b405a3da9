#include "meters/meter_text.h"

#include <cstring>
#include <vector>

#include "geo_gbk_field.h"
#include "geo_utf8.h"

Geo_string MeterFieldText(const char* field, std::size_t width) {
  Geo_string text;
  if (Geo_ReadGbkField(field, width, text)) return text;
  // A GBK character takes at most three bytes in UTF-8.
  std::vector<char> utf8(3 * width + 1);
  const int size =
      Geo_AnsiToUTF8Buf(utf8.data(), int(utf8.size()), field, int(strnlen(field, width)));
  return Geo_FromUTF8(std::string_view(utf8.data(), std::size_t(size)));
}

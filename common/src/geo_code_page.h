#pragma once
// Lenient conversions between the system code page (GBK) and wide text,
// shared by Geo_string and the own UTF-8 converters. Bytes or characters
// that cannot be converted become '?', as the handheld's code-page calls
// put their default character; the result is empty only when iconv itself
// is unavailable.

#include <string>
#include <string_view>

namespace geo_detail {

bool gbkToWide(std::string_view gbk, std::wstring& wide);
bool wideToGbk(std::wstring_view wide, std::string& gbk);

}  // namespace geo_detail

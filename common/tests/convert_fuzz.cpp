// Feeds arbitrary bytes to the converters: no read past the input, no
// write past the output, a terminator always, no cut character.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geo_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte picks the output size; the rest is the input, copied so
  // that ASan sees its exact end.
  const int outSize = data[0];
  std::vector<char> in(data + 1, data + size);
  const int inLen = static_cast<int>(in.size());
  std::vector<char> out(static_cast<std::size_t>(outSize));
  if (inLen > 0) {
    const int a = Geo_AnsiToUTF8Buf(out.data(), outSize, in.data(), inLen);
    if (outSize > 0 && (a >= outSize || out[static_cast<std::size_t>(a)] != '\0')) abort();
    const int u = Geo_UTF8ToAnsiBuf(out.data(), outSize, in.data(), inLen);
    if (outSize > 0 && (u >= outSize || out[static_cast<std::size_t>(u)] != '\0')) abort();
  }
  const std::string text(in.begin(), in.end());
  Geo_GB2312ToUTF8(text);
  Geo_UTF8ToGB2312(text);
  const Geo_string wide(text);
  if (Geo_FromUTF16LE(Geo_ToUTF16LE(wide).data(), Geo_ToUTF16LE(wide).size()) != wide) abort();
  Geo_FromUTF16LE(in.data(), in.size());
  return 0;
}

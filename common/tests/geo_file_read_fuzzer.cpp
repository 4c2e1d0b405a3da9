// Geo_File::readAll on any bytes a text import may hold: the result is
// never longer than the file allows, and nothing reads out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "geo_file.h"
#include "geo_path.h"
#include "temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The one scratch folder of this run, removed when the run ends.
  static const ombrix_test::TempFolder scratch;
  static const std::string path = scratch.join("input");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  Geo_File file(Geo_PathFromNative(path), L"rb");
  Geo_string text;
  const bool read = file.readAll(text);
  // One character per byte at most (per two bytes after FF FE).
  if (read != (size != 0) || text.size() > size) {
    std::abort();
  }
  return 0;
}

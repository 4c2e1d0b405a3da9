// Geo_File::readAll on any bytes a text import may hold: the result is
// never longer than the file allows, and nothing reads out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "geo_file.h"
#include "geo_path.h"

namespace {

// The one scratch file of this run, removed when the run ends.
struct Scratch {
  std::string path = "/tmp/geo_file_read_fuzzer_" + std::to_string(getpid());
  ~Scratch() { unlink(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  const std::string& path = scratch.path;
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

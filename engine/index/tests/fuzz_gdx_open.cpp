// Opens a storage manager whose index file holds the fuzzer's bytes, then
// loads every entry: a corrupt index must give the index exception, never a
// read or write outside a buffer.

#include "geo_error.h"
#include "index/geo_block_manager.h"
#include "temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One scratch folder per run, removed when the run ends.
  static const ombrix_test::TempFolder scratch;
  const std::string base = scratch.join("layer");
  writeFile(base + ".gdx", data, size);
  // A small data file: loads of entries that reach past it must fail cleanly.
  std::vector<uint8_t> pages(4096, 0x5A);
  writeFile(base + ".gdt", pages.data(), pages.size());
  try {
    std::unique_ptr<ITC_StorageManager> sm(Geo_OpenBlockManager(base.c_str()));
    // Small ids: the ones a short crafted index can name.
    for (uint32_t id = 0; id < 16; ++id) {
      try {
        uint32_t length = 0;
        uint8_t* bytes = nullptr;
        sm->loadByteArray(id, length, bytes);
        if (length > ITC_StorageManager::LoadBufferSize) delete[] bytes;
      } catch (const Geo_Exception&) {
      }
    }
    uint32_t id = ITC_StorageManager::NewEntry;
    const uint8_t entry[5] = {1, 2, 3, 4, 5};
    sm->storeByteArray(id, sizeof entry, entry);
    sm->deleteByteArray(id);
  } catch (const Geo_Exception&) {
  }
  return 0;
}

// Arbitrary bytes as a received multi-file block, unpacked into the
// "inside" folder of a sandbox: nothing may crash, read out of bounds or
// land beside "inside". Each input is checked at once, and the ctest check
// after the run lists the sandbox again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "geo_path.h"
#include "stores/file_block.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSandbox = FILE_BLOCK_SANDBOX;
const fs::path kInside = kSandbox / "inside";

bool Prepared() {
  fs::remove_all(kSandbox);
  fs::create_directories(kInside);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = Prepared();
  (void)prepared;
  SaveBufferToFile(data, size, Geo_PathFromNative(kInside.string()) + L"/");
  for (const fs::directory_entry& entry : fs::directory_iterator(kSandbox)) {
    if (entry.path() != kInside) {
      std::cerr << "written outside the folder: " << entry.path() << "\n";
      std::abort();
    }
  }
  // What one input wrote is not kept for the next.
  for (const fs::directory_entry& entry : fs::directory_iterator(kInside))
    fs::remove_all(entry.path());
  return 0;
}

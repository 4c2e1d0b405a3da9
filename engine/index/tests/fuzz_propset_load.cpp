// Loads a property set from the fuzzer's bytes: a short or crafted form must
// give the index exception, never a read outside the bytes. What loads must
// store and load again to the same form.

#include "geo_error.h"
#include "index/geo_propset.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Geo_PropSet set;
  try {
    set.loadFromBytes(data, uint32_t(size));
  } catch (const Geo_Exception&) {
    return 0;
  }
  uint8_t* form = nullptr;
  uint32_t length = 0;
  set.storeToBytes(&form, length);
  std::unique_ptr<uint8_t[]> owned(form);
  Geo_PropSet again;
  again.loadFromBytes(form, length);
  uint8_t* second = nullptr;
  uint32_t secondLength = 0;
  again.storeToBytes(&second, secondLength);
  std::unique_ptr<uint8_t[]> ownedSecond(second);
  if (secondLength != length || std::memcmp(form, second, length) != 0) std::abort();
  return 0;
}

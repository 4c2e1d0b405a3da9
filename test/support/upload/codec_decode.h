#pragma once
// Frames read back by the built codec library, loaded as the program loads
// it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "comm_codec.h"
#include "comm_idata.h"

namespace backup_test {

// Keeps a copy of the record decoded.
template <class Rec>
class Decoded : public obsver {
 public:
  bool update(uint32_t, int32_t, void* record, uint16_t, uint16_t) override {
    records.push_back(*static_cast<Rec*>(record));
    return true;
  }
  std::vector<Rec> records;
};

// The record the built codec library decodes from the whole `frame`;
// none when it decodes anything else.
template <class Rec>
std::optional<Rec> DecodeWithCodec(std::uint16_t type, std::vector<std::uint8_t> frame) {
  void* library = dlopen(OMBRIX_BIN_DIR "/libmsgcodec_ce.so", RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(library, nullptr) << dlerror();
  if (!library) return std::nullopt;
  const auto create = reinterpret_cast<Comm_CreateDataObjFn>(dlsym(library, "createDataObj"));
  const auto destroy = reinterpret_cast<Comm_DestroyDataObjFn>(dlsym(library, "destroyDataObj"));
  Comm_IData* object = create(type);
  Decoded<Rec> decoded;
  object->AttachObserver(&decoded);
  std::int32_t pos = 0;
  const int parsed =
      object->ParseFrames(0, frame.data(), static_cast<std::int32_t>(frame.size()), &pos);
  destroy(object);
  dlclose(library);
  if (parsed != 1 || pos != static_cast<std::int32_t>(frame.size()) || decoded.records.size() != 1)
    return std::nullopt;
  return decoded.records[0];
}

}  // namespace backup_test

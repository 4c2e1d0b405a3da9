#pragma once
// The common base of the engine's streams: the four slots that every
// stream derives from its position, size and raw transfers, and the moves
// every stream makes over the bytes it holds in one piece of memory.

#include <algorithm>
#include <cstring>

#include "core/gis_object.h"
#include "itf_streamx.h"

namespace korvath_map {

template <class Derived>
class Gis_Stream : public Gis_Object<Derived, ITF_StreamX> {
 public:
  int IsEOF() override { return this->GetPosition() == this->GetSize(); }
  int IsBOF() override { return this->GetPosition() == 0; }
  uint32_t Read(void* buffer, uint32_t count) override { return this->ReadRaw(buffer, count); }
  uint32_t Write(const void* buffer, uint32_t count) override {
    return this->WriteRaw(buffer, count);
  }

 protected:
  Gis_Stream() = default;
  ~Gis_Stream() = default;

  // Seek within `size` bytes: moves `position` and returns it, or returns
  // 0 and leaves it where it was when the target lies outside.
  static uint32_t SeekWithin(uint32_t size, uint32_t& position, uint32_t offset, int origin) {
    uint32_t target;
    switch (origin) {
      case kSeekBegin:
        target = offset;
        break;
      case kSeekCurrent:
        target = position + offset;
        break;  // 32-bit sum: large offsets go back
      case kSeekEnd:
        target = size - offset;
        break;
      default:
        return 0;
    }
    if (target > size) return 0;
    position = target;
    return target;
  }

  // ReadRaw from the `size` bytes at `data`, from `position` on.
  static uint32_t ReadWithin(const unsigned char* data, uint32_t size, uint32_t& position,
                             void* buffer, uint32_t count) {
    uint32_t n = std::min(count, size - position);
    if (n != 0) std::memcpy(buffer, data + position, n);
    position += n;
    return n;
  }

  // CopyTo from the `size` bytes at `data`, from `position` on: moves past
  // what the destination accepted.
  static uint32_t CopyWithin(const unsigned char* data, uint32_t size, uint32_t& position,
                             ITF_StreamX* destination, uint32_t count) {
    uint32_t n = std::min(count, size - position);
    if (n == 0) return 0;
    uint32_t accepted = destination->WriteRaw(data + position, n);
    position += accepted;
    return accepted;
  }
};

}  // namespace korvath_map

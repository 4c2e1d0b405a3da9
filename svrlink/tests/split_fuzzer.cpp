// Random bytes from the peer, cut into random reads, through the frame
// splitter and the real codec: no crash, no read outside the buffer, and
// the buffer never keeps more than what arrived.

#include <cstddef>
#include <cstdint>

#include "map_comm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CMapComm* link = [] {
    auto* l = new CMapComm();
    CMapCommLimits limits;
    limits.maxFrameLength = 1 << 16;  // a larger head drops the (absent) connection
    l->setLimits(limits);
    return l;
  }();
  Geo_Buffer<2048> recv, tmp;
  size_t at = 0;
  size_t arrived = 0;
  while (at < size) {
    const size_t piece = 1 + data[at] % 64;  // the first byte of each read sets its size
    ++at;
    const size_t n = piece < size - at ? piece : size - at;
    if (n == 0) break;
    recv.append(data + at, int32_t(n));
    arrived += n;
    at += n;
    link->processData(recv, tmp);
    if (size_t(recv.used) > arrived) __builtin_trap();
  }
  return 0;
}

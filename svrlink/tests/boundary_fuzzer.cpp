// A good frame behind any bytes, through the frame splitter and the real
// codec, cut into reads: whenever the splitter's walk over the bytes ahead
// ends exactly where the good frame starts, the good frame is reported,
// once and last. Whether the walk gets there is learnt from the bytes ahead
// alone, cut into the same reads: their last split holds nothing back and
// discards nothing.
//
// Input: bytes 0 and 1 seed the choice of the good frame and of the reads;
// the rest becomes the bytes ahead, a run of parts each led by a control
// byte c:
//   c & 0x80   the next (c & 0x1F) + 1 input bytes as they are
//   otherwise  a frame with a readable head: type and size from kShapes
//              (size 0: 15 to 1414 bytes from the next two input bytes),
//              the rest of the header and the body from the input; the
//              checksum from the input unless c & 0x20, the closing byte
//              unless c & 0x40.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "map_comm.h"
#include "test_frames.h"

namespace {

struct Shape {
  uint16_t type;
  uint32_t size;  // the frame's bytes; 0: from the input
};

// Every kind of message: fixed-size, attached data and lists, the ids 40
// and 147 that their classes refuse, and ids no parser serves.
constexpr Shape kShapes[] = {
    {18, 15}, {115, 15},  {2, 27}, {120, 27}, {18, 0},  {2, 0},      {21, 287}, {150, 283},
    {6, 0},   {102, 0},   {13, 0}, {30, 0},   {129, 0}, {36, 0},     {183, 15}, {40, 15},
    {40, 0},  {147, 111}, {0, 0},  {50, 15},  {200, 0}, {0xFFFF, 0},
};

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data(data), size(size) {}
  bool more() const { return at < size; }
  uint8_t next() { return at < size ? data[at++] : 0; }

 private:
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

std::vector<uint8_t> bytesAhead(Input in) {
  std::vector<uint8_t> out;
  while (in.more()) {
    const uint8_t c = in.next();
    if (c & 0x80) {
      for (int n = (c & 0x1F) + 1; n > 0 && in.more(); --n) out.push_back(in.next());
      continue;
    }
    const Shape& s = kShapes[(c & 0x1F) % std::size(kShapes)];
    uint32_t size = s.size;
    if (size == 0) size = 15 + ((in.next() << 8) | in.next()) % 1400;
    const uint16_t seq = in.next(), idFrom = in.next(), idTo = in.next();
    std::vector<uint8_t> body(size - 15);
    for (uint8_t& b : body) b = in.next();
    std::vector<uint8_t> f = makeFrame(s.type, body, seq, idFrom, idTo);
    if (!(c & 0x20)) f[size - 2] = in.next();
    if (!(c & 0x40)) f[size - 1] = in.next();
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

struct SplitEnd {
  bool result;   // processData's result for the last read
  int32_t held;  // bytes the link holds afterwards
};

SplitEnd split(CMapComm& link, const std::vector<uint8_t>& bytes,
               const std::vector<size_t>& reads) {
  Geo_Buffer<2048> recv, tmp;
  SplitEnd end{true, 0};
  size_t at = 0;
  for (size_t n : reads) {
    if (at == bytes.size()) break;
    n = std::min(n, bytes.size() - at);
    recv.append(bytes.data() + at, int32_t(n));
    at += n;
    end = {link.processData(recv, tmp), recv.used};
  }
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CMapComm* link = [] {
    auto* l = new CMapComm();
    CMapCommLimits limits;
    limits.maxFrameLength = 1 << 16;
    l->setLimits(limits);
    return l;
  }();
  if (size < 2) return 0;
  std::mt19937 rng(uint32_t(data[0]) << 8 | data[1]);
  const MixedFrame good = makeMixedFrame(rng);
  const std::vector<uint8_t> ahead = bytesAhead(Input(data + 2, size - 2));
  std::vector<uint8_t> stream = ahead;
  stream.insert(stream.end(), good.bytes.begin(), good.bytes.end());
  // One read, or reads of 1 to 64 or 1 to 700 bytes.
  const size_t most = rng() % 3 == 0 ? stream.size() : rng() % 2 ? 64 : 700;
  std::vector<size_t> reads;
  for (size_t covered = 0; covered < stream.size();) {
    reads.push_back(1 + rng() % most);
    covered += reads.back();
  }

  RecordingObserver observer;
  link->regObsver(&observer);
  const SplitEnd aheadAlone = split(*link, ahead, reads);
  const size_t toldAhead = observer.notices().size();
  const SplitEnd all = split(*link, stream, reads);
  link->unregObsver(&observer);

  if (!aheadAlone.result || aheadAlone.held != 0) return 0;  // the walk stops short of it
  const auto notices = observer.notices();
  if (notices.size() != 2 * toldAhead + 1 || notices.back().digest != good.digest || all.held != 0)
    __builtin_trap();
  return 0;
}

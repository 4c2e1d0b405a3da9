// libFuzzer target over ParseFrames (and the quiet parse where a class has
// one) of every parser class. The class is the one MSGCODEC_FUZZ_CLASS
// names; when it is not set, input byte 0 picks it and is dropped. The next
// byte holds flags that make frames plausible so the run gets past the
// checks:
//   bit 0  delimiters "{" "}"
//   bit 1  a length and one of the class's ids in each header; for a message
//          with attached data, length fields that add up to the length; for
//          a list, plausible element frames inside it
//   bit 2  a correct checksum
//   bit 3  alternate ParseFrames with the quiet parse
//   bits 4-7 which of the class's ids bit 1 writes, and which block gets
//          the attached bytes
// A fixed-size class gets these at each frame-sized window; another class
// sees the whole buffer as one frame. The rest is the caller's buffer,
// copied to a heap block of exactly its size so that any read past it trips
// AddressSanitizer.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "comm_frame_head.h"
#include "parser_table.h"

namespace {

class CheckingObserver : public obsver {
 public:
  bool update(uint32_t, int32_t, void* record, uint16_t, uint16_t) override {
    if (record == nullptr) abort();
    ++calls;
    return true;
  }
  int calls = 0;
};

void PutBE(std::span<uint8_t> f, size_t off, uint32_t v, size_t width) {
  for (size_t i = width; i-- > 0; v >>= 8) f[off + i] = static_cast<uint8_t>(v);
}

void Seal(std::span<uint8_t> f, uint8_t flags) {
  if (flags & 1) f.front() = 0x7B, f.back() = 0x7D;
  if (flags & 4) {
    uint8_t x = 0;
    for (size_t i = 1; i + 2 < f.size(); ++i) x ^= f[i];
    f[f.size() - 2] = x;
  }
}

void MakePlausible(std::span<uint8_t> buf, const FrameShape& s, uint8_t flags);

// One frame of a message with attached data or a list, over all of f.
void MakeVariablePlausible(std::span<uint8_t> f, const FrameShape& s, uint8_t flags) {
  if (f.size() < s.h + 3) return;
  const uint32_t length = static_cast<uint32_t>(f.size() - 3);
  if (flags & 2) {
    PutBE(f, 1, length, 4);
    PutBE(f, 5, s.ids[(flags >> 4) % s.ids.size()], 2);
    for (size_t i = 0; i < s.blocks.size(); ++i)
      PutBE(f, 13 + s.blocks[i].lengthOffset,
            i == (flags >> 4) % s.blocks.size() ? length - s.h : 0, 4);
    if (s.element != nullptr) {
      const FrameShape& e = *s.element;
      size_t at = 1 + s.h;
      const size_t end = f.size() - 2;
      while (end - at >= e.h + 3) {
        size_t n = e.h + 3;
        if (!e.fixed) n = std::min(end - at, n + f[at + 1] % 48);
        MakePlausible(f.subspan(at, n), e, flags);
        at += n;
      }
    }
  }
  Seal(f, flags);
}

void MakePlausible(std::span<uint8_t> buf, const FrameShape& s, uint8_t flags) {
  if (!s.fixed) return MakeVariablePlausible(buf, s, flags);
  const size_t n = s.h + 3;
  for (size_t at = 0; at + n <= buf.size(); at += n) {
    std::span<uint8_t> f = buf.subspan(at, n);
    if (flags & 2) PutBE(f, 1, s.h, 4), PutBE(f, 5, s.ids[(flags >> 4) % s.ids.size()], 2);
    Seal(f, flags);
  }
}

// True when [from, to) of the bytes as they were before a fixed-size call is
// a run of whole frames: each its own length + 3 bytes when its head is
// readable, else the message's fixed length + 3.
bool WholeFixedFrames(const std::vector<uint8_t>& was, int32_t from, int32_t to, uint32_t h) {
  int64_t at = from;
  while (at < to) {
    Comm_MsgHead head;
    const auto avail = static_cast<uint32_t>(was.size() - static_cast<size_t>(at));
    at += int64_t{CheckFrameHead(head, was.data() + at, avail) ? head.length : h} +
          kCommFrameOverhead;
  }
  return at == to;
}

const ParserEntry* ChosenClass() {
  const char* name = std::getenv("MSGCODEC_FUZZ_CLASS");
  if (name == nullptr) return nullptr;
  const ParserEntry* e = FindParser(name);
  if (e == nullptr) abort();  // the test names a class that does not exist
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ParserEntry* const chosen = ChosenClass();
  const ParserEntry* e = chosen;
  if (e == nullptr) {
    if (size == 0) return 0;
    e = &AllParsers()[data[0] % AllParsers().size()];
    ++data, --size;
  }
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  std::vector<uint8_t> buf(data + 1, data + size);
  MakePlausible(buf, *e->shape, flags);

  auto parser = e->make();
  CheckingObserver observer;
  parser->AttachObserver(&observer);
  const int32_t len = static_cast<int32_t>(buf.size());
  int32_t pos = 0;
  int decoded = 0;
  for (bool quiet = false;; quiet = (flags & 8) && e->quiet && !quiet) {
    const int32_t before = pos;
    const std::vector<uint8_t> was = buf;
    const int r = quiet ? e->quiet(*parser, buf.data(), len, &pos)
                        : parser->ParseFrames(0, buf.data(), len, &pos);
    // The position moves forward, by whole frames for a fixed size, and
    // stays inside the data; a call that consumes nothing changes nothing.
    if (pos < before || pos > len) abort();
    if (e->shape->fixed && !WholeFixedFrames(was, before, pos, e->shape->h)) abort();
    if (pos == before && (r != 0 || buf != was)) abort();
    RecordView record;
    if (e->first(*parser, &record) != (r == 1)) abort();
    decoded += r;
    if (r == 0 && pos == before) break;
  }
  if (observer.calls > decoded) abort();
  return 0;
}

// libFuzzer target over ParseFrames (and the quiet parse where a class has
// one) of every fixed-size parser. Input: byte 0 picks the class, byte 1
// holds flags that make frames plausible so the run gets past the checksum:
//   bit 0  delimiters "{" "}" at each frame-sized window
//   bit 1  the class's length and one of its ids in each window's header
//   bit 2  a correct checksum in each window
//   bit 3  alternate ParseFrames with the quiet parse
//   bits 4-7 which of the class's ids bit 1 writes
// The rest is the caller's buffer, copied to a heap block of exactly its
// size so that any read past it trips AddressSanitizer.

#include <cstdlib>

#include "fixed_parser_table.h"
#include "frame_test_helpers.h"
#include "obsver.h"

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

void MakePlausible(std::vector<uint8_t>& buf, const Comm_MessageLayout& layout, uint8_t flags) {
  const size_t n = layout.length + 3;
  const uint16_t type = layout.ids[(flags >> 4) % layout.ids.size()];
  for (size_t at = 0; at + n <= buf.size(); at += n) {
    std::vector<uint8_t> frame(buf.begin() + at, buf.begin() + at + n);
    if (flags & 1) frame.front() = 0x7B, frame.back() = 0x7D;
    if (flags & 2) SetLength(frame, layout.length), SetType(frame, type);
    if (flags & 4) Reseal(frame);
    std::copy(frame.begin(), frame.end(), buf.begin() + at);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::vector<FixedParserEntry>& all = AllFixedParsers();
  const FixedParserEntry& e = all[data[0] % all.size()];
  const uint8_t flags = data[1];
  std::vector<uint8_t> buf(data + 2, data + size);
  MakePlausible(buf, *e.layout, flags);

  auto parser = e.make();
  CheckingObserver observer;
  parser->AttachObserver(&observer);
  const int32_t len = static_cast<int32_t>(buf.size());
  const int32_t n = static_cast<int32_t>(e.layout->length + 3);
  int32_t pos = 0;
  int decoded = 0;
  for (bool quiet = false;; quiet = (flags & 8) && e.quiet && !quiet) {
    const int32_t before = pos;
    const int r = quiet ? e.quiet(*parser, buf.data(), len, &pos)
                        : parser->ParseFrames(0, buf.data(), len, &pos);
    // The position moves forward by whole frames and stays inside the data.
    if (pos < before || pos > len || (pos - before) % n != 0) abort();
    std::vector<uint8_t> record;
    if (e.firstRecord(*parser, record) != r) abort();
    decoded += r;
    if (r == 0 && pos == before) break;
  }
  if (observer.calls > decoded) abort();
  return 0;
}

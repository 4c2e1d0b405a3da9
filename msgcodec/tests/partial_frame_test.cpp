// A frame that is still arriving: for every golden frame of every class and
// every cut point, a parse call decodes nothing, leaves the read position
// and every byte as they were, and decodes the frame once the rest is there.

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include "golden_frames.h"

namespace {

// Bytes already consumed by earlier frames, in front of the one arriving.
const std::vector<uint8_t> kConsumed = {0x7B, 0x00, 0x7D, 0x11, 0x22};

// The caller's data in pages that refuse writes: a call that changes a byte
// of a frame still arriving stops the test at once. Lets the largest frames
// be cut at every byte without comparing every byte every time.
class ReadOnlyBytes {
 public:
  explicit ReadOnlyBytes(const std::vector<uint8_t>& bytes) : size(bytes.size()) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
    std::memcpy(p, bytes.data(), size);
    if (mprotect(p, size, PROT_READ) != 0) throw std::runtime_error("mprotect failed");
    area = static_cast<unsigned char*>(p);
  }
  ~ReadOnlyBytes() { munmap(area, size); }
  unsigned char* data() const { return area; }

 private:
  size_t size;
  unsigned char* area;
};

// Up to this size a frame is also cut into heap copies of exactly the bytes
// that have arrived, so that a read past them trips AddressSanitizer.
constexpr size_t kCopyEveryCut = 8192;

TEST(PartialFrame, EveryCutPointLeavesPositionAndBytesAsReceived) {
  for (const GoldenFrame& f : Golden()) {
    SCOPED_TRACE(f.className + " type " + std::to_string(f.type) + ", " +
                 std::to_string(f.bytes.size()) + " bytes");
    const ParserEntry& e = *FindParser(f.className);
    auto parser = e.make();
    std::vector<uint8_t> whole = kConsumed;
    whole.insert(whole.end(), f.bytes.begin(), f.bytes.end());
    const int32_t start = static_cast<int32_t>(kConsumed.size());
    const int32_t size = static_cast<int32_t>(whole.size());

    if (f.bytes.size() <= kCopyEveryCut) {
      for (int32_t cut = start; cut < size; ++cut) {
        std::vector<uint8_t> arrived(whole.begin(), whole.begin() + cut);
        int32_t pos = start;
        const int r = parser->ParseFrames(0, arrived.data(), cut, &pos);
        const bool kept = std::memcmp(arrived.data(), whole.data(), cut) == 0;
        arrived.insert(arrived.end(), whole.begin() + cut, whole.end());
        int32_t rest = pos;
        const int later = parser->ParseFrames(0, arrived.data(), size, &rest);
        if (r != 0 || pos != start || !kept || later != (f.decoded ? 1 : 0) || rest != size) {
          ADD_FAILURE() << "cut after " << cut - start << " bytes: result " << r << ", position "
                        << pos << (kept ? "" : ", bytes changed") << "; then result " << later
                        << ", position " << rest;
          break;
        }
      }
    }

    ReadOnlyBytes readOnly(whole);
    for (int32_t cut = start; cut < size; ++cut) {
      int32_t pos = start;
      const int r = parser->ParseFrames(0, readOnly.data(), cut, &pos);
      if (r != 0 || pos != start) {
        ADD_FAILURE() << "cut after " << cut - start << " bytes: result " << r << ", position "
                      << pos;
        break;
      }
    }
    EXPECT_EQ(0, std::memcmp(readOnly.data(), whole.data(), whole.size()));

    int32_t pos = start;
    EXPECT_EQ(parser->ParseFrames(0, whole.data(), size, &pos), f.decoded ? 1 : 0);
    EXPECT_EQ(pos, size);
    RecordView first;
    if (f.decoded && e.first(*parser, &first)) ExpectRecord(f, first);
  }
}

}  // namespace

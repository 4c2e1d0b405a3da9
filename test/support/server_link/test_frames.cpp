// Test frames of the server and digests of decoded records.

#include "test_frames.h"

#include <algorithm>
#include <sstream>

#include "comm_geometry_records.h"
#include "comm_msghead.h"
#include "comm_session_records.h"
#include "comm_task_data_records.h"

// Builds 0x7B, the 12-byte header, the body, a checksum byte and 0x7D. The length word counts
// header and body but not the three framing bytes: an empty body gives length 12 in a frame of 15
// bytes.
std::vector<uint8_t> makeFrame(uint16_t type, const std::vector<uint8_t>& body, uint16_t seq,
                               uint16_t idFrom, uint16_t idTo) {
  Body header;
  header.u32(uint32_t(12 + body.size())).u16(type).u16(seq).u16(idFrom).u16(idTo).raw(body);
  uint8_t x = 0;
  // The checksum is the XOR of header and body, taken before the framing bytes are added, so
  // neither marker enters it.
  for (uint8_t b : header.bytes) x ^= b;
  std::vector<uint8_t> frame(header.bytes.size() + 3);
  frame.front() = 0x7B;
  std::copy(header.bytes.begin(), header.bytes.end(), frame.begin() + 1);
  frame[frame.size() - 2] = x;
  frame.back() = 0x7D;
  return frame;
}

std::vector<uint8_t> badChecksum(std::vector<uint8_t> frame) {
  // Inverting the checksum byte guarantees a mismatch, while the length, markers and body stay
  // intact.
  frame[frame.size() - 2] ^= 0xFF;
  return frame;
}

namespace {

std::string text(const char* field, size_t width) {
  // A name may fill its field with no terminating zero, so the scan also stops at the width.
  size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(field, n);
}

std::string bytesText(const std::vector<uint8_t>& v) {
  std::ostringstream out;
  // The count comes first and each byte is written as a number: bytes 1 and 255 give "2:1.255.",
  // and an empty block gives "0:".
  out << v.size() << ":";
  for (uint8_t b : v) out << int(b) << ".";
  return out.str();
}

std::vector<uint8_t> randomBytes(std::mt19937& rng, size_t most) {
  // The size runs from 0 to most inclusive, so empty blocks occur too.
  std::vector<uint8_t> v(rng() % (most + 1));
  for (uint8_t& b : v) b = uint8_t(rng());
  return v;
}

std::string posDigest(const Comm_PosOrReport& p) {
  std::ostringstream out;
  out << p.terminalId << "," << p.longitude << "," << p.latitude << "," << p.speed << ","
      << p.course << "," << p.fixTime << "," << int(p.value1) << "," << text(p.text1, 32) << ","
      << text(p.text2, 32) << ";";
  return out.str();
}

}  // namespace

// Returns a random frame with the digest that recordDigest should give for its decoded record. The
// two texts are built separately, so a change to the field order or separators in one must be made
// in the other. All choices come from rng, so the same seed repeats the same frames.
MixedFrame makeMixedFrame(std::mt19937& rng) {
  std::ostringstream digest;
  const uint32_t a = rng(), b = rng(), c = rng();
  switch (rng() % 5) {
    case 0: {  // login answer, type 2 or 120
      const uint16_t type = rng() % 2 ? 2 : 120;
      digest << type << "|" << a << "," << b << "," << c;
      return {makeFrame(type, Body().u32(a).u32(b).u32(c).bytes), digest.str()};
    }
    case 1: {  // keep-alive, header only
      const uint16_t type = rng() % 2 ? 18 : 115;
      const uint16_t seq = uint16_t(a);
      // With no body the length word is 12, which is the first field recordDigest prints for these
      // types.
      digest << type << "|12," << type << "," << seq;
      return {makeFrame(type, {}, seq), digest.str()};
    }
    case 2: {  // a list of positions, type 129
      digest << 129 << "|";
      Body list;
      // From 0 to 3 positions; with none the body is empty and the digest is just "129|".
      const int count = int(rng() % 4);
      for (int i = 0; i < count; ++i) {
        Comm_PosOrReport p;
        p.terminalId = rng();
        p.longitude = rng();
        p.latitude = rng();
        p.speed = uint16_t(rng());
        p.course = uint16_t(rng());
        p.fixTime = rng();
        p.value1 = uint8_t(rng());
        const std::string t1 = std::string("pos").append(std::to_string(rng() % 1000));
        const std::string t2 = std::string("r").append(std::to_string(i));
        Body e;
        e.u32(p.terminalId)
            .u32(p.longitude)
            .u32(p.latitude)
            .u16(p.speed)
            .u16(p.course)
            .u32(p.fixTime)
            .u8(p.value1)
            .text(t1, 32)
            .text(t2, 32);
        // Each position goes in as a complete frame with its own header, checksum and markers, and
        // its index as sequence number; the outer frame's body is these frames end to end.
        list.raw(makeFrame(rng() % 2 ? 11 : 121, e.bytes, uint16_t(i)));
        // The local record gets the same texts as the frame so that posDigest can serve both
        // sides; the longest, such as "pos999", is far below the 32-byte field.
        std::snprintf(p.text1, sizeof p.text1, "%s", t1.c_str());
        std::snprintf(p.text2, sizeof p.text2, "%s", t2.c_str());
        digest << posDigest(p);
      }
      return {makeFrame(129, list.bytes), digest.str()};
    }
    case 3: {  // task data, type 6 or 102, one attached block
      const uint16_t type = rng() % 2 ? 6 : 102;
      const std::string name = "task-" + std::to_string(a % 10000);
      const std::vector<uint8_t> data = randomBytes(rng, 3000);
      digest << type << "|" << b << "," << name << "," << bytesText(data);
      Body body;
      // The size word must precede the data, as it tells where the block ends.
      body.u32(b).text(name, 128).u32(uint32_t(data.size())).raw(data);
      return {makeFrame(type, body.bytes), digest.str()};
    }
    default: {  // a gathered feature, type 13 or 122, three blocks
      const uint16_t type = rng() % 2 ? 13 : 122;
      const std::vector<uint8_t> g = randomBytes(rng, 400), at = randomBytes(rng, 200),
                                 pic = randomBytes(rng, 5000);
      // Keeps the low 16 bits of c, so c = 65537 gives 1; the digest prints both values.
      const uint16_t dis = uint16_t(c);
      digest << type << "|id" << a % 100 << ",layer,proj," << a << "," << b << "," << c << ","
             << dis << "," << bytesText(g) << bytesText(at) << bytesText(pic);
      Body body;
      // The three block sizes stand together between b and c, ahead of all the blocks, and the
      // blocks follow in the same order as their sizes. The digest leaves out the size words,
      // since bytesText already prints each count.
      body.text("id" + std::to_string(a % 100), 32)
          .text("layer", 128)
          .text("proj", 128)
          .u32(a)
          .u32(b)
          .u32(uint32_t(g.size()))
          .u32(uint32_t(at.size()))
          .u32(uint32_t(pic.size()))
          .u32(c)
          .u16(dis)
          .raw(g)
          .raw(at)
          .raw(pic);
      return {makeFrame(type, body.bytes), digest.str()};
    }
  }
}

// The type alone picks the cast, which is unchecked, so record must point to the struct belonging
// to that type and must not be null for a type handled here.
std::string recordDigest(int32_t type, const void* record) {
  std::ostringstream out;
  out << type << "|";
  switch (type) {
    case 2:
    case 120: {
      auto* r = static_cast<const Comm_LoginAck*>(record);
      out << r->terminalId << "," << r->result << "," << r->value1;
      break;
    }
    case 18:
    case 115: {
      auto* r = static_cast<const Comm_MsgHead*>(record);
      out << r->length << "," << r->type << "," << r->seq;
      break;
    }
    case 129: {
      // The items are joined in list order, so a reordered, lost or repeated position changes the
      // digest.
      for (const Comm_PosOrReport& p : static_cast<const Comm_PosOrReport_Group*>(record)->items)
        out << posDigest(p);
      break;
    }
    case 6:
    case 102: {
      auto* r = static_cast<const Comm_DownTask*>(record);
      out << r->value1 << "," << text(r->taskName, 128) << "," << bytesText(r->data);
      break;
    }
    case 13:
    case 122: {
      auto* r = static_cast<const Comm_GeoMetry*>(record);
      out << text(r->dataId, 32) << "," << text(r->layerName, 128) << ","
          << text(r->projectName, 128) << "," << r->geoId << "," << r->ledgerId << "," << r->gpsTime
          << "," << r->disType << "," << bytesText(r->geometry) << bytesText(r->attributes)
          << bytesText(r->pictures);
      break;
    }
    default:
      // An unhandled type gives an empty text, without even the type prefix, so it cannot equal a
      // digest from makeMixedFrame.
      return "";
  }
  return out.str();
}

bool RecordingObserver::update(uint32_t value, int32_t type, void* record, uint16_t idFrom,
                               uint16_t idTo) {
  // The digest is taken during the call, so the notice keeps text and never the record pointer,
  // which need not outlive the call. A null record leaves the digest empty.
  Notice n{value,  type, record != nullptr,
           idFrom, idTo, record != nullptr ? recordDigest(type, record) : std::string()};
  // Locked only for the append; the digest is already built, so a long record does not hold up
  // readers.
  std::lock_guard<std::mutex> guard(mutex);
  seen.push_back(n);
  return true;
}

std::vector<RecordingObserver::Notice> RecordingObserver::notices() {
  std::lock_guard<std::mutex> guard(mutex);
  // Returns a copy made under the lock, so a test can walk it while further notices arrive.
  return seen;
}

size_t RecordingObserver::lossCount() {
  std::lock_guard<std::mutex> guard(mutex);
  size_t n = 0;
  // A loss is known by its value of 0xFFFFFFFF alone; type and record are not looked at.
  for (const Notice& s : seen) n += s.value == 0xFFFFFFFFu ? 1 : 0;
  return n;
}

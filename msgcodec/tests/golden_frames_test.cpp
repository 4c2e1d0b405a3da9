// Decodes the frames of the independent golden generator (golden_frames.py,
// written from the protocol's message tables) with every parser class, and
// compares every record field, block and item, the observer's arguments and
// the bytes left in the caller's buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "comm_frame_writer.h"
#include "comm_geometry_records.h"
#include "fixed_parser_table.h"
#include "golden_frames.h"
#include "recording_observer.h"

namespace {

// Throws for an unknown name instead of returning null, so callers can use the result directly.
// The reference stays valid because the table is static.
const FixedParserEntry& FixedEntryFor(const std::string& className) {
  for (const FixedParserEntry& e : AllFixedParsers())
    if (className == e.className) return e;
  throw std::runtime_error("no parser class " + className);
}

// Spells each kind as the golden file does, since the tests compare the two as text. A new kind
// needs a case here, and one in ExpectedBits if its value is not written in decimal.
const char* KindName(Comm_FieldKind k) {
  switch (k) {
    case Comm_FieldKind::U8:
      return "U8";
    case Comm_FieldKind::U16:
      return "U16";
    case Comm_FieldKind::U32:
      return "U32";
    case Comm_FieldKind::I32:
      return "I32";
    case Comm_FieldKind::F32:
      return "F32";
    case Comm_FieldKind::TEXT:
      return "TEXT";
    case Comm_FieldKind::SKIP:
      return "SKIP";
  }
  return "?";
}

// Fixed-size classes are tested through FixedParserEntry, which has a field layout; the others are
// described by their FrameShape. The class must be one that FindParser knows.
bool IsFixed(const GoldenFrame& f) { return FindParser(f.className)->shape->fixed; }

// Compares the ids as sets, so both an accepted id without a decoded frame and a decoded frame
// with an id outside the shape fail.
TEST(GoldenFrames, EveryClassGetsAFrameForEachAcceptedTypeId) {
  std::map<std::string, std::set<int>> decodedIds;
  for (const GoldenFrame& f : Golden())
    if (f.decoded) decodedIds[f.className].insert(f.type);
  for (const ParserEntry& e : AllParsers()) {
    SCOPED_TRACE(e.className);
    std::set<int> ids(e.shape->ids.begin(), e.shape->ids.end());
    // operator[] adds an empty set for a class that has no decoded frame, so that class fails here
    // instead of being passed over.
    EXPECT_EQ(decodedIds[e.className], ids);
  }
  // After the loop the map has an entry for each class in the table, so a larger size means the
  // golden file names a class that the table lacks.
  EXPECT_EQ(decodedIds.size(), AllParsers().size());
}

TEST(GoldenFrames, FieldListsMatchTheMessageTables) {
  std::set<std::string> seen;
  for (const GoldenFrame& f : Golden()) {
    // One frame per class is enough, as the field list does not depend on the type id; insert
    // reports false for a class already seen.
    if (!IsFixed(f) || !seen.insert(f.className).second) continue;
    SCOPED_TRACE(f.className);
    const Comm_MessageLayout& layout = *FixedEntryFor(f.className).layout;
    ASSERT_EQ(f.fields.size(), layout.fields.size());
    // A record that is the header itself has its fields right behind the opening delimiter; other
    // records start after the 12 header bytes.
    size_t at = layout.recordIsHeader ? 1 : 13;
    for (size_t i = 0; i < f.fields.size(); ++i) {
      EXPECT_EQ(f.fields[i].name, layout.fields[i].name);
      EXPECT_EQ(f.fields[i].kind, KindName(layout.fields[i].kind));
      EXPECT_EQ(f.fields[i].width, layout.fields[i].width);
      // The offset is the sum of the widths before it, so a gap or overlap shows up: a 4-byte
      // field at 13 puts the next one at 17.
      EXPECT_EQ(f.fields[i].frameOffset, at);
      at += layout.fields[i].width;
    }
    // The length covers header and body; the two delimiters and the checksum add 3, so a
    // keep-alive of length 12 takes 15 bytes.
    EXPECT_EQ(f.bytes.size(), layout.length + 3u);
  }
}

TEST(GoldenFrames, DecodesEveryFieldAndLeavesHostOrderInTheBuffer) {
  for (const GoldenFrame& f : Golden()) {
    if (!IsFixed(f)) continue;
    SCOPED_TRACE(f.className + " type " + std::to_string(f.type));
    const FixedParserEntry& e = FixedEntryFor(f.className);
    auto parser = e.make();
    RecordingObserver observer(e.layout->recordSize);
    ASSERT_EQ(parser->AttachObserver(&observer), 1);

    // Parsing rewrites the buffer in place, so it works on a copy; the golden frames are shared
    // and serve below as the bytes that were sent.
    std::vector<uint8_t> buf = f.bytes;
    const int32_t size = static_cast<int32_t>(buf.size());
    int32_t pos = 0;
    const uint32_t socket = 0x5A5A0101;
    std::vector<uint8_t> record;

    // A refused frame is still consumed whole, but it yields no notice and no first record.
    if (!f.decoded) {
      EXPECT_EQ(parser->ParseFrames(socket, buf.data(), size, &pos), 0);
      EXPECT_EQ(pos, size);
      EXPECT_TRUE(observer.notices.empty());
      EXPECT_EQ(e.firstRecord(*parser, record), 0);
      continue;
    }

    ASSERT_EQ(parser->ParseFrames(socket, buf.data(), size, &pos), 1);
    EXPECT_EQ(pos, size);
    // ASSERT rather than EXPECT, because notices[0] is read next.
    ASSERT_EQ(observer.notices.size(), 1u);
    const Notice& n = observer.notices[0];
    EXPECT_EQ(n.value, socket);
    EXPECT_EQ(n.type, f.type);
    EXPECT_EQ(n.idFrom, f.head[3]);
    EXPECT_EQ(n.idTo, f.head[4]);
    ASSERT_EQ(e.firstRecord(*parser, record), 1);

    // Header in host order inside the buffer; delimiters and checksum as sent.
    const size_t headOffsets[5] = {1, 5, 7, 9, 11}, headWidths[5] = {4, 2, 2, 2, 2};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(HostNumber(&buf[headOffsets[i]], headWidths[i]), f.head[i]) << "header " << i;
    EXPECT_EQ(buf[0], f.bytes[0]);
    // The checksum still fits the rewritten buffer, because reversing the bytes of a number does
    // not change their XOR.
    EXPECT_EQ(buf[size - 2], f.bytes[size - 2]);
    EXPECT_EQ(buf[size - 1], f.bytes[size - 1]);

    for (size_t i = 0; i < f.fields.size(); ++i) {
      const GoldenField& g = f.fields[i];
      // Pairs golden and layout fields by index, which relies on the equal order that
      // FieldListsMatchTheMessageTables checks.
      const Comm_FieldSpec& layoutField = e.layout->fields[i];
      SCOPED_TRACE(g.name);
      // Neither kind has a byte order, so the buffer must keep the wire bytes. TEXT is also
      // compared in both copies of the record, while a SKIP span is checked in the buffer alone.
      if (g.kind == "TEXT" || g.kind == "SKIP") {
        const std::vector<uint8_t> expected = FromHex(g.value);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buf.begin() + g.frameOffset))
            << "wire bytes changed";
        if (g.kind == "TEXT") {
          EXPECT_EQ(0, std::memcmp(&record[layoutField.recordOffset], expected.data(), g.width));
          EXPECT_EQ(0, std::memcmp(&n.record[layoutField.recordOffset], expected.data(), g.width));
        }
        continue;
      }
      // One expected value for three places: the number converted in the buffer, the record from
      // GetFirstRecord and the copy the observer took.
      const uint32_t bits = ExpectedBits(g);
      EXPECT_EQ(HostNumber(&buf[g.frameOffset], g.width), bits) << "buffer";
      EXPECT_EQ(HostNumber(&record[layoutField.recordOffset], g.width), bits) << "GetFirstRecord";
      EXPECT_EQ(HostNumber(&n.record[layoutField.recordOffset], g.width), bits) << "observer";
    }
  }
}

// The frame writer, fed the decoded record, rebuilds the generator's bytes;
// skipped spans are written as zeros, so only their checksum differs.
TEST(GoldenFrames, WriterRebuildsEveryFrame) {
  for (const GoldenFrame& f : Golden()) {
    if (!f.decoded || !IsFixed(f)) continue;
    SCOPED_TRACE(f.className + " type " + std::to_string(f.type));
    const FixedParserEntry& e = FixedEntryFor(f.className);
    auto parser = e.make();
    std::vector<uint8_t> buf = f.bytes, record;
    int32_t pos = 0;
    ASSERT_EQ(parser->ParseFrames(0, buf.data(), static_cast<int32_t>(buf.size()), &pos), 1);
    ASSERT_EQ(e.firstRecord(*parser, record), 1);
    Comm_MsgHead head;
    // The length in f.head[0] is not copied into head, so the length bytes compared below do not
    // come from this header.
    head.type = static_cast<uint16_t>(f.head[1]);
    head.seq = static_cast<uint16_t>(f.head[2]);
    head.idFrom = static_cast<uint16_t>(f.head[3]);
    head.idTo = static_cast<uint16_t>(f.head[4]);
    std::vector<uint8_t> written = Comm_WriteFrame(*e.layout, head, record.data());

    std::vector<uint8_t> expected = f.bytes;
    for (const GoldenField& g : f.fields)
      if (g.kind == "SKIP") std::fill_n(expected.begin() + g.frameOffset, g.width, 0);
    uint8_t x = 0;
    // Runs from byte 1 to size - 3, leaving out the delimiters and the checksum: bytes 1 to 12 of
    // a 15-byte frame. Zeroing a skipped span of 0x12 0x34 changes the result by 0x26, so the sent
    // checksum cannot be reused.
    for (size_t i = 1; i + 2 < expected.size(); ++i) x ^= expected[i];
    expected[expected.size() - 2] = x;
    EXPECT_EQ(written, expected);
  }
}

// Writes the frame of each record it is told of, during the call.
class WritingObserver : public obsver {
 public:
  explicit WritingObserver(const ParserEntry& entry) : entry(entry) {}
  bool update(uint32_t, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override {
    Comm_MsgHead head;
    head.type = static_cast<uint16_t>(type);
    head.idFrom = idFrom;
    head.idTo = idTo;
    head.seq = seq;
    // entry.write must not be null; the test below passes over classes without a writer before it
    // makes this observer.
    frames.push_back(entry.write(head, record));
    return true;
  }
  const ParserEntry& entry;
  uint16_t seq = 0;  // the header's, which the notice leaves out
  std::vector<std::vector<uint8_t>> frames;
};

// The attached-data writer, fed each decoded record, rebuilds the
// generator's bytes: blocks with braces inside, empty ones and a large one.
TEST(GoldenFrames, AttachedWriterRebuildsEveryFrame) {
  int written = 0;
  for (const GoldenFrame& f : Golden()) {
    const ParserEntry& e = *FindParser(f.className);
    if (!f.decoded || e.write == nullptr) continue;
    SCOPED_TRACE(f.className + " type " + std::to_string(f.type));
    auto parser = e.make();
    WritingObserver observer(e);
    // Must be set before ParseFrames, since update builds the frame during that call.
    observer.seq = static_cast<uint16_t>(f.head[2]);
    parser->AttachObserver(&observer);
    std::vector<uint8_t> buf = f.bytes;
    int32_t pos = 0;
    ASSERT_EQ(parser->ParseFrames(0, buf.data(), static_cast<int32_t>(buf.size()), &pos), 1);
    ASSERT_EQ(observer.frames.size(), 1u);
    EXPECT_EQ(observer.frames[0], f.bytes);
    ++written;
  }
  // Fails the test if no class had a writer, when the loop would have compared nothing.
  EXPECT_GT(written, 0);
}

// A sender that streams the last block itself: the start is the frame up
// to that block, and its XOR continued over the block is the frame's.
TEST(GoldenFrames, AttachedStartLeavesTheStreamedBytesToTheSender) {
  Comm_GeoMetry record;
  std::memcpy(record.layerName, "layer", 5);
  // Delimiter values inside the blocks show that the writers treat them as plain data.
  record.geometry = {0x7B, 0x01, 0x7D};
  record.attributes = {'a', 0};
  const std::vector<uint8_t> pictures = {0x7D, 0x10, 0x20, 0x7B, 0x30};
  record.geometryLength = 3;
  record.attributeLength = 2;
  // The record announces five picture bytes while its pictures stay empty, as for a sender that
  // has yet to stream them.
  record.pictureLength = static_cast<uint32_t>(pictures.size());
  Comm_MsgHead head;
  head.type = 13;
  head.idFrom = 0x0102;
  head.idTo = kCommServerId;
  const Comm_FrameStart start =
      Comm_WriteAttachedStart(Comm_AttachedLayoutFor<Comm_GeoMetry>(), head, &record,
                              static_cast<uint32_t>(pictures.size()));
  // The same record with the pictures filled in gives the complete frame to compare the start
  // with.
  Comm_GeoMetry whole = record;
  whole.pictures = pictures;
  const std::vector<uint8_t> frame = Comm_WriteAttachedFrame(head, whole);
  // Behind the start come the five streamed bytes, then the checksum and the closing delimiter.
  ASSERT_EQ(start.bytes.size() + pictures.size() + 2, frame.size());
  EXPECT_TRUE(std::equal(start.bytes.begin(), start.bytes.end(), frame.begin()));
  // XOR can be continued from any point, so the sender needs only the start's value. These five
  // bytes XOR to 0x06, which makes the frame's checksum start.checksum ^ 0x06.
  uint8_t x = start.checksum;
  for (uint8_t b : pictures) x ^= b;
  EXPECT_EQ(x, frame[frame.size() - 2]);
  EXPECT_EQ(frame.back(), kCommFrameClose);
}

// The heads of messages with attached data and lists, and their blocks, in
// the order of the generator's tables.
TEST(GoldenFrames, HeadsAndBlocksMatchTheMessageTables) {
  std::set<std::string> seen;
  for (const GoldenFrame& f : Golden()) {
    if (IsFixed(f) || !seen.insert(f.className).second) continue;
    SCOPED_TRACE(f.className);
    const FrameShape& shape = *FindParser(f.className)->shape;
    ASSERT_EQ(f.fields.size(), shape.fields.size());
    size_t at = 13;
    for (size_t i = 0; i < f.fields.size(); ++i) {
      EXPECT_EQ(f.fields[i].name, shape.fields[i].name);
      EXPECT_EQ(f.fields[i].kind, KindName(shape.fields[i].kind));
      EXPECT_EQ(f.fields[i].width, shape.fields[i].width);
      EXPECT_EQ(f.fields[i].frameOffset, at);
      at += shape.fields[i].width;
    }
    // The fields must fill the head exactly: h counts from byte 1, so with h = 16 a single 4-byte
    // field runs from 13 to 16 and at ends on 17.
    EXPECT_EQ(at, shape.h + 1u);
    ASSERT_EQ(f.blocks.size(), shape.blocks.size());
    for (size_t i = 0; i < f.blocks.size(); ++i) {
      EXPECT_EQ(f.blocks[i].name, shape.blocks[i].name);
      // Blocks follow the head without gaps, each starting where the one before it ended; an empty
      // block shares its offset with the next.
      EXPECT_EQ(f.blocks[i].frameOffset, at);
      at += f.blocks[i].bytes.size();
    }
  }
}

// Every frame of every class: the record through GetFirstRecord and through
// the observer, the head in host order in the buffer and the attached data
// as received.
TEST(GoldenFrames, EveryClassDecodesItsFrames) {
  for (const GoldenFrame& f : Golden()) {
    SCOPED_TRACE(f.className + " type " + std::to_string(f.type) + ", " +
                 std::to_string(f.bytes.size()) + " bytes");
    const ParserEntry& e = *FindParser(f.className);
    auto parser = e.make();
    ViewingObserver observer(e);
    parser->AttachObserver(&observer);
    std::vector<uint8_t> buf = f.bytes;
    const int32_t size = static_cast<int32_t>(buf.size());
    int32_t pos = 0;
    RecordView first;
    EXPECT_EQ(parser->ParseFrames(0x5A5A0101, buf.data(), size, &pos), f.decoded ? 1 : 0);
    EXPECT_EQ(pos, size);
    // A refused frame must also leave GetFirstRecord with nothing to return.
    EXPECT_EQ(e.first(*parser, &first), f.decoded);
    if (!f.decoded) {
      EXPECT_TRUE(observer.notices.empty());
      continue;
    }
    // Guards views[0] as well, since the observer adds a notice and a view in each update.
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].value, 0x5A5A0101u);
    EXPECT_EQ(observer.notices[0].type, f.type);
    EXPECT_EQ(observer.notices[0].idFrom, f.head[3]);
    EXPECT_EQ(observer.notices[0].idTo, f.head[4]);
    ExpectRecord(f, first);
    // Runs even if the check above stopped early, because an ASSERT in a helper returns from that
    // helper only.
    ExpectRecord(f, observer.views[0]);

    if (e.shape->fixed) continue;  // the test above checks their buffer
    const size_t headOffsets[5] = {1, 5, 7, 9, 11}, headWidths[5] = {4, 2, 2, 2, 2};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(HostNumber(&buf[headOffsets[i]], headWidths[i]), f.head[i]) << "header " << i;
    for (const GoldenField& g : f.fields) {
      if (g.kind == "TEXT")
        EXPECT_EQ(0, std::memcmp(&buf[g.frameOffset], FromHex(g.value).data(), g.width));
      else
        EXPECT_EQ(HostNumber(&buf[g.frameOffset], g.width), ExpectedBits(g)) << g.name;
    }
    // The head ends at byte h, so attached data starts at 1 + h. The comparison runs to the end of
    // the buffer and so takes in the checksum and the closing delimiter; for a list it shows that
    // the element frames keep their wire order.
    const size_t attachedFrom = 1 + e.shape->h;
    EXPECT_TRUE(std::equal(buf.begin() + attachedFrom, buf.end(), f.bytes.begin() + attachedFrom))
        << "attached data changed";
  }
}

}  // namespace

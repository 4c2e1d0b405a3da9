// The walk over messages with attached data and record lists: checks that
// skip a frame, the checksum stop, frames still arriving, block lengths that
// would wrap around in 32 bits, and the lists' element rules.

#include <gtest/gtest.h>

#include "frame_test_helpers.h"
#include "golden_frames.h"

namespace {

// Runs one ParseFrames call over the whole buffer. The result is the number of frames decoded, and
// `pos` is both the start offset and the place the call stopped, so a second call with the same
// variable resumes there.
int Parse(Comm_DataImpl& p, std::vector<uint8_t>& buf, int32_t* pos) {
  return p.ParseFrames(3, buf.data(), static_cast<int32_t>(buf.size()), pos);
}

// Gives distinct, predictable data: Bytes(5, 1) is 1, 2, 3, 4, 5. The cast lets values past 255
// start again at 0.
std::vector<uint8_t> Bytes(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
  return v;
}

// A valid frame of the class: the generator's first one.
const GoldenFrame& GoodFrame(const std::string& className) {
  // Takes the first entry that has the name and is marked as decoded. The reference points into
  // what Golden() returns, so that container has to outlive the test using it.
  for (const GoldenFrame& f : Golden())
    if (f.className == className && f.decoded) return f;
  // Throwing makes a missing sample fail the test by name, where an empty frame would only cause
  // puzzling mismatches later.
  throw std::runtime_error("no golden frame of " + className);
}

// Complete frames whose head check fails, each followed by a valid frame of
// the same class: one call skips the first and decodes the second.
struct SkippedCase {
  // `name` only labels a failure; `className` selects both the parser and the valid frame that
  // follows, so it must be known to FindParser and to GoodFrame.
  const char* name;
  const char* className;
  std::vector<uint8_t> frame;
};

// In each VariableFrame call the pairs are an offset in the head and the 32-bit value put there.
// In the three-block case 326 + 0x80000000 + 0x80000000 + 8 wraps to 334, exactly 326 plus the 8
// data bytes, so only a wider sum notices it. In the Comm_DownTask_Parse case 148 + 4 is 152,
// while the 5 data bytes make 153.
std::vector<SkippedCase> SkippedCases() {
  std::vector<SkippedCase> cases = {
      // 427 + 0xFFFFFFFD + 11 wraps to 435 in 32 bits.
      {"block lengths that wrap around to length", "Comm_UpTask_Parse",
       VariableFrame(427, 7, Bytes(8, 1), {{407, 0xFFFFFFFD}, {411, 11}})},
      {"three block lengths that wrap around", "Comm_GeoMetry_Parse",
       VariableFrame(326, 13, Bytes(8, 1), {{296, 0x80000000}, {300, 0x80000000}, {304, 8}})},
      {"length one more than the blocks", "Comm_DownTask_Parse",
       VariableFrame(148, 6, Bytes(5, 1), {{132, 4}})},
      {"block length other than the attached data", "Comm_DataSendInfo_Parase",
       VariableFrame(276, 42, Bytes(5, 1), {{260, 6}})},
      {"block length other than the attached data", "Comm_MOnlineSta_Parse",
       VariableFrame(112, 130, Bytes(5, 1), {{96, 4}})},
      {"length field first, other than the data", "Comm_Lines_Info_Parse",
       VariableFrame(20, 168, Bytes(5, 1), {{0, 3}})},
      {"type of the other farm message", "Comm_Farm_Driver_Parse",
       VariableFrame(20, 184, Bytes(5, 1), {{4, 5}})},
      {"type of the other farm message", "Comm_Farm_Static_Parse",
       VariableFrame(80, 186, Bytes(5, 1), {{64, 5}})},
      {"list of an element's type", "Comm_Meter_Group_Parse", VariableFrame(16, 35, {})},
  };
  // A length shorter than the head: the frame ends inside it.
  std::vector<uint8_t> shortList = VariableFrame(16, 36, {});
  // Three bytes surround the counted part, so a length of 2 makes a complete frame of 5 bytes.
  // Resealing comes after both edits, which leaves the length as the only thing wrong.
  SetLength(shortList, 2);
  shortList.resize(5);
  Reseal(shortList);
  cases.push_back({"length shorter than the head", "Comm_Meter_Group_Parse", shortList});
  return cases;
}

TEST(VariableParse, FrameFailingTheHeadCheckIsSkipped) {
  for (const SkippedCase& c : SkippedCases()) {
    SCOPED_TRACE(std::string(c.className) + ": " + c.name);
    const ParserEntry& e = *FindParser(c.className);
    const GoldenFrame& good = GoodFrame(c.className);
    auto parser = e.make();
    RecordingObserver observer;
    parser->AttachObserver(&observer);
    // The valid frame sits directly behind the faulty one, so decoding it proves that the skip
    // moved on by exactly one frame.
    std::vector<uint8_t> buf = Concat(c.frame, good.bytes);
    int32_t pos = 0;
    ASSERT_EQ(Parse(*parser, buf, &pos), 1);
    EXPECT_EQ(pos, static_cast<int32_t>(buf.size()));
    // One notice for two frames: the skipped one must not reach the observer.
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].type, good.type);
    RecordView first;
    ASSERT_TRUE(e.first(*parser, &first));
    ExpectRecord(good, first);
    // Still arriving, the same frame is left alone.
    std::vector<uint8_t> part(c.frame.begin(), c.frame.end() - 1);
    // With its last byte missing the frame may still be completed, so the call returns 0 and keeps
    // `pos` at 0 for a retry. The copy shows that the parser leaves the caller's bytes unchanged
    // as well.
    const std::vector<uint8_t> before = part;
    pos = 0;
    EXPECT_EQ(Parse(*parser, part, &pos), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(part, before);
  }
}

// Damage that ends a call or lets it go on, per class kind.
TEST(VariableParse, BadChecksumStopsAndBadClosingDelimiterSkips) {
  for (const char* className : {"Comm_DownTask_Parse", "Comm_Legder_Parse",
                                "Comm_TQueryAck_Group_Parse", "Comm_Defect_Group_Parse"}) {
    SCOPED_TRACE(className);
    const ParserEntry& e = *FindParser(className);
    const GoldenFrame& good = GoodFrame(className);
    auto parser = e.make();
    const int32_t n = static_cast<int32_t>(good.bytes.size());

    std::vector<uint8_t> badSum = good.bytes;
    // The checksum is the byte before the closing delimiter; flipping one bit is enough to make it
    // wrong.
    badSum[n - 2] ^= 0x01;
    std::vector<uint8_t> buf = Concat(badSum, good.bytes);
    int32_t pos = 0;
    EXPECT_EQ(Parse(*parser, buf, &pos), 0);
    // The call ends here although a valid frame follows, but the position is already past the
    // damaged one. The next call therefore starts at `n` and decodes the second frame.
    EXPECT_EQ(pos, n);
    RecordView first;
    EXPECT_FALSE(e.first(*parser, &first));
    EXPECT_EQ(Parse(*parser, buf, &pos), 1);
    EXPECT_EQ(pos, 2 * n);

    std::vector<uint8_t> badClose = good.bytes;
    // A wrong closing delimiter, unlike a wrong checksum, does not end the call: the same call
    // goes on to the second frame and reaches 2 * n.
    badClose[n - 1] = 0x7C;
    buf = Concat(badClose, good.bytes);
    pos = 0;
    EXPECT_EQ(Parse(*parser, buf, &pos), 1);
    EXPECT_EQ(pos, 2 * n);

    std::vector<uint8_t> badOpen = good.bytes;
    // Without its opening delimiter the buffer holds no frame start, so nothing is decoded and the
    // position stays at 0.
    badOpen[0] = 0x7C;
    pos = 0;
    EXPECT_EQ(Parse(*parser, badOpen, &pos), 0);
    EXPECT_EQ(pos, 0);
  }
}

TEST(VariableParse, PositionOutsideTheDataDecodesNothing) {
  const ParserEntry& e = *FindParser("Comm_DownTask_Parse");
  auto parser = e.make();
  std::vector<uint8_t> buf = GoodFrame("Comm_DownTask_Parse").bytes;
  // Covers both sides of the valid range, including one past the end of the buffer. A rejected
  // position is handed back as it was, not clamped.
  for (int32_t start : {-1, -200, static_cast<int32_t>(buf.size()) + 1}) {
    int32_t pos = start;
    EXPECT_EQ(Parse(*parser, buf, &pos), 0);
    EXPECT_EQ(pos, start);
  }
  // A null buffer gives 0 even with a length of 10, and the position pointer may be null too.
  EXPECT_EQ(parser->ParseFrames(0, nullptr, 10, nullptr), 0);
}

TEST(VariableParse, EmptyBlocksAndEmptyListsDecode) {
  Comm_GeoMetry_Parse geometry;
  std::vector<uint8_t> buf = VariableFrame(326, 15, {});
  // 326 bytes of head plus the opening delimiter, the checksum and the closing delimiter make 329.
  ASSERT_EQ(buf.size(), 329u);
  int32_t pos = 0;
  ASSERT_EQ(Parse(geometry, buf, &pos), 1);
  Comm_GeoMetry g;
  ASSERT_EQ(geometry.GetFirstRecord(&g), 1);
  EXPECT_TRUE(g.geometry.empty() && g.attributes.empty() && g.pictures.empty());

  Comm_Defect_Group_Parse defects;
  RecordingObserver observer;
  defects.AttachObserver(&observer);
  // No list elements follow the head; the values 5 and 6 at offsets 0 and 4 must come back as
  // value1 and value2, so an empty list still delivers its own fields.
  buf = VariableFrame(20, 143, {}, {{0, 5}, {4, 6}});
  pos = 0;
  ASSERT_EQ(Parse(defects, buf, &pos), 1);
  EXPECT_EQ(observer.notices.size(), 1u);
  Comm_Defect_Group list;
  ASSERT_EQ(defects.GetFirstRecord(&list), 1);
  EXPECT_EQ(list.value1, 5u);
  EXPECT_EQ(list.value2, 6u);
  EXPECT_TRUE(list.items.empty());
}

TEST(VariableParse, LedgerNumberBehindItsLengthFieldStaysOutOfTheData) {
  Comm_Legder_Parse parser;
  // The 4 at offset 66 is the data length and the 7 at offset 70 is a plain number. Counted as a
  // second block length, it would give 86 + 4 + 7 = 97 instead of 90, and the frame would be
  // refused. With the three surrounding bytes the frame ends at 93.
  std::vector<uint8_t> buf = VariableFrame(86, 139, {1, 2, 3, 4}, {{66, 4}, {70, 7}});
  int32_t pos = 0;
  ASSERT_EQ(Parse(parser, buf, &pos), 1);
  EXPECT_EQ(pos, 93);
  Comm_Legder r;
  ASSERT_EQ(parser.GetFirstRecord(&r), 1);
  EXPECT_EQ(r.dataLength, 4u);
  EXPECT_EQ(r.value2, 7u);
  EXPECT_EQ(r.data, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(VariableParse, NewLineRecordHasValue3AllBitsSet) {
  Comm_Line line;
  EXPECT_EQ(line.value3, 0xFFFFFFFFu);
  EXPECT_EQ(line.value1, 0u);
  EXPECT_TRUE(line.data.empty());
}

// The element classes' quiet parse decodes without telling the observer.
TEST(VariableParse, QuietParseOfElementClassesTellsNobody) {
  for (const char* className : {"Comm_DataSendInfo_Parase", "Comm_GeoMetry_Parse",
                                "Comm_Defect_Parse", "Comm_Line_Parse"}) {
    SCOPED_TRACE(className);
    const ParserEntry& e = *FindParser(className);
    // Has to be an assertion that ends the test, because the pointer is called below.
    ASSERT_NE(e.quiet, nullptr);
    auto parser = e.make();
    RecordingObserver observer;
    parser->AttachObserver(&observer);
    const GoldenFrame& good = GoodFrame(className);
    std::vector<uint8_t> buf = good.bytes;
    int32_t pos = 0;
    EXPECT_EQ(e.quiet(*parser, buf.data(), static_cast<int32_t>(buf.size()), &pos), 1);
    EXPECT_TRUE(observer.notices.empty());
    RecordView first;
    ASSERT_TRUE(e.first(*parser, &first));
    ExpectRecord(good, first);
  }
  // These classes offer no quiet parse, so code using the table must check the pointer before
  // calling it.
  for (const char* className : {"Comm_DownTask_Parse", "Comm_Meter_Group_Parse"})
    EXPECT_EQ(FindParser(className)->quiet, nullptr) << className;
}

}  // namespace

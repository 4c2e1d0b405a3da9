// The fixed-size parse loop: consumption, checks, skipping, the checksum
// stop, partial frames, the quiet parse and the record accessor.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixed_parser_table.h"
#include "frame_test_helpers.h"
#include "recording_observer.h"

namespace {

const std::vector<uint8_t> kKeepAlive = {0x7B, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x12, 0x00,
                                         0x05, 0x01, 0x02, 0x03, 0xE8, 0xF3, 0x7D};

int Parse(Comm_DataImpl& p, std::vector<uint8_t>& buf, int32_t* pos, uint32_t value = 9) {
  return p.ParseFrames(value, buf.data(), static_cast<int32_t>(buf.size()), pos);
}

TEST(KeepAlive, WriterBuildsTheKnownFrame) {
  Comm_MsgHead head;
  head.type = 18;
  head.seq = 5;
  head.idFrom = 0x0102;
  head.idTo = kCommServerId;
  EXPECT_EQ(Comm_WriteFrame(head), kKeepAlive);
}

TEST(KeepAlive, DecodesToItsHeader) {
  Comm_Heart_Parse parser;
  RecordingObserver observer(sizeof(Comm_MsgHead));
  parser.AttachObserver(&observer);
  std::vector<uint8_t> buf = kKeepAlive;
  int32_t pos = 0;
  ASSERT_EQ(Parse(parser, buf, &pos, 77), 1);
  EXPECT_EQ(pos, 15);
  Comm_MsgHead head;
  ASSERT_EQ(parser.GetFirstRecord(&head), 1);
  EXPECT_EQ(head.length, 12u);
  EXPECT_EQ(head.type, 18);
  EXPECT_EQ(head.seq, 5);
  EXPECT_EQ(head.idFrom, 0x0102);
  EXPECT_EQ(head.idTo, 1000);
  ASSERT_EQ(observer.notices.size(), 1u);
  EXPECT_EQ(observer.notices[0].value, 77u);
  EXPECT_EQ(observer.notices[0].type, 18);
  EXPECT_EQ(observer.notices[0].idFrom, 0x0102);
  EXPECT_EQ(observer.notices[0].idTo, 1000);
}

TEST(KeepAlive, TwoBackToBackTakeOneCallEach) {
  Comm_Heart_Parse parser;
  RecordingObserver observer;
  parser.AttachObserver(&observer);
  std::vector<uint8_t> buf = Concat(kKeepAlive, kKeepAlive);
  int32_t pos = 0;
  EXPECT_EQ(Parse(parser, buf, &pos), 1);
  EXPECT_EQ(pos, 15);
  EXPECT_EQ(observer.notices.size(), 1u);
  EXPECT_EQ(Parse(parser, buf, &pos), 1);
  EXPECT_EQ(pos, 30);
  EXPECT_EQ(observer.notices.size(), 2u);
}

// A damaged keep-alive followed by a good one, in one buffer.
struct DamageCase {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
  int firstResult;    // result of the first call
  int32_t firstPos;   // position after it
  bool goodReported;  // the good frame is decoded, by the first call or the next
};

TEST(FixedParse, DamagedFrameFollowedByAGoodOne) {
  const DamageCase cases[] = {
      {"bad checksum", [](auto& f) { f[13] ^= 0x40; }, 0, 15, true},
      {"bad opening delimiter", [](auto& f) { f[0] = 0x5B; }, 1, 30, true},
      {"bad closing delimiter", [](auto& f) { f[14] = 0x5D; }, 1, 30, true},
      {"type of another class",
       [](auto& f) {
         SetType(f, 19);
         Reseal(f);
       },
       1, 30, true},
      // A frame is as long as its head says: this one claims the good
      // frame's opening brace as its last byte, and what is left of the
      // good frame is no frame.
      {"length one more than its bytes",
       [](auto& f) {
         SetLength(f, 13);
         Reseal(f);
       },
       0, 16, false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = kKeepAlive;
    c.damage(bad);
    std::vector<uint8_t> buf = Concat(bad, kKeepAlive);
    Comm_Heart_Parse parser;
    RecordingObserver observer(sizeof(Comm_MsgHead));
    parser.AttachObserver(&observer);
    int32_t pos = 0;
    EXPECT_EQ(Parse(parser, buf, &pos), c.firstResult);
    EXPECT_EQ(pos, c.firstPos);
    if (c.firstResult == 0) {
      // Nothing was reported, the bad frame was left as received, and the
      // good frame, if whole, waits for the next call.
      EXPECT_TRUE(observer.notices.empty());
      EXPECT_TRUE(std::equal(bad.begin(), bad.end(), buf.begin()));
      Comm_MsgHead none;
      EXPECT_EQ(parser.GetFirstRecord(&none), 0);
      EXPECT_EQ(Parse(parser, buf, &pos), c.goodReported ? 1 : 0);
      EXPECT_EQ(pos, c.goodReported ? 30 : c.firstPos);
    }
    ASSERT_EQ(observer.notices.size(), c.goodReported ? 1u : 0u);
    if (c.goodReported) {
      EXPECT_EQ(observer.notices[0].type, 18);
    }
  }
}

// A frame one byte longer than the keep-alive, valid for its own length, is
// skipped by that length: the good frame behind it is the next one read,
// in the same call.
TEST(FixedParse, LongerFrameIsSkippedByItsOwnLengthAndTheNextOneReported) {
  std::vector<uint8_t> longer = kKeepAlive;
  SetLength(longer, 13);
  longer.insert(longer.begin() + 13, 0x00);  // one body byte
  longer[13] = 0xA5;                         // not the 12-byte XOR
  Reseal(longer);                            // valid for its own length
  std::vector<uint8_t> buf = Concat(longer, kKeepAlive);
  ASSERT_EQ(buf.size(), 31u);

  Comm_Heart_Parse parser;
  RecordingObserver observer(sizeof(Comm_MsgHead));
  parser.AttachObserver(&observer);
  int32_t pos = 0;
  EXPECT_EQ(Parse(parser, buf, &pos), 1);
  EXPECT_EQ(pos, 31);
  ASSERT_EQ(observer.notices.size(), 1u);
  EXPECT_EQ(observer.notices[0].type, 18);
  EXPECT_TRUE(std::equal(longer.begin(), longer.end(), buf.begin()));  // skipped as received

  // Until its last byte is there, the longer frame is still arriving.
  std::vector<uint8_t> part(longer.begin(), longer.end() - 1);
  pos = 0;
  EXPECT_EQ(Parse(parser, part, &pos), 0);
  EXPECT_EQ(pos, 0);
}

// A frame one byte short of whole leaves position and bytes untouched, for
// every class.
TEST(FixedParse, PartialFrameIsLeftAsReceived) {
  for (const FixedParserEntry& e : AllFixedParsers()) {
    SCOPED_TRACE(e.className);
    std::vector<uint8_t> frame = TestFrame(*e.layout, e.layout->ids[0]);
    std::vector<uint8_t> buf(frame.begin(), frame.end() - 1);
    const std::vector<uint8_t> before = buf;
    auto parser = e.make();
    int32_t pos = 0;
    EXPECT_EQ(Parse(*parser, buf, &pos), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(buf, before);
    // Once whole, the same frame decodes.
    EXPECT_EQ(Parse(*parser, frame, &pos), 1);
    EXPECT_EQ(pos, static_cast<int32_t>(frame.size()));
  }
}

TEST(FixedParse, PositionOutsideTheDataDecodesNothing) {
  Comm_Heart_Parse parser;
  std::vector<uint8_t> buf = kKeepAlive;
  for (int32_t start : {-1, -15, 16}) {
    int32_t pos = start;
    EXPECT_EQ(Parse(parser, buf, &pos), 0) << start;
    EXPECT_EQ(pos, start);
  }
  EXPECT_EQ(buf, kKeepAlive);
  int32_t pos = 0;
  EXPECT_EQ(parser.ParseFrames(0, nullptr, 15, &pos), 0);
  EXPECT_EQ(parser.ParseFrames(0, buf.data(), 15, nullptr), 0);
}

// Which ids and lengths each class's frame check takes.
struct AcceptCase {
  const char* className;
  uint16_t type;
  int lengthDelta;  // added to the fixed length in the header
  bool decoded;
};

TEST(FixedParse, FrameCheckAcceptsTheClassIdsAndLengthOnly) {
  const AcceptCase cases[] = {
      {"Comm_GeoStatisAck_Parse", 146, 0, true},
      {"Comm_GeoStatisAck_Parse", 147, 0, false},
      {"Comm_GeoStatisAck_Parse", 24, 0, false},
      {"Comm_GeoStatisAck_Parse", 23, 1, false},
      {"Comm_ElimDefect_Sta_Request_Parse", 33, 0, true},
      {"Comm_ElimDefect_Sta_Request_Parse", 161, 0, true},
      {"Comm_ElimDefect_Sta_Request_Parse", 162, 0, false},
      {"Comm_Task_Progress_Parse", 170, 0, true},
      {"Comm_Task_Progress_Parse", 172, 0, true},
      {"Comm_Task_Progress_Parse", 171, 0, false},
      {"Comm_Defect_Detail_Parse", 145, 0, false},
      {"Comm_Defect_Detail_Parse", 144, 1, false},
      {"Comm_Meter_Parse", 37, 0, true},
      {"Comm_Meter_Parse", 37, -1, false},
      {"Comm_Meter_Parse", 36, 0, false},
      {"Comm_Heart_Parse", 115, 0, true},
      {"Comm_Heart_Parse", 115, 1, false},
      {"Comm_DownTaskAck_Parse", 110, 0, true},
      {"Comm_PosOrReport_Parse", 128, 0, true},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " type " + std::to_string(c.type) + " length " +
                 std::to_string(c.lengthDelta));
    const FixedParserEntry* e = nullptr;
    for (const FixedParserEntry& x : AllFixedParsers())
      if (std::string(x.className) == c.className) e = &x;
    ASSERT_NE(e, nullptr);
    std::vector<uint8_t> buf = TestFrame(*e->layout, c.type);
    SetLength(buf, e->layout->length + c.lengthDelta);
    Reseal(buf);
    auto parser = e->make();
    RecordingObserver observer;
    parser->AttachObserver(&observer);
    int32_t pos = 0;
    EXPECT_EQ(Parse(*parser, buf, &pos), c.decoded ? 1 : 0);
    // Consumed by its own length, once its bytes are all there: a longer
    // frame is still arriving.
    const int32_t own = static_cast<int32_t>(buf.size()) + c.lengthDelta;
    EXPECT_EQ(pos, c.lengthDelta > 0 ? 0 : own);
    ASSERT_EQ(observer.notices.size(), c.decoded ? 1u : 0u);
    if (c.decoded) {
      EXPECT_EQ(observer.notices[0].type, c.type);
    }
    std::vector<uint8_t> record;
    EXPECT_EQ(e->firstRecord(*parser, record), c.decoded ? 1 : 0);
  }
}

TEST(FixedParse, LoginAckOfType120IsReportedAs120) {
  Comm_LoginAck ack;
  ack.terminalId = 0x00012345;
  ack.result = 10;
  std::vector<uint8_t> buf = TestFrame(Comm_LayoutFor<Comm_LoginAck>(), 120, &ack);
  Comm_LoginAck_Parse parser;
  RecordingObserver observer(sizeof(Comm_LoginAck));
  parser.AttachObserver(&observer);
  int32_t pos = 0;
  ASSERT_EQ(Parse(parser, buf, &pos), 1);
  ASSERT_EQ(observer.notices.size(), 1u);
  EXPECT_EQ(observer.notices[0].type, 120);
  Comm_LoginAck seen;
  std::memcpy(&seen, observer.notices[0].record.data(), sizeof seen);
  EXPECT_EQ(seen.terminalId, 0x00012345u);
  EXPECT_EQ(seen.result, 10u);
}

// Reordering bytes within a field leaves the XOR as it is, so a checksum
// taken over the header in host order is accepted as well.
TEST(FixedParse, ChecksumOverHostOrderHeaderIsAccepted) {
  std::vector<uint8_t> buf = kKeepAlive;
  uint8_t x = 0;
  const uint8_t hostOrder[12] = {0x0C, 0, 0, 0, 0x12, 0, 0x05, 0, 0x02, 0x01, 0xE8, 0x03};
  for (uint8_t b : hostOrder) x ^= b;
  buf[13] = x;
  Comm_Heart_Parse parser;
  int32_t pos = 0;
  EXPECT_EQ(Parse(parser, buf, &pos), 1);
}

TEST(Meter, RatioBytes3F800000ReadAsOne) {
  std::vector<uint8_t> buf = TestFrame(Comm_LayoutFor<Comm_Meter>(), 35);
  const size_t ratio1 = 13 + 173;
  buf[ratio1] = 0x3F;
  buf[ratio1 + 1] = 0x80;
  Reseal(buf);
  Comm_Meter_Parse parser;
  int32_t pos = 0;
  ASSERT_EQ(Parse(parser, buf, &pos), 1);
  Comm_Meter meter;
  ASSERT_EQ(parser.GetFirstRecord(&meter), 1);
  EXPECT_EQ(meter.ratio1, 1.0f);
  EXPECT_EQ(meter.ratio2, 0.0f);
}

// The four bytes behind value3 count in the checksum but reach no record.
TEST(GetReplay, TrailingBytesChangeTheChecksumNotTheRecord) {
  Comm_GetReplay sent;
  sent.value1 = 1;
  sent.value2 = 2;
  sent.value3 = 3;
  std::vector<uint8_t> plain = TestFrame(Comm_LayoutFor<Comm_GetReplay>(), 101, &sent);
  std::vector<uint8_t> trailed = plain;
  PutBE(trailed, 13 + 12, 0xDEADBEEF, 4);
  Reseal(trailed);
  EXPECT_NE(plain[29], trailed[29]);
  for (auto* buf : {&plain, &trailed}) {
    Comm_GetReplay_Parse parser;
    int32_t pos = 0;
    ASSERT_EQ(Parse(parser, *buf, &pos), 1);
    Comm_GetReplay got;
    ASSERT_EQ(parser.GetFirstRecord(&got), 1);
    EXPECT_EQ(got.value1, 1u);
    EXPECT_EQ(got.value2, 2u);
    EXPECT_EQ(got.value3, 3u);
  }
  EXPECT_EQ(trailed[25], 0xDE);  // not converted in place
}

TEST(Records, StartWithTheirInitialValues) {
  EXPECT_EQ(Comm_ChangePWDAck{}.result, 43u);
  const Comm_PgLayer layer;
  EXPECT_EQ(layer.value1, -1);
  EXPECT_EQ(layer.value2, 0);
  EXPECT_EQ(layer.value3, 1);
  EXPECT_EQ(layer.value4, 0);
  EXPECT_EQ(layer.value5, 1);
  EXPECT_EQ(Comm_RegUserAck{}.value5, 95u);
  EXPECT_EQ(Comm_GeoMetry_Layer_Request{}.value3, 0xFFFFEEu);
  const Comm_Meter meter;
  EXPECT_EQ(meter.myear, 0);
  EXPECT_EQ(meter.ratio1, 0.0f);
  EXPECT_EQ(meter.gid[0], 0);
}

TEST(Records, DecodingOverwritesInitialValuesWithZero) {
  std::vector<uint8_t> buf = TestFrame(Comm_LayoutFor<Comm_GeoMetry_Layer_Request>(), 25);
  Comm_GeoMetry_Layer_Request_Parse parser;
  int32_t pos = 0;
  ASSERT_EQ(Parse(parser, buf, &pos), 1);
  Comm_GeoMetry_Layer_Request got;
  ASSERT_EQ(parser.GetFirstRecord(&got), 1);
  EXPECT_EQ(got.value3, 0u);
}

// Naturally aligned records whose size the accessor copies whole.
static_assert(sizeof(Comm_MsgHead) == 12);
static_assert(sizeof(Comm_GeoStatisAck) == 96);
static_assert(sizeof(Comm_GeoMetry_Request) == 388);
static_assert(sizeof(Comm_GeoMetry_Layer_Request) == 268);
static_assert(sizeof(Comm_GeoMetry_Task_Request) == 128);
static_assert(sizeof(Comm_GeoMetry_Group_Request) == 32);
static_assert(alignof(Comm_Meter) == 4);

TEST(QuietParse, DecodesWithoutTellingTheObserver) {
  Comm_Defect_Detail detail;
  detail.value1 = 258;
  std::vector<uint8_t> one = TestFrame(Comm_LayoutFor<Comm_Defect_Detail>(), 144, &detail);
  detail.value1 = 259;
  std::vector<uint8_t> buf =
      Concat(one, TestFrame(Comm_LayoutFor<Comm_Defect_Detail>(), 144, &detail));
  Comm_Defect_Detail_Parse parser;
  RecordingObserver observer;
  parser.AttachObserver(&observer);
  int32_t pos = 0;
  Comm_Defect_Detail got;
  ASSERT_EQ(parser.ParseFramesQuiet(buf.data(), static_cast<int32_t>(buf.size()), &pos), 1);
  ASSERT_EQ(parser.GetFirstRecord(&got), 1);
  EXPECT_EQ(got.value1, 258u);
  ASSERT_EQ(parser.ParseFramesQuiet(buf.data(), static_cast<int32_t>(buf.size()), &pos), 1);
  ASSERT_EQ(parser.GetFirstRecord(&got), 1);
  EXPECT_EQ(got.value1, 259u);
  EXPECT_EQ(parser.ParseFramesQuiet(buf.data(), static_cast<int32_t>(buf.size()), &pos), 0);
  EXPECT_EQ(parser.GetFirstRecord(&got), 0);
  EXPECT_TRUE(observer.notices.empty());
}

TEST(QuietParse, OfferedByTheElementClassesOnly) {
  for (const FixedParserEntry& e : AllFixedParsers()) {
    const std::string name = e.className;
    const bool element = name == "Comm_UpTaskAck_Parse" || name == "Comm_PosOrReport_Parse" ||
                         name == "Comm_Defect_Detail_Parse" || name == "Comm_PgLayer_Parse" ||
                         name == "Comm_Task_Progress_Parse" || name == "Comm_Meter_Parse";
    EXPECT_EQ(e.quiet != nullptr, element) << name;
  }
}

TEST(GetFirstRecord, EmptyBeforeAnyParseAndAfterAFailedOne) {
  Comm_Config_Parse parser;
  Comm_Config out;
  out.value1 = 0xABCD;
  EXPECT_EQ(parser.GetFirstRecord(&out), 0);
  std::vector<uint8_t> buf = TestFrame(Comm_LayoutFor<Comm_Config>(), 22);
  int32_t pos = 0;
  ASSERT_EQ(Parse(parser, buf, &pos), 1);
  EXPECT_EQ(Parse(parser, buf, &pos), 0);  // nothing left
  EXPECT_EQ(parser.GetFirstRecord(&out), 0);
  EXPECT_EQ(out.value1, 0xABCDu);  // untouched
}

}  // namespace

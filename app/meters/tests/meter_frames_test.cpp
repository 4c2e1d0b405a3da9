// The meter frames the terminal builds, against golden frames written from
// the protocol by meter_frames.py: byte for byte, as the codec library
// decodes them, and as the data-server simulator reads and answers them.

#include <dlfcn.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "comm_codec.h"
#include "comm_session_records.h"
#include "hex_text.h"
#include "meter_fixture.h"
#include "meters/meter_frames.h"

namespace meter_test {
namespace {

// Golden() turns the lines of the golden file into GoldenMeter entries, with SetField placing each
// value through the same layout table that ExpectSameFields later compares by. The tests then use
// an entry from both ends: its record goes into SendMeterData and must give its bytes or the
// simulator's logged body, and its bytes go into the codec and must give its record. Keeper is the
// observer that collects what the codec or the link delivers. In the MeterExchange tests it is
// registered before Connect, and the link is pumped until the awaited answers are in it.
struct GoldenMeter {
  std::uint16_t type = 0;
  std::uint16_t seq = 0;
  std::uint16_t idFrom = 0;
  std::vector<std::uint8_t> bytes;
  Comm_Meter record;
  std::string body;  // the simulator's log of the body
};

// Sets the record's field from its line of the golden file.
void SetField(Comm_Meter& record, const std::string& name, const std::string& value) {
  for (const Comm_FieldSpec& field : Comm_LayoutFor<Comm_Meter>().fields) {
    if (name != field.name) continue;
    char* at = reinterpret_cast<char*>(&record) + field.recordOffset;
    switch (field.kind) {
      case Comm_FieldKind::TEXT:
        // The value is the hex of the whole field, padding included: the copy takes field.width
        // bytes, so shorter hex would be read past its end.
        std::memcpy(at, ombrix_test::BytesOfHex(value).data(), field.width);
        return;
      case Comm_FieldKind::F32: {
        // A float is given as the hex of its bits, so 3f800000 is exactly 1.0 and no decimal
        // rounding can upset the byte comparison.
        const std::uint32_t bits = std::uint32_t(std::stoul(value, nullptr, 16));
        std::memcpy(at, &bits, 4);
        return;
      }
      case Comm_FieldKind::U8:
        *reinterpret_cast<std::uint8_t*>(at) = std::uint8_t(std::stoul(value));
        return;
      case Comm_FieldKind::U16:
        *reinterpret_cast<std::uint16_t*>(at) = std::uint16_t(std::stoul(value));
        return;
      case Comm_FieldKind::U32:
        *reinterpret_cast<std::uint32_t*>(at) = std::uint32_t(std::stoul(value));
        return;
      case Comm_FieldKind::I32:
        *reinterpret_cast<std::int32_t*>(at) = std::int32_t(std::stol(value));
        return;
      // This leaves the switch and not the function, so a golden line naming a skipped field ends
      // in the failure below.
      case Comm_FieldKind::SKIP:
        break;
    }
  }
  ADD_FAILURE() << "no field " << name;
}

std::vector<GoldenMeter> Golden() {
  std::ifstream in(METER_GOLDEN_FRAMES);
  std::vector<GoldenMeter> frames;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    // A "frame" line opens an entry, and the "field" and "body" lines after it fill the last one
    // opened. A frame line must therefore come first, as back() needs an entry.
    if (tag == "frame") {
      GoldenMeter frame;
      std::string hex;
      words >> frame.type >> frame.seq >> frame.idFrom >> hex;
      frame.bytes = ombrix_test::BytesOfHex(hex);
      frames.push_back(frame);
    } else if (tag == "field") {
      std::string name, kind, value;
      words >> name >> kind >> value;
      SetField(frames.back().record, name, value);
    } else if (tag == "body") {
      // Cuts off "body " and keeps the rest of the line whole, since reading it by words would
      // break at spaces inside the body.
      frames.back().body = line.substr(5);
    }
  }
  // A file that can't be opened gives no lines and so no frames; without this check a test that
  // loops over the frames would pass having tested nothing.
  EXPECT_EQ(frames.size(), 2u);
  return frames;
}

// The body object of a log line of the simulator (its values hold no "}").
std::string LoggedBody(const std::string& line) {
  const std::size_t at = line.find("\"body\":");
  if (at == std::string::npos) return {};
  // Steps over the 7 characters of "body": to the opening brace. With the brace at 8 and the first
  // closing one at 15, the result is 15 - 8 + 1 = 8 characters, both braces included.
  const std::size_t start = at + 7;
  return line.substr(start, line.find('}', start) - start + 1);
}

// Draws sequence numbers until the link's next frame gets `seq`.
void NextSequenceIs(CMapComm& link, std::uint16_t seq) {
  // The call in the condition does the drawing, so the loop needs no body. The cast wraps, so for
  // seq 0 the number waited for is 65535.
  while (link.get_sendSeq() != std::uint16_t(seq - 1)) {
  }
}

// Keeps copies of the records the codec or the link hands it.
class Keeper : public obsver {
 public:
  // The type alone decides the cast, which nothing checks, so it must match the record behind the
  // pointer. Types without a list of their own leave just their number in types.
  bool update(uint32_t, int32_t type, void* record, uint16_t, uint16_t) override {
    types.push_back(type);
    if (type == 21) acks.push_back(*static_cast<Comm_MsgConfirm*>(record));
    if (type == kMsgMeter || type == kMsgMeterQuery)
      meters.push_back(*static_cast<Comm_Meter*>(record));
    if (type == 36) groups.push_back(*static_cast<Comm_Meter_Group*>(record));
    return true;
  }
  std::vector<int32_t> types;
  std::vector<Comm_MsgConfirm> acks;
  std::vector<Comm_Meter> meters;
  std::vector<Comm_Meter_Group> groups;
};

using MeterFrames = MeterTest;

TEST_F(MeterFrames, TheBuilderWritesTheGoldenBytes) {
  const std::vector<GoldenMeter> golden = Golden();
  ASSERT_EQ(golden.size(), 2u);
  CMapComm link;
  link.setIdFrom(golden[0].idFrom);
  // Sets up the number of the first frame alone. Both go out over this link, so the second golden
  // frame has to carry the number that follows.
  NextSequenceIs(link, golden[0].seq);
  for (const GoldenMeter& frame : golden) {
    SCOPED_TRACE(frame.type);
    const Comm_Meter before = frame.record;
    EXPECT_TRUE(SendMeterData(&link, kCommServerId, frame.type, frame.record));
    const std::vector<std::uint8_t> sent(link.sendBuf.data(),
                                         link.sendBuf.data() + link.sendBuf.used);
    EXPECT_EQ(ombrix_test::HexOf(sent), ombrix_test::HexOf(frame.bytes));
    EXPECT_EQ(sent.size(), 384u);
    ExpectSameFields(frame.record, before);
    // Empties the buffer so that the next frame starts at its beginning and is compared alone.
    link.sendBuf.reset();
  }
  EXPECT_FALSE(SendMeterData(nullptr, kCommServerId, kMsgMeter, golden[0].record));
}

TEST_F(MeterFrames, TheCodecLibraryReadsTheGoldenRecords) {
  // Closes the library at the end of the test, so each parser, whose code lives in it, has to be
  // destroyed before that.
  std::unique_ptr<void, int (*)(void*)> library(
      dlopen(OMBRIX_BIN_DIR "/libmsgcodec_ce.so", RTLD_NOW | RTLD_LOCAL), &dlclose);
  ASSERT_TRUE(library) << dlerror();
  const auto create = reinterpret_cast<Comm_CreateDataObjFn>(dlsym(library.get(), "createDataObj"));
  const auto destroy =
      reinterpret_cast<Comm_DestroyDataObjFn>(dlsym(library.get(), "destroyDataObj"));
  ASSERT_TRUE(create && destroy);
  for (const GoldenMeter& frame : Golden()) {
    SCOPED_TRACE(frame.type);
    Comm_IData* parser = create(frame.type);
    Keeper keeper;
    parser->AttachObserver(&keeper);
    std::vector<std::uint8_t> bytes = frame.bytes;
    std::int32_t pos = 0;
    EXPECT_EQ(parser->ParseFrames(0, bytes.data(), std::int32_t(bytes.size()), &pos), 1);
    // The parser holds a pointer to keeper and goes first; the comparison below works on keeper's
    // own copies.
    destroy(parser);
    ASSERT_EQ(keeper.meters.size(), 1u);
    ExpectSameFields(keeper.meters[0], frame.record);
  }
}

class MeterExchange : public MeterLinkTest {
 protected:
  void SetUp() override {
    MeterLinkTest::SetUp();
    link.regObsver(&keeper);
  }
  // The link belongs to the base class and outlives keeper, so it must let go of the pointer
  // before keeper is destroyed.
  void TearDown() override { link.unregObsver(&keeper); }

  Keeper keeper;
};

TEST_F(MeterExchange, TheSimulatorReadsTheGoldenRecordsAndAcknowledgesTheReading) {
  Connect(true);
  const std::vector<GoldenMeter> golden = Golden();
  for (const GoldenMeter& frame : golden)
    SendMeterData(&link, kCommServerId, frame.type, frame.record);
  ASSERT_TRUE(PumpUntil([&] { return !FramesOfType(37).empty() && !keeper.acks.empty(); }));
  const std::vector<std::string> readings = FramesOfType(35);
  const std::vector<std::string> queries = FramesOfType(37);
  ASSERT_EQ(readings.size(), 1u);
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(LoggedBody(readings[0]), golden[0].body);
  EXPECT_EQ(LoggedBody(queries[0]), golden[1].body);
  EXPECT_EQ(ombrix_test::JsonField(readings[0], "errors"), "[]");
  // The reading's acknowledgement carries its id; a query without records
  // to give is not answered.
  ASSERT_EQ(keeper.acks.size(), 1u);
  EXPECT_EQ(keeper.acks[0].ackType, 35);
  EXPECT_EQ(keeper.acks[0].result, 30);
  EXPECT_EQ(keeper.acks[0].keyNumber1, std::uint32_t(golden[0].record.id));
  EXPECT_TRUE(keeper.groups.empty());
}

TEST_F(MeterExchange, ScriptedAnswersOfTheSimulator) {
  // The first record names no customer or month, and the simulator fills them in from the query:
  // 00123, 2014 and 1. The second brings its own gid, which must win over the query's.
  Connect(true, R"({"meter_result": 31, "meters": [{"usr": "李建国", "numpre": 120.5, "id": 9},)"
                R"( {"gid": "other"}]})");
  Comm_Meter query;
  Geo_FillGbkField(query.gid, sizeof query.gid, L"00123");
  query.myear = 2014;
  query.mmonth = 1;
  SendMeterData(&link, kCommServerId, kMsgMeterQuery, query);
  Comm_Meter reading = Customer(L"00123", 2014, 1);
  reading.id = 12;
  SendMeterData(&link, kCommServerId, kMsgMeter, reading);
  ASSERT_TRUE(PumpUntil([&] { return !keeper.groups.empty() && !keeper.acks.empty(); }));
  const std::vector<Comm_Meter>& items = keeper.groups[0].items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_STREQ(items[0].gid, "00123");
  EXPECT_EQ(items[0].myear, 2014);
  EXPECT_EQ(items[0].mmonth, 1);
  EXPECT_EQ(items[0].numpre, 120.5f);
  EXPECT_EQ(items[0].id, 9);
  EXPECT_STREQ(items[0].usr, Geo_string(L"李建国").toMultiByte().c_str());
  EXPECT_STREQ(items[1].gid, "other");
  EXPECT_EQ(keeper.acks[0].result, 31);
  EXPECT_EQ(keeper.acks[0].keyNumber1, 12u);
}

// A query that names no month is answered with the records of the current
// one, as a reading taken now is kept.
TEST_F(MeterExchange, TheSimulatorAnswersAQueryWithoutAMonthWithTheCurrentOne) {
  Connect(true, R"({"meters": [{"usr": "李建国"}]})");
  Comm_Meter query;
  Geo_FillGbkField(query.gid, sizeof query.gid, L"00123");
  SendMeterData(&link, kCommServerId, kMsgMeterQuery, query);
  ASSERT_TRUE(PumpUntil([&] { return !keeper.groups.empty(); }));
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  ASSERT_EQ(keeper.groups[0].items.size(), 1u);
  // tm_year counts from 1900 and tm_mon from 0, so January 2014 is 114 and 0 and must match 2014
  // and 1.
  EXPECT_EQ(keeper.groups[0].items[0].myear, today.tm_year + 1900);
  EXPECT_EQ(keeper.groups[0].items[0].mmonth, today.tm_mon + 1);
}

}  // namespace
}  // namespace meter_test

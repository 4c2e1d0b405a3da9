// What a parse call does with the frame behind one that failed its checks:
// a frame of the class's own ids is read in the same call; a frame of
// another message ends the call there, unconsumed and unchanged, so that the
// link hands it to its own parser. Inside a list, element frames of another
// type stay the list's own data and are stepped over.

#include <gtest/gtest.h>

#include "frame_test_helpers.h"
#include "parser_table.h"
#include "recording_observer.h"

namespace {

const std::vector<uint8_t> kLoginAck = TestFrame(Comm_LayoutFor<Comm_LoginAck>(), 2);

std::vector<uint8_t> KeepAlive(uint16_t type) {
  return TestFrame(Comm_LayoutFor<Comm_MsgHead>(), type);
}

std::vector<uint8_t> BadClose(std::vector<uint8_t> frame) {
  frame.back() = 0x5D;
  return frame;
}

// A keep-alive whose head declares one byte more, whole and sealed for it.
std::vector<uint8_t> LongKeepAlive() {
  std::vector<uint8_t> frame = KeepAlive(18);
  SetLength(frame, 13);
  frame.insert(frame.begin() + 13, 0xA5);
  Reseal(frame);
  return frame;
}

// Task data (head length 148, its data length at body offset 132) with five
// attached bytes and the data length given.
std::vector<uint8_t> TaskData(uint16_t type, uint32_t dataLength) {
  return VariableFrame(148, type, {1, 2, 3, 4, 5}, {{132, dataLength}});
}

int Parse(Comm_DataImpl& p, std::vector<uint8_t>& buf, int32_t* pos) {
  return p.ParseFrames(5, buf.data(), static_cast<int32_t>(buf.size()), pos);
}

struct FollowCase {
  const char* what;
  const char* className;
  std::vector<uint8_t> failed;  // a whole frame that the class's checks refuse
  std::vector<uint8_t> next;    // a good frame behind it
  const char* nextClass;        // the class whose ids include next's type
};

std::vector<FollowCase> FollowCases() {
  const std::vector<uint8_t> statis147 = TestFrame(Comm_LayoutFor<Comm_GeoStatisAck>(), 147);
  const char* const heart = "Comm_Heart_Parse";
  const char* const loginAck = "Comm_LoginAck_Parse";
  return {
      {"bad closing delimiter", heart, BadClose(KeepAlive(18)), kLoginAck, loginAck},
      {"bad closing delimiter", heart, BadClose(KeepAlive(18)), KeepAlive(115), heart},
      {"length 13", heart, LongKeepAlive(), kLoginAck, loginAck},
      {"length 13", heart, LongKeepAlive(), KeepAlive(115), heart},
      {"type 147", "Comm_GeoStatisAck_Parse", statis147, kLoginAck, loginAck},
      {"type 147", "Comm_GeoStatisAck_Parse", statis147,
       TestFrame(Comm_LayoutFor<Comm_GeoStatisAck>(), 146), "Comm_GeoStatisAck_Parse"},
      {"type 40", "Comm_PgLayer_Group_Parse", VariableFrame(12, 40, {}), kLoginAck, loginAck},
      {"type 40", "Comm_PgLayer_Group_Parse", VariableFrame(12, 40, {}), VariableFrame(12, 183, {}),
       "Comm_PgLayer_Group_Parse"},
      {"wrong data length", "Comm_DownTask_Parse", TaskData(6, 4), kLoginAck, loginAck},
      {"wrong data length", "Comm_DownTask_Parse", TaskData(6, 4), TaskData(102, 5),
       "Comm_DownTask_Parse"},
      {"list of an element's type", "Comm_Meter_Group_Parse", VariableFrame(16, 35, {}),
       KeepAlive(18), heart},
  };
}

TEST(ForeignFrame, EndsTheCallBehindAFailedFrameUnlessOfTheSameClass) {
  for (const FollowCase& c : FollowCases()) {
    SCOPED_TRACE(std::string(c.className) + ", " + c.what + ", then " + c.nextClass);
    auto parser = FindParser(c.className)->make();
    RecordingObserver observer;
    parser->AttachObserver(&observer);
    std::vector<uint8_t> buf = Concat(c.failed, c.next);
    const int32_t failedEnd = static_cast<int32_t>(c.failed.size());
    const int32_t end = static_cast<int32_t>(buf.size());
    int32_t pos = 0;
    if (std::string(c.className) == c.nextClass) {
      EXPECT_EQ(Parse(*parser, buf, &pos), 1);
      EXPECT_EQ(pos, end);
      ASSERT_EQ(observer.notices.size(), 1u);
      EXPECT_EQ(observer.notices[0].type, (c.next[5] << 8) | c.next[6]);
      continue;
    }
    EXPECT_EQ(Parse(*parser, buf, &pos), 0);
    EXPECT_EQ(pos, failedEnd);
    EXPECT_TRUE(observer.notices.empty());
    EXPECT_TRUE(std::equal(c.next.begin(), c.next.end(), buf.begin() + failedEnd));
    EXPECT_EQ(Parse(*FindParser(c.nextClass)->make(), buf, &pos), 1);
    EXPECT_EQ(pos, end);
  }
}

struct ListCase {
  const char* what;
  const char* className;
  std::vector<uint8_t> list;  // two good elements around two of another type
};

TEST(ForeignFrame, ListElementsOfAnotherTypeAreSteppedOver) {
  const Comm_MessageLayout& position = Comm_LayoutFor<Comm_PosOrReport>();
  const auto positions = [&](const std::vector<uint8_t>& foreign) {
    return VariableFrame(12, 129,
                         Concat(Concat(TestFrame(position, 11), foreign),
                                Concat(foreign, TestFrame(position, 121))));
  };
  const std::vector<uint8_t> line = VariableFrame(452, 162, {});
  const ListCase cases[] = {
      {"of the element's size", "Comm_PosOrReport_Group_Parse", positions(TestFrame(position, 19))},
      // Stepped over by their own length, like any frame whose head is readable.
      {"keep-alives", "Comm_PosOrReport_Group_Parse", positions(KeepAlive(18))},
      {"login answers", "Comm_Line_Group_Parse",
       VariableFrame(16, 167, Concat(Concat(line, kLoginAck), Concat(kLoginAck, line)))},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(std::string(c.className) + ", " + c.what);
    const ParserEntry& e = *FindParser(c.className);
    auto parser = e.make();
    std::vector<uint8_t> buf = c.list;
    int32_t pos = 0;
    ASSERT_EQ(Parse(*parser, buf, &pos), 1);
    RecordView list;
    ASSERT_TRUE(e.first(*parser, &list));
    EXPECT_EQ(list.items.size(), 2u);
  }
}

}  // namespace

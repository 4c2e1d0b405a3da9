// The observer list of a data object: attach, detach, and who is told.

#include <gtest/gtest.h>

#include "fixed_parser_table.h"
#include "frame_test_helpers.h"
#include "recording_observer.h"

namespace {

std::vector<uint8_t> KeepAlive() { return TestFrame(Comm_LayoutFor<Comm_MsgHead>(), 18); }

int ParseOnce(Comm_DataImpl& parser) {
  std::vector<uint8_t> buf = KeepAlive();
  int32_t pos = 0;
  return parser.ParseFrames(1, buf.data(), static_cast<int32_t>(buf.size()), &pos);
}

TEST(ObserverList, OnlyTheFirstAttachedIsNotified) {
  Comm_Heart_Parse parser;
  RecordingObserver first, second;
  EXPECT_EQ(parser.AttachObserver(&first), 1);
  EXPECT_EQ(parser.AttachObserver(&second), 1);
  ASSERT_EQ(ParseOnce(parser), 1);
  EXPECT_EQ(first.notices.size(), 1u);
  EXPECT_TRUE(second.notices.empty());

  // Once the first leaves, the next in attach order is told.
  EXPECT_EQ(parser.DetachObserver(&first), 1);
  ASSERT_EQ(ParseOnce(parser), 1);
  EXPECT_EQ(first.notices.size(), 1u);
  EXPECT_EQ(second.notices.size(), 1u);
}

TEST(ObserverList, AttachingTwiceKeepsOneEntry) {
  Comm_Heart_Parse parser;
  RecordingObserver a, b;
  EXPECT_EQ(parser.AttachObserver(&a), 1);
  EXPECT_EQ(parser.AttachObserver(&a), 1);
  EXPECT_EQ(parser.AttachObserver(&b), 1);
  EXPECT_EQ(parser.DetachObserver(&a), 1);  // one detach removes it
  ASSERT_EQ(ParseOnce(parser), 1);
  EXPECT_TRUE(a.notices.empty());
  EXPECT_EQ(b.notices.size(), 1u);
}

TEST(ObserverList, NullAndUnknownObservers) {
  Comm_Heart_Parse parser;
  RecordingObserver a;
  EXPECT_EQ(parser.AttachObserver(nullptr), 0);
  EXPECT_EQ(parser.DetachObserver(nullptr), 0);
  EXPECT_EQ(parser.DetachObserver(&a), 1);  // not attached: still 1
}

TEST(ObserverList, WithoutObserverTheRecordIsStillKept) {
  Comm_Heart_Parse parser;
  ASSERT_EQ(ParseOnce(parser), 1);
  Comm_MsgHead head;
  ASSERT_EQ(parser.GetFirstRecord(&head), 1);
  EXPECT_EQ(head.type, 18);
}

// Two objects of the same class share no observers.
TEST(ObserverList, ObjectsAreIndependent) {
  Comm_Heart_Parse one, two;
  RecordingObserver a;
  one.AttachObserver(&a);
  ASSERT_EQ(ParseOnce(two), 1);
  EXPECT_TRUE(a.notices.empty());
}

}  // namespace

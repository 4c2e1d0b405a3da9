// The vtable slots that other libraries call by position. Under the Itanium
// C++ ABI a pointer to a virtual member function holds 1 + the byte offset
// of its slot, and a virtual destructor takes two slots (complete and
// deleting), which is why Comm_IData and obsver declare none.

#include <gtest/gtest.h>

#include <cstring>

#include "parser_classes.h"

namespace {

template <class F>
ptrdiff_t Slot(F member) {
  static_assert(sizeof(F) == 2 * sizeof(ptrdiff_t));
  ptrdiff_t words[2];
  std::memcpy(words, &member, sizeof words);
  EXPECT_EQ(words[0] & 1, 1) << "not virtual";
  return (words[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*));
}

TEST(SlotOrder, InterfaceSlots) {
  EXPECT_EQ(Slot(&obsver::update), 0);
  EXPECT_EQ(Slot(&Comm_IData::ParseFrames), 0);
  EXPECT_EQ(Slot(&Comm_IData::AttachObserver), 1);
  EXPECT_EQ(Slot(&Comm_IData::DetachObserver), 2);
}

// Slots 3 and 4 are the destructor's; then the quiet parse where the class
// has it as a slot, and GetFirstRecord last.
TEST(SlotOrder, ParserSlots) {
  EXPECT_EQ(Slot(&Comm_Login_Parse::ParseFrames), 0);
  EXPECT_EQ(Slot(&Comm_Login_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_Meter_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_Task_Progress_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_PosOrReport_Parse::ParseFramesQuiet), 5);
  EXPECT_EQ(Slot(&Comm_PosOrReport_Parse::GetFirstRecord), 6);
  EXPECT_EQ(Slot(&Comm_UpTaskAck_Parse::ParseFramesQuiet), 5);
  EXPECT_EQ(Slot(&Comm_UpTaskAck_Parse::GetFirstRecord), 6);
  EXPECT_EQ(Slot(&Comm_Defect_Detail_Parse::ParseFramesQuiet), 5);
  EXPECT_EQ(Slot(&Comm_Defect_Detail_Parse::GetFirstRecord), 6);
}

// Messages with attached data and lists: GetFirstRecord right after the
// destructor; the element classes' quiet parse takes no slot.
TEST(SlotOrder, AttachedAndListParserSlots) {
  EXPECT_EQ(Slot(&Comm_DownTask_Parse::ParseFrames), 0);
  EXPECT_EQ(Slot(&Comm_DownTask_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_DataSendInfo_Parase::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_GeoMetry_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_Defect_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_Line_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_Farm_Driver_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_TQueryAck_Group_Parse::ParseFrames), 0);
  EXPECT_EQ(Slot(&Comm_TQueryAck_Group_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_Meter_Group_Parse::GetFirstRecord), 5);
  EXPECT_EQ(Slot(&Comm_Defect_Detail_Group_Parse::GetFirstRecord), 5);
}

}  // namespace

// ITF_DisplayTrans is called by slot from the main program and the other
// engine parts. Under the Itanium ABI a pointer to a virtual member
// function holds 1 + the byte offset of its slot; each row fails when an
// operation moves.

#include <gtest/gtest.h>

#include "itf_displaytrans.h"
#include "slot_test_util.h"

using namespace korvath_map;

namespace {

#define TRANS_SLOT(op, slot) SLOT(ITF_DisplayTrans::op, slot)

TEST(DisplayTransSlots, EveryOperationSitsInItsSlot) {
  const test::SlotCase rows[] = {
      TRANS_SLOT(SetMapUnits, 11),
      TRANS_SLOT(GetMapUnits, 12),
      TRANS_SLOT(SetScale, 13),
      TRANS_SLOT(GetScale, 14),
      TRANS_SLOT(GetPixelsPerUnit, 15),
      TRANS_SLOT(SetCenter, 16),
      TRANS_SLOT(GetCenter, 17),
      TRANS_SLOT(SetVisibleExtent, 18),
      TRANS_SLOT(GetVisibleExtent, 19),
      TRANS_SLOT(SetMinScale, 20),
      TRANS_SLOT(GetMinScale, 21),
      TRANS_SLOT(SetDeviceFrame, 22),
      TRANS_SLOT(GetDeviceFrame, 23),
      TRANS_SLOT(SetDPI, 24),
      TRANS_SLOT(GetDPI, 25),
      TRANS_SLOT(DeviceXToMapX, 26),
      TRANS_SLOT(DeviceYToMapY, 27),
      TRANS_SLOT(DevicePointToMap, 28),
      TRANS_SLOT(DeviceRectToEnvelope, 29),
      TRANS_SLOT(MapXToDeviceX, 30),
      TRANS_SLOT(MapYToDeviceY, 31),
      TRANS_SLOT(MapPointToDevice, 32),
      TRANS_SLOT(EnvelopeToDeviceRect, 33),
      TRANS_SLOT(SetReferenceScale, 34),
      TRANS_SLOT(GetReferenceScale, 35),
      TRANS_SLOT(SetChangeCallback, 36),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

}  // namespace

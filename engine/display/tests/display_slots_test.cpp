// ITF_DisplayTrans is called by slot from the main program and the other
// engine parts. Under the Itanium ABI a pointer to a virtual member
// function holds 1 + the byte offset of its slot; each row fails when an
// operation moves.

#include <gtest/gtest.h>

#include <cstring>

#include "itf_displaytrans.h"

using namespace korvath_map;

namespace {

template <class M>
long SlotOf(M member) {
  static_assert(sizeof(M) == 2 * sizeof(long));
  long encoded;
  std::memcpy(&encoded, &member, sizeof encoded);
  return (encoded - 1) / static_cast<long>(sizeof(void*));
}

#define SLOT(op, slot) {#op, SlotOf(&ITF_DisplayTrans::op), slot}

TEST(DisplayTransSlots, EveryOperationSitsInItsSlot) {
  struct {
    const char* operation;
    long actual, expected;
  } rows[] = {
      SLOT(SetMapUnits, 11),       SLOT(GetMapUnits, 12),          SLOT(SetScale, 13),
      SLOT(GetScale, 14),          SLOT(GetPixelsPerUnit, 15),     SLOT(SetCenter, 16),
      SLOT(GetCenter, 17),         SLOT(SetVisibleExtent, 18),     SLOT(GetVisibleExtent, 19),
      SLOT(SetMinScale, 20),       SLOT(GetMinScale, 21),          SLOT(SetDeviceFrame, 22),
      SLOT(GetDeviceFrame, 23),    SLOT(SetDPI, 24),               SLOT(GetDPI, 25),
      SLOT(DeviceXToMapX, 26),     SLOT(DeviceYToMapY, 27),        SLOT(DevicePointToMap, 28),
      SLOT(DeviceRectToEnvelope, 29), SLOT(MapXToDeviceX, 30),     SLOT(MapYToDeviceY, 31),
      SLOT(MapPointToDevice, 32),  SLOT(EnvelopeToDeviceRect, 33), SLOT(SetReferenceScale, 34),
      SLOT(GetReferenceScale, 35), SLOT(SetChangeCallback, 36),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

}  // namespace

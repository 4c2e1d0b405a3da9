// The map and view interfaces are called by slot from the main
// program. Under the Itanium ABI a pointer to a virtual member function
// holds 1 + the byte offset of its slot; each row fails when an operation
// moves.

#include <gtest/gtest.h>

#include "itf_map.h"
#include "slot_test_util.h"

using namespace korvath_map;

namespace {

// Names the member itself, so an operation that is renamed or removed stops the build, while one
// that moves fails its row.
#define MAP_SLOT(op, slot) SLOT_CASE(ITF_Map::op, slot)
#define VIEW_SLOT(op, slot) SLOT_CASE(ITF_ActiveView::op, slot)

// The map's own operations fill slots 11 to 51 without a gap; the slots below 11 come from its
// bases. With 8-byte pointers slot 11 lies at offset 88, so its member pointer holds 89.
TEST(MapSlots, EveryOperationSitsInItsSlot) {
  const test::SlotCase rows[] = {
      MAP_SLOT(AddLayerPtr, 11),
      MAP_SLOT(RemoveLayerAt, 12),
      MAP_SLOT(RemoveLayerPtr, 13),
      MAP_SLOT(GetLayerByNamePtr, 14),
      MAP_SLOT(GetLayerPtr, 15),
      MAP_SLOT(MoveLayerPtr, 16),
      MAP_SLOT(ClearLayers, 17),
      MAP_SLOT(FlushEditLayers, 18),
      MAP_SLOT(GetLayerCount, 19),
      MAP_SLOT(GetAllLayerCount, 20),
      MAP_SLOT(GetReferenceScale, 21),
      MAP_SLOT(GetCoordSys, 22),
      MAP_SLOT(SetCoordSys, 23),
      MAP_SLOT(GetCoordSysEx, 24),
      MAP_SLOT(SetAltCoordSys, 25),
      MAP_SLOT(GetScale, 26),
      MAP_SLOT(GetVisibleExtent, 27),
      MAP_SLOT(GetFullExtent, 28),
      MAP_SLOT(SetSymbolPtr, 29),
      MAP_SLOT(GetSymbolPtr, 30),
      MAP_SLOT(SetSelectEnvelope, 31),
      MAP_SLOT(SelectByEnvelope, 32),
      MAP_SLOT(SubtractSelectEnvelope, 33),
      MAP_SLOT(ClearSelection, 34),
      MAP_SLOT(SetName, 35),
      MAP_SLOT(GetName, 36),
      MAP_SLOT(AddOperation, 37),
      MAP_SLOT(CanUndo, 38),
      MAP_SLOT(CanRedo, 39),
      MAP_SLOT(Undo, 40),
      MAP_SLOT(Redo, 41),
      MAP_SLOT(DiscardEdits, 42),
      MAP_SLOT(SaveData, 43),
      MAP_SLOT(IsModified, 44),
      MAP_SLOT(AddLayer, 45),
      MAP_SLOT(RemoveLayer, 46),
      MAP_SLOT(GetLayerByName, 47),
      MAP_SLOT(GetLayer, 48),
      MAP_SLOT(MoveLayer, 49),
      MAP_SLOT(SetSymbol, 50),
      MAP_SLOT(GetSymbol, 51),
  };
  // Checks go on after a failure, so an operation inserted in the middle shows as a run of failing
  // rows that starts where it was put.
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// The view is an interface of its own, so its numbers start at 11 again and run to 28, whatever
// the map's slots are.
TEST(ActiveViewSlots, EveryOperationSitsInItsSlot) {
  const test::SlotCase rows[] = {
      VIEW_SLOT(SetDisplayPtr, 11),
      VIEW_SLOT(GetDisplayPtr, 12),
      VIEW_SLOT(Attach, 13),
      VIEW_SLOT(Detach, 14),
      VIEW_SLOT(IsAttached, 15),
      VIEW_SLOT(DrawLayersPtr, 16),
      VIEW_SLOT(DrawSelectionPtr, 17),
      VIEW_SLOT(DrawSelectionToCachePtr, 18),
      VIEW_SLOT(Draw, 19),
      VIEW_SLOT(Erase, 20),
      VIEW_SLOT(EraseOverlay, 21),
      VIEW_SLOT(Refresh, 22),
      VIEW_SLOT(RefreshSelection, 23),
      VIEW_SLOT(SetDisplay, 24),
      VIEW_SLOT(GetDisplay, 25),
      VIEW_SLOT(DrawLayers, 26),
      VIEW_SLOT(DrawSelectionToCache, 27),
      VIEW_SLOT(DrawSelection, 28),
  };
  // A new operation belongs after the last slot, with a row of its own here; put anywhere earlier
  // it would shift the later ones, and callers built on the old numbers would reach the wrong
  // operation.
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

}  // namespace

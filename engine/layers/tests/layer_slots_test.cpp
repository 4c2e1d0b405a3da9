// The layer interfaces are called by slot from the main program and the
// other engine parts. Each row fails when an operation moves.

#include <gtest/gtest.h>

#include <initializer_list>

#include "itf_layer.h"
#include "itf_raster_layer.h"
#include "itf_track_cancel.h"
#include "slot_test_util.h"

using namespace korvath_map;

namespace {

void ExpectSlots(std::initializer_list<test::SlotCase> rows) {
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

TEST(LayerSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT(ITF_Layer::DrawInCache, 11),       SLOT(ITF_Layer::Draw, 12),
      SLOT(ITF_Layer::DrawToCache, 13),       SLOT(ITF_Layer::DrawSelectionToCache, 14),
      SLOT(ITF_Layer::GetExtent, 15),         SLOT(ITF_Layer::GetMapUnits, 16),
      SLOT(ITF_Layer::GetScaleFactor, 17),    SLOT(ITF_Layer::SetName, 18),
      SLOT(ITF_Layer::GetName, 19),           SLOT(ITF_Layer::SetVisible, 20),
      SLOT(ITF_Layer::IsVisible, 21),         SLOT(ITF_Layer::SetUserByte, 22),
      SLOT(ITF_Layer::GetUserByte, 23),       SLOT(ITF_Layer::SetScaleRange, 24),
      SLOT(ITF_Layer::GetScaleRange, 25),     SLOT(ITF_Layer::SetUserValue, 26),
      SLOT(ITF_Layer::GetUserValue, 27),      SLOT(ITF_Layer::SetSelectable, 28),
      SLOT(ITF_Layer::IsSelectable, 29),      SLOT(ITF_Layer::SelectByEnvelope, 30),
      SLOT(ITF_Layer::SetSelectEnvelope, 31), SLOT(ITF_Layer::SubtractSelectEnvelope, 32),
      SLOT(ITF_Layer::GetSelectionCount, 33), SLOT(ITF_Layer::ClearSelection, 34),
  });
}

TEST(EditLayerSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT(ITF_EditLayer::BeginOperation, 11),
      SLOT(ITF_EditLayer::CanUndo, 12),
      SLOT(ITF_EditLayer::CanRedo, 13),
      SLOT(ITF_EditLayer::Undo, 14),
      SLOT(ITF_EditLayer::Redo, 15),
      SLOT(ITF_EditLayer::DiscardEdits, 16),
      SLOT(ITF_EditLayer::SaveEdits, 17),
      SLOT(ITF_EditLayer::IsModified, 18),
      SLOT(ITF_EditLayer::Flush, 19),
  });
}

// The group continues the layer's slots.
TEST(GroupLayerSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT(ITF_GroupLayer::AddLayer, 35),
      SLOT(ITF_GroupLayer::RemoveLayerAt, 36),
      SLOT(ITF_GroupLayer::RemoveLayer, 37),
      SLOT(ITF_GroupLayer::GetLayer, 38),
      SLOT(ITF_GroupLayer::MoveLayer, 39),
      SLOT(ITF_GroupLayer::RemoveAllLayers, 40),
      SLOT(ITF_GroupLayer::GetLayerCount, 41),
      SLOT(ITF_GroupLayer::GetTotalLayerCount, 42),
  });
}

// The raster layer continues the layer's slots too.
TEST(RasterLayerSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT(ITF_RasterLayer::Open, 35),
      SLOT(ITF_RasterLayer::GetPath, 36),
  });
}

TEST(TrackCancelSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT(ITF_TrackCancel::Cancelled, 11),
      SLOT(ITF_TrackCancel::Progress, 12),
  });
}

}  // namespace

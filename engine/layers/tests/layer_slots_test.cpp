// The layer interfaces are called by slot from the main program and the
// other engine parts. Each row fails when an operation moves.

#include <gtest/gtest.h>

#include <initializer_list>

#include "itf_layer.h"
#include "itf_raster_layer.h"
#include "itf_remote_layer.h"
#include "itf_track_cancel.h"
#include "itf_vector_layer_agent.h"
#include "slot_test_util.h"

using namespace korvath_map;

namespace {

// EXPECT rather than ASSERT lets one run list every operation that moved. An operation inserted in
// the middle shifts all those after it, so the first row reported usually points at the change.
void ExpectSlots(std::initializer_list<test::SlotCase> rows) {
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// The rows run without a gap from 11 to 34. The interfaces that continue this one start at 35, so
// even an operation added after ClearSelection would push theirs along and break their callers.
TEST(LayerSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT_CASE(ITF_Layer::DrawInCache, 11),       SLOT_CASE(ITF_Layer::Draw, 12),
      SLOT_CASE(ITF_Layer::DrawToCache, 13),       SLOT_CASE(ITF_Layer::DrawSelectionToCache, 14),
      SLOT_CASE(ITF_Layer::GetExtent, 15),         SLOT_CASE(ITF_Layer::GetMapUnits, 16),
      SLOT_CASE(ITF_Layer::GetScaleFactor, 17),    SLOT_CASE(ITF_Layer::SetName, 18),
      SLOT_CASE(ITF_Layer::GetName, 19),           SLOT_CASE(ITF_Layer::SetVisible, 20),
      SLOT_CASE(ITF_Layer::IsVisible, 21),         SLOT_CASE(ITF_Layer::SetUserByte, 22),
      SLOT_CASE(ITF_Layer::GetUserByte, 23),       SLOT_CASE(ITF_Layer::SetScaleRange, 24),
      SLOT_CASE(ITF_Layer::GetScaleRange, 25),     SLOT_CASE(ITF_Layer::SetUserValue, 26),
      SLOT_CASE(ITF_Layer::GetUserValue, 27),      SLOT_CASE(ITF_Layer::SetSelectable, 28),
      SLOT_CASE(ITF_Layer::IsSelectable, 29),      SLOT_CASE(ITF_Layer::SelectByEnvelope, 30),
      SLOT_CASE(ITF_Layer::SetSelectEnvelope, 31), SLOT_CASE(ITF_Layer::SubtractSelectEnvelope, 32),
      SLOT_CASE(ITF_Layer::GetSelectionCount, 33), SLOT_CASE(ITF_Layer::ClearSelection, 34),
  });
}

// These slots also start at 11 and do not continue the layer's: 14 is Undo here but
// DrawSelectionToCache in ITF_Layer. A caller must therefore hold a pointer to the right interface
// before it calls by number.
TEST(EditLayerSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT_CASE(ITF_EditLayer::BeginOperation, 11),
      SLOT_CASE(ITF_EditLayer::CanUndo, 12),
      SLOT_CASE(ITF_EditLayer::CanRedo, 13),
      SLOT_CASE(ITF_EditLayer::Undo, 14),
      SLOT_CASE(ITF_EditLayer::Redo, 15),
      SLOT_CASE(ITF_EditLayer::DiscardEdits, 16),
      SLOT_CASE(ITF_EditLayer::SaveEdits, 17),
      SLOT_CASE(ITF_EditLayer::IsModified, 18),
      SLOT_CASE(ITF_EditLayer::Flush, 19),
  });
}

// The group continues the layer's slots.
TEST(GroupLayerSlots, EveryOperationSitsInItsSlot) {
  // The first row comes straight after ClearSelection in slot 34. If the whole table fails by the
  // same amount, look for a change in ITF_Layer before looking here.
  ExpectSlots({
      SLOT_CASE(ITF_GroupLayer::AddLayer, 35),
      SLOT_CASE(ITF_GroupLayer::RemoveLayerAt, 36),
      SLOT_CASE(ITF_GroupLayer::RemoveLayer, 37),
      SLOT_CASE(ITF_GroupLayer::GetLayer, 38),
      SLOT_CASE(ITF_GroupLayer::MoveLayer, 39),
      SLOT_CASE(ITF_GroupLayer::RemoveAllLayers, 40),
      SLOT_CASE(ITF_GroupLayer::GetLayerCount, 41),
      SLOT_CASE(ITF_GroupLayer::GetTotalLayerCount, 42),
  });
}

// The web tile layer continues the layer's slots.
TEST(RemoteLayerSlots, EveryOperationSitsInItsSlot) {
  // The setter comes before the getter for hosts, map type and mode, but GetCacheDir at 44 comes
  // before SetCacheDir at 45. Swapping these two to match the others would make a caller of slot
  // 44 run the setter.
  ExpectSlots({
      SLOT_CASE(ITF_RemoteLayer::SetHosts, 35),
      SLOT_CASE(ITF_RemoteLayer::GetHosts, 36),
      SLOT_CASE(ITF_RemoteLayer::RequestRoute, 37),
      SLOT_CASE(ITF_RemoteLayer::GetRoute, 38),
      SLOT_CASE(ITF_RemoteLayer::ClearRoute, 39),
      SLOT_CASE(ITF_RemoteLayer::SetMapType, 40),
      SLOT_CASE(ITF_RemoteLayer::GetMapType, 41),
      SLOT_CASE(ITF_RemoteLayer::SetMode, 42),
      SLOT_CASE(ITF_RemoteLayer::GetMode, 43),
      SLOT_CASE(ITF_RemoteLayer::GetCacheDir, 44),
      SLOT_CASE(ITF_RemoteLayer::SetCacheDir, 45),
  });
}

// The raster layer continues the layer's slots too.
TEST(RasterLayerSlots, EveryOperationSitsInItsSlot) {
  // Slot 35 is Open here, AddLayer in a group and SetHosts in a web tile layer, so from 35 on a
  // slot number means nothing until the kind of layer is known.
  ExpectSlots({
      SLOT_CASE(ITF_RasterLayer::Open, 35),
      SLOT_CASE(ITF_RasterLayer::GetPath, 36),
  });
}

// Callers reach Cancelled and Progress by number as well, so the two must keep this order even
// though the interface is so small.
TEST(TrackCancelSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT_CASE(ITF_TrackCancel::Cancelled, 11),
      SLOT_CASE(ITF_TrackCancel::Progress, 12),
  });
}

// The agent is not a layer: its own operations follow ITF_Obj's.
TEST(VectorLayerAgentSlots, EveryOperationSitsInItsSlot) {
  using A = ITF_VectorLayerAgent;
  // Rows 0 to 6 are the operations of ITF_Obj, which the other tables leave out as they start at
  // 11 or later; a shift there shows in this table by name. The agent's own begin with Attach at
  // 7. The numbers run on without a gap to 55, so a new operation keeps every present slot in
  // place only if it goes after ReadFeatureRows.
  ExpectSlots({
      SLOT_CASE(A::Reserved, 0),
      SLOT_CASE(A::AddRef, 1),
      SLOT_CASE(A::Release, 2),
      SLOT_CASE(A::GetRefCount, 3),
      SLOT_CASE(A::QueryInterface, 4),
      SLOT_CASE(A::GetClassName, 5),
      SLOT_CASE(A::Clone, 6),
      SLOT_CASE(A::Attach, 7),
      SLOT_CASE(A::GetLayer, 8),
      SLOT_CASE(A::Detach, 9),
      SLOT_CASE(A::DetachChecked, 10),
      SLOT_CASE(A::CopyFeaturesToNewLayer, 11),
      SLOT_CASE(A::JoinPointsToNewLineLayer, 12),
      SLOT_CASE(A::GetLayerInfoText, 13),
      SLOT_CASE(A::GetLayerNoteText, 14),
      SLOT_CASE(A::SetLayerNoteText, 15),
      SLOT_CASE(A::GetColumnInfoStep, 16),
      SLOT_CASE(A::SetReferenceScale, 17),
      SLOT_CASE(A::GetReferenceScale, 18),
      SLOT_CASE(A::SelectByIds, 19),
      SLOT_CASE(A::DeselectByIds, 20),
      SLOT_CASE(A::GetSelectedIds, 21),
      SLOT_CASE(A::GetAllIds, 22),
      SLOT_CASE(A::QueryIds, 23),
      SLOT_CASE(A::GetFeatureCount, 24),
      SLOT_CASE(A::DeleteFeature, 25),
      SLOT_CASE(A::CreateFeature, 26),
      SLOT_CASE(A::GetFeature, 27),
      SLOT_CASE(A::GetFeatureValues, 28),
      SLOT_CASE(A::IsOpen, 29),
      SLOT_CASE(A::GetColumnInfo, 30),
      SLOT_CASE(A::GetFields, 31),
      SLOT_CASE(A::SetLayerTag, 32),
      SLOT_CASE(A::GetLayerTag, 33),
      SLOT_CASE(A::SetLayerSymbol, 34),
      SLOT_CASE(A::GetLayerSymbol, 35),
      SLOT_CASE(A::LoadMetadataBytes, 36),
      SLOT_CASE(A::SaveMetadataBytes, 37),
      SLOT_CASE(A::SetClientValue, 38),
      SLOT_CASE(A::GetClientValue, 39),
      SLOT_CASE(A::SetValueSymbol, 40),
      SLOT_CASE(A::GetValueSymbol, 41),
      SLOT_CASE(A::GetValueSymbolAt, 42),
      SLOT_CASE(A::GetValueSymbolCount, 43),
      SLOT_CASE(A::ClearValueSymbols, 44),
      SLOT_CASE(A::SetDisplayFieldIndex, 45),
      SLOT_CASE(A::GetDisplayFieldIndex, 46),
      SLOT_CASE(A::SetClientFlag, 47),
      SLOT_CASE(A::GetClientFlag, 48),
      SLOT_CASE(A::IsEditRefused, 49),
      SLOT_CASE(A::SetLabelField, 50),
      SLOT_CASE(A::GetLabelField, 51),
      SLOT_CASE(A::IsGoogleKind, 52),
      SLOT_CASE(A::GetMaxId, 53),
      SLOT_CASE(A::SelectIdsWhere, 54),
      SLOT_CASE(A::ReadFeatureRows, 55),
  });
}

}  // namespace

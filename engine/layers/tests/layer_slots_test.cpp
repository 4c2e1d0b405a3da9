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

// The web tile layer continues the layer's slots.
TEST(RemoteLayerSlots, EveryOperationSitsInItsSlot) {
  ExpectSlots({
      SLOT(ITF_RemoteLayer::SetHosts, 35),
      SLOT(ITF_RemoteLayer::GetHosts, 36),
      SLOT(ITF_RemoteLayer::RequestRoute, 37),
      SLOT(ITF_RemoteLayer::GetRoute, 38),
      SLOT(ITF_RemoteLayer::ClearRoute, 39),
      SLOT(ITF_RemoteLayer::SetMapType, 40),
      SLOT(ITF_RemoteLayer::GetMapType, 41),
      SLOT(ITF_RemoteLayer::SetMode, 42),
      SLOT(ITF_RemoteLayer::GetMode, 43),
      SLOT(ITF_RemoteLayer::GetCacheDir, 44),
      SLOT(ITF_RemoteLayer::SetCacheDir, 45),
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

// The agent is not a layer: its own operations follow ITF_Obj's.
TEST(VectorLayerAgentSlots, EveryOperationSitsInItsSlot) {
  using A = ITF_VectorLayerAgent;
  ExpectSlots({
      SLOT(A::Reserved, 0),
      SLOT(A::AddRef, 1),
      SLOT(A::Release, 2),
      SLOT(A::GetRefCount, 3),
      SLOT(A::QueryInterface, 4),
      SLOT(A::GetClassName, 5),
      SLOT(A::Clone, 6),
      SLOT(A::Attach, 7),
      SLOT(A::GetLayer, 8),
      SLOT(A::Detach, 9),
      SLOT(A::DetachChecked, 10),
      SLOT(A::CopyFeaturesToNewLayer, 11),
      SLOT(A::JoinPointsToNewLineLayer, 12),
      SLOT(A::GetLayerInfoText, 13),
      SLOT(A::GetLayerNoteText, 14),
      SLOT(A::SetLayerNoteText, 15),
      SLOT(A::GetColumnInfoStep, 16),
      SLOT(A::SetReferenceScale, 17),
      SLOT(A::GetReferenceScale, 18),
      SLOT(A::SelectByIds, 19),
      SLOT(A::DeselectByIds, 20),
      SLOT(A::GetSelectedIds, 21),
      SLOT(A::GetAllIds, 22),
      SLOT(A::QueryIds, 23),
      SLOT(A::GetFeatureCount, 24),
      SLOT(A::DeleteFeature, 25),
      SLOT(A::CreateFeature, 26),
      SLOT(A::GetFeature, 27),
      SLOT(A::GetFeatureValues, 28),
      SLOT(A::IsOpen, 29),
      SLOT(A::GetColumnInfo, 30),
      SLOT(A::GetFields, 31),
      SLOT(A::SetLayerTag, 32),
      SLOT(A::GetLayerTag, 33),
      SLOT(A::SetLayerSymbol, 34),
      SLOT(A::GetLayerSymbol, 35),
      SLOT(A::LoadMetadataBytes, 36),
      SLOT(A::SaveMetadataBytes, 37),
      SLOT(A::SetClientValue, 38),
      SLOT(A::GetClientValue, 39),
      SLOT(A::SetValueSymbol, 40),
      SLOT(A::GetValueSymbol, 41),
      SLOT(A::GetValueSymbolAt, 42),
      SLOT(A::GetValueSymbolCount, 43),
      SLOT(A::ClearValueSymbols, 44),
      SLOT(A::SetDisplayFieldIndex, 45),
      SLOT(A::GetDisplayFieldIndex, 46),
      SLOT(A::SetClientFlag, 47),
      SLOT(A::GetClientFlag, 48),
      SLOT(A::IsEditRefused, 49),
      SLOT(A::SetLabelField, 50),
      SLOT(A::GetLabelField, 51),
      SLOT(A::IsGoogleKind, 52),
      SLOT(A::GetMaxId, 53),
      SLOT(A::SelectIdsWhere, 54),
      SLOT(A::ReadFeatureRows, 55),
  });
}

}  // namespace

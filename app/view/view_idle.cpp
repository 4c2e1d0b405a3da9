// The buttons the application's idle handler refreshes through the view.
// The sketch check belongs to collection and is only recorded
// (stand_in_calls.h); the vertex-edit buttons are vertex editing's.

#include <QPushButton>
#include <string>

#include "cmd_band_helper.h"
#include "kel_mapper_view.h"
#include "map_frame.h"
#include "resource_ids.h"
#include "stand_in_calls.h"
#include "workspace_mgr.h"

namespace {

constexpr int kCollectBand = 0;

}  // namespace

void CKel_MapperView::UpdateButton(ViewButton button) {
  const CCollectStatus& collect = *m_collect;
  const bool hasLayers = m_map && m_map->GetLayerCount() > 0;
  const bool gpsMode = collect.GetMode() == CCollectStatus::kCollectGnss;
  const bool collectionWork = m_workspace->GetTaskType() == kCollectionTask;
  switch (button) {
    case ViewButton::CollectMode:
      EnableBandButton(ID_WORK_COLLECT_MODE,
                       collectionWork ? !collect.IsBusy() && hasLayers : m_faultStore.IsOpen());
      return;
    case ViewButton::GpsCollect: {
      bool enabled = true;
      if (collectionWork) {
        const bool collectingPoint =
            collect.IsCollecting() && m_workspace->GetEditGeomType() == kPointKind;
        enabled =
            !collectingPoint && !collect.IsInserting() && hasLayers && IsGnssOpen() && gpsMode;
      }
      EnableBandButton(ID_WORK_GPS_COLLECT, enabled);
      return;
    }
    case ViewButton::LayerCombo:
      EnableBandButton(CCmdBandHelper::kComboId, !collect.IsBusy());
      return;
    case ViewButton::InsertPoint:
      m_insertPointButton->setVisible(!collect.IsCollecting() && gpsMode &&
                                      m_workspace->GetEditGeomType() != kPointKind && hasLayers);
      m_insertPointButton->setEnabled(!collect.IsInserting() && IsGnssOpen());
      return;
    case ViewButton::PickPoint:
      if (m_frame)
        m_frame->GetCmdBands().EnableButton(CCmdBandHelper::kEditBand, ID_TOOL_PICK_COORDINATE,
                                            !m_workspace->IsProjectClosed());
      return;
    default:
      if (UpdateVertexButton(button)) return;
      RecordStandInCall("CKel_MapperView::UpdateButton " +
                        std::to_string(static_cast<int>(button)));
      return;
  }
}

void CKel_MapperView::EnableBandButton(UINT command, bool enable) {
  if (m_frame) m_frame->GetCmdBands().EnableButton(kCollectBand, command, enable);
}

void CKel_MapperView::SetBandButtonImage(UINT command, int image) {
  if (m_frame) m_frame->GetCmdBands().SetButtonImage(kCollectBand, command, image);
}

bool CKel_MapperView::IsGnssOpen() const { return m_frame && m_frame->IsGnssSourceOpen(); }

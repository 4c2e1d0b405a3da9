// Band 0's work buttons by the open project's task type: their pictures,
// which the task's row and the edit layer's kind choose, and what the
// third one (ID_WORK_BUTTON) does in each kind of work.

#include "comm_msghead.h"
#include "defects/dlg_fault_info.h"
#include "defects/fault_work.h"
#include "frame/cmd_band_helper.h"
#include "frame/map_frame.h"
#include "geo_gbk_field.h"
#include "meters/dlg_fill_meter.h"
#include "meters/dlg_tab_meter.h"
#include "meters/meter_frames.h"
#include "settings/band_pictures.h"
#include "settings/feature_kind.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "view/kel_mapper_view.h"
#include "view/view_menus.h"
#include "workspace/workspace_mgr.h"

void CKel_MapperView::SetupTaskButtons(int taskType) {
  OpenFaultStore(taskType);
  const TaskTypeRow* kind = FindTaskType(taskType);
  if (!kind) return;
  const UINT buttons[] = {ID_WORK_COLLECT_MODE, ID_WORK_GPS_COLLECT, ID_WORK_BUTTON};
  for (size_t i = 0; i < std::size(buttons); ++i)
    SetBandButtonImage(buttons[i], kind->workPictures[i]);
  if (kind->collects) {
    SelectEditLayer(Geo_string());
    OnLayerComboSelChange();
    return;
  }
  if (m_frame) m_frame->GetCmdBands().FillCombo({}, {});
  if (kind->workButton == WorkButton::CustomerMeter) m_rfidReader.Load();
}

// ID_WORK_GPS_COLLECT shows whether a collection runs, ID_WORK_COLLECT_MODE
// the edit layer's kind and the collection mode.
void CKel_MapperView::RefreshModeImages() {
  SetBandButtonImage(ID_WORK_GPS_COLLECT,
                     m_collect->IsCollecting() ? kBandPauseCollecting : kBandStartCollecting);
  const bool gps = m_collect->GetMode() == CCollectStatus::kCollectGnss;
  const FeatureKindRow& kind = FeatureKindRowOf(m_workspace->GetEditGeomType());
  SetBandButtonImage(ID_WORK_COLLECT_MODE, gps ? kind.gnssPicture : kind.tapPicture);
}

void CKel_MapperView::OnWorkButton() {
  switch (m_workspace->GetTaskKind().workButton) {
    case WorkButton::SketchMenu:
      RunPopup(CPopupMenu(CollectionMenu(), kPopupSketchEdit), mapToGlobal(QPoint(width(), 0)),
               PopupAlign::RightTop);
      return;
    case WorkButton::PoleDefects:
      OpenCurrentPoleFaults();
      return;
    case WorkButton::CustomerMeter:
      ReadCustomerMeter();
      return;
  }
}

void CKel_MapperView::OpenCurrentPoleFaults() {
  FaultFeatureRef current;
  if (!m_faultStore.GetCurrentFeature(current)) return;
  ZoomToGeometry(current.feature.get());
  CDlgFaultInfo faults(current.layerName, Geo_string(current.featureId), 1, this);
  faults.DoModal();
}

// The customer number on the tag asks the server for the customer's
// record, which reaches the meter dialog while it is open.
void CKel_MapperView::ReadCustomerMeter() {
  CMapComm* link = FaultWork() ? &FaultWork()->GetServerLink() : nullptr;
  Geo_string hardware, number;
  int cardType = 0;
  if (m_rfidReader.DetectCard(hardware, cardType) && m_rfidReader.ReadUserNumber(number)) {
    CGlobalData::GetInstance()->PlayToolSound();
    // The record of the month the meter page opens on.
    const CDlgFillMeter::ReadingDate today = CDlgFillMeter::GetReadingDate();
    Comm_Meter query;
    Geo_FillGbkField(query.gid, sizeof query.gid, number);
    query.myear = today.year;
    query.mmonth = today.month;
    SendMeterData(link, kCommServerId, kMsgMeterQuery, query);
  } else {
    number.clear();
    AfxMessageBox(L"用户编号获取失败！");
  }
  CDlgTabMeter meter(number, link, this);
  meter.DoModal();
}

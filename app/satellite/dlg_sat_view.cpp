/*
 * Joins two live records into satellite slots and passes these to the sky plot and the signal
 * bars. The constructor creates both controls without a size; PlaceControls gives them their
 * places on each resize. Refresh fills the slots first, then feeds the controls, and asks for
 * repainting last.
 */
#include "satellite/dlg_sat_view.h"

#include <algorithm>

#include "satellite/sat_ctrl.h"
#include "satellite/sat_pillar_ctrl.h"
#include "settings/global_data.h"
#include "ui/screen_metrics.h"

CDlgSatView::CDlgSatView(QWidget* parent) : CSatPage(IDD, parent) {
  GetContentArea()->setAutoFillBackground(true);
  QPalette ground = GetContentArea()->palette();
  ground.setColor(QPalette::Window, QColor(19, 19, 119));
  GetContentArea()->setPalette(ground);
  auto* skyPlot = new CSatCtrl;
  auto* bars = new CSatPillarCtrl;
  PlaceControl(skyPlot, IDC_SKY_PLOT, QRect());
  PlaceControl(bars, IDC_SIGNAL_BARS, QRect());
  m_skyPlot = skyPlot;
  m_bars = bars;
}

void CDlgSatView::resizeEvent(QResizeEvent* event) {
  CSatPage::resizeEvent(event);
  PlaceControls();
}

void CDlgSatView::PlaceControls() {
  // Both pointers are null until the end of the constructor, so a resize before then has nothing
  // to place.
  if (!m_skyPlot || !m_bars) return;
  const QRect client = GetContentArea()->rect();
  const int left = client.left(), top = client.top();
  const int width = client.width(), height = client.height();
  if (AssumedScreenHiRes()) {
    m_skyPlot->setGeometry(left + 14, top + 10, width - 28, 290);
    m_bars->setGeometry(left + 14, top + 308, width - 35, height - 325);
  } else {
    // The plot has a fixed height and the bars take the rest: in an area 320 high they start at
    // 154 and are 162 high.
    m_skyPlot->setGeometry(left + 7, top + 5, width - 14, 145);
    m_bars->setGeometry(left + 7, top + 154, width - 16, height - 158);
  }
}

void CDlgSatView::Refresh() {
  CGlobalData* global = CGlobalData::GetInstance();
  m_gsv = global->GetGsv();
  const CDataGPGSA gsa = global->GetGsa();
  // A record may list more satellites than there are slots; the rest are dropped.
  m_count = std::min(int(m_gsv.satellites.size()), kSlots);
  for (int i = 0; i < m_count; ++i) {
    const SatelliteInfo& satellite = m_gsv.satellites[size_t(i)];
    const bool used = std::find(gsa.prns.begin(), gsa.prns.end(), satellite.prn) != gsa.prns.end();
    m_slots[size_t(i)] = SatSlot{satellite.prn, satellite.elevation, satellite.azimuth,
                                 satellite.snr, satellite.system,    used ? 1 : 0};
  }
  for (int i = 0; i < m_count; ++i) {
    const SatSlot& s = m_slots[size_t(i)];
    m_skyPlot->SetSatellite(i, s.prn, s.elevation, s.azimuth, s.snr, s.system);
    m_skyPlot->SetSatelliteUsed(i, s.used != 0);
  }
  m_skyPlot->SetSatelliteCount(m_count);
  // The plot is told a count and the bars are not, so the bars receive all the slots.
  for (int i = 0; i < kSlots; ++i) {
    const SatSlot& s = m_slots[size_t(i)];
    m_bars->SetSatellite(i, s.prn, s.elevation, s.azimuth, s.snr, s.used != 0);
  }
  m_skyPlot->update();
  m_bars->update();
}

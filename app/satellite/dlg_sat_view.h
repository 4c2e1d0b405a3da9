#pragma once
// The "卫星视图" page (IDD_SAT_VIEW): the sky plot over the signal bars, on
// a dark blue ground. Each refresh takes the first twelve satellites of
// the live GSV record into the slots, marks those the GSA record uses, and
// hands them to both controls. Slots past the current count keep their
// last satellites, so the bars go on showing one that has left the list
// until its slot is taken again.

#include <array>

#include "nmea/nmea_gsv.h"
#include "resources/resource_ids.h"
#include "satellite/sat_page.h"
#include "satellite/sat_slot.h"

class CSatCtrl;
class CSatPillarCtrl;

class CDlgSatView : public CSatPage {
 public:
  static constexpr UINT IDD = IDD_SAT_VIEW;
  static constexpr int IDC_SKY_PLOT = 1016;
  static constexpr int IDC_SIGNAL_BARS = 1018;
  static constexpr int kSlots = 12;

  explicit CDlgSatView(QWidget* parent);

  void Refresh() override;
  int GetSlotCount() const { return m_count; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceControls();

  CDataGPGSV m_gsv;  // the last copy
  std::array<SatSlot, kSlots> m_slots{};
  int m_count = 0;
  CSatCtrl* m_skyPlot = nullptr;
  CSatPillarCtrl* m_bars = nullptr;
};

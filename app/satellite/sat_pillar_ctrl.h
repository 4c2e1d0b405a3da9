#pragma once
// The signal bars: one column per satellite slot (twelve), the bar's height
// the signal-to-noise ratio on a grid from 22 to 50, the number below it.
// A used satellite is a filled bar, an unused one an outline, and an
// unused one at 22 or less no bar. Drawn off screen, then shown in one
// piece.

#include <array>

#include "satellite/sat_slot.h"
#include "ui/owner_drawn.h"

class CSatPillarCtrl : public COwnerDrawn<QWidget> {
 public:
  static constexpr int kSlots = 12;
  static constexpr int kLowestLevel = 22;   // the grid's floor
  static constexpr int kHighestLevel = 50;  // a full bar
  static constexpr int kLevelStep = 7;      // signal per grid step

  explicit CSatPillarCtrl(QWidget* parent = nullptr);

  // False, changing nothing, for an index outside the slots.
  bool SetSatellite(int index, int prn, int elevation, int azimuth, int snr, bool used);

  // Where slot `index`'s bar stands at the current size: its outer
  // rectangle, before narrowing and before its height.
  RECT ColumnRect(int index) const;
  int GridStep() const;

 protected:
  void DrawItem(HDC dc, const RECT& client) override;

 private:
  void DrawGrid(HDC dc, const RECT& client) const;
  void DrawBars(HDC dc) const;

  std::array<SatSlot, kSlots> m_slots{};
  int m_margin;    // left of the first bar, where the levels are written
  int m_labelRow;  // the numbers under the bars
  int m_scale;     // 2 in high resolution
};

#pragma once
// The sky plot: the satellites in view placed by azimuth (clockwise from
// north, which is up) and elevation (the centre is the zenith), each a
// symbol for used, unused or the system-1 kind with its number on it, over
// the background picture with the 60-degree ring; the four direction marks
// on a rim just inside the plot's edge, the horizon a symbol inside the
// marks, so that marks and satellites never cover each other. Drawn off
// screen, then shown in one piece.

#include <QRect>
#include <array>

#include "satellite/sat_slot.h"
#include "ui/owner_drawn.h"

class CSatCtrl : public COwnerDrawn<QWidget> {
 public:
  static constexpr int kSlots = 50;

  explicit CSatCtrl(QWidget* parent = nullptr);
  ~CSatCtrl() override;

  // False, changing nothing, for an index outside the slots.
  bool SetSatellite(int index, int prn, int elevation, int azimuth, int snr, int system);
  bool SetSatelliteUsed(int index, bool used);
  // How many slots, from the first, are drawn (kept within the slots).
  void SetSatelliteCount(int count);
  int GetSatelliteCount() const { return m_count; }

  // Where satellite `index` stands on the plot of the last paint, and the
  // square its symbol covers.
  POINT SatellitePoint(int index) const;
  QRect SymbolRect(int index) const;
  // The square of direction mark `mark`: 0 north, 1 east, 2 south, 3 west.
  QRect MarkRect(int mark) const;

 protected:
  void DrawItem(HDC dc, const RECT& client) override;

 private:
  struct Pictures;

  void DrawMarks(HDC dc) const;
  void DrawSatellites(HDC dc) const;
  // The point at `distance` from the centre in the bearing `degrees`.
  POINT AtBearing(double degrees, double distance) const;

  std::array<SatSlot, kSlots> m_slots{};
  int m_count = 0;
  POINT m_centre{};
  int m_radius = 0;      // the rim, where the direction marks stand
  int m_skyRadius = 0;   // the horizon of the satellites
  Pictures* m_pictures;  // loaded for the resolution in force when made
};

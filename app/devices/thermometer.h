#pragma once
// A thermometer-style gauge drawn by the program: a vertical tube with a
// scale of long and short ticks and labels on its right, the caption
// written upwards on its left, a column in the tube up to the value, and a
// two-line readout of the pressure and the height at the bottom.
//
// Fed raw readings of the pressure sensor, it keeps the pressure p and the
// height derived from it: p = reading x 0.01 (pascals), the value shown is
// p / 100 (hectopascals, the readout's unit) and
//   height = (reference - p) x 0.0902255639 + offset   (metres),
// roughly 0.09 m per pascal near the ground.

#include <QWidget>
#include <string>

#include "ui/owner_drawn.h"

class Cthermometer : public COwnerDrawn<QWidget> {
 public:
  explicit Cthermometer(QWidget* parent = nullptr);

  void SetCaption(const std::wstring& caption);
  void SetTubeHalfWidth(int pixels);
  // The scale's ends; an empty scale keeps the column at its foot.
  void SetScale(float minimum, float maximum);
  // At least one of each.
  void SetDivisions(int major, int minorPerMajor);
  void SetBackgroundColor(COLORREF colour);

  // A raw reading: the value and the height follow, and the gauge repaints.
  void SetPressureReading(float reading);
  void SetReference(float pressure) { m_reference = pressure; }
  void SetOffset(float metres) { m_offset = metres; }

  float GetValue() const { return m_value; }
  float GetReference() const { return m_reference; }
  float GetOffset() const { return m_offset; }
  // The readout as it is drawn, its two lines joined by CR LF.
  std::wstring ReadoutText() const;

 protected:
  void DrawItem(HDC dc, const RECT& client) override;

 private:
  void DrawScale(HDC dc, int centreX, int baseY, int length) const;
  void DrawReadout(HDC dc, const RECT& client) const;
  void DrawCaption(HDC dc, int centreX, int baseY, int length) const;

  std::wstring m_caption = L"当前压强(Pa)";
  int m_halfWidth = 25;      // tube half-width, pixels
  float m_minimum = 0.0f;    // scale
  float m_maximum = 100.0f;  //
  int m_major = 5;           // labelled divisions
  int m_minor = 5;           // ticks per labelled division
  COLORREF m_background = RGB(0, 255, 255);
  COLORREF m_columnColour = RGB(255, 0, 0);
  COLORREF m_captionColour = RGB(0, 0, 255);
  COLORREF m_labelColour = RGB(255, 0, 0);
  float m_value = 0.0f;          // on the scale
  float m_reference = 90000.0f;  // pressure at the height `m_offset`
  float m_height = 0.0f;         // metres
  float m_offset = 0.0f;         // metres
  int m_longTick = 10;           // pixels
  int m_shortTick = 5;           // pixels
};

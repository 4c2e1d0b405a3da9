#pragma once
// A round compass dial drawn by the program: a scale of 0 to 360 degrees
// with four coloured quadrant bands and the cardinal marks "北", "东",
// "南", "西" that turn with the dial, a fixed index mark at the top and a
// diamond pointer. Dialogs place it and feed it headings; it takes no input.
//
// Angles are mathematical: degrees counter-clockwise from east, on a
// screen whose y grows downwards. The dial's start angle is where the
// scale's 0 stands; the scale runs clockwise from there.
//
// The frame, the ring and the hub change only with the size and the
// background colour, so they are drawn once into a cached picture that
// every paint starts from.

#include <QWidget>

#include "ui/owner_drawn.h"

// The colours of the program's compass dialogs: the pointer and the dial's
// background, and the boxes of readings beside the dial (value area and
// background, CKelsDataBoxCtrl::SetColors).
inline constexpr COLORREF kCompassPointerColour = RGB(250, 0, 0);
inline constexpr COLORREF kCompassBackgroundColour = RGB(204, 232, 207);
inline constexpr COLORREF kCompassBoxValueColour = kCompassBackgroundColour;
inline constexpr COLORREF kCompassBoxBackgroundColour = RGB(231, 243, 247);

class CCompassCtrl : public COwnerDrawn<QWidget> {
 public:
  explicit CCompassCtrl(QWidget* parent = nullptr);
  ~CCompassCtrl() override;

  // The pointer's value; one outside the scale points at its nearer end,
  // one that is not a number changes nothing.
  void SetValue(double heading);
  // Turns the dial: the scale's 0 goes `value` degrees (0 to 360, the
  // nearer end beyond) clockwise from the top. Changes under a degree from
  // the last turn are ignored.
  void SetDialValue(float value);
  // Both: the dial turns first.
  void SetValues(float pointer, float dial);
  void SetShowNeedle(bool show);  // the index mark
  void SetShowPointer(bool show);
  void SetPointerColor(COLORREF colour);
  void SetBkColor(COLORREF colour);

  double GetValue() const { return m_value; }
  float GetDialValue() const { return m_dialValue; }
  int GetStartAngle() const { return m_startAngle; }
  // How often the cached background was drawn.
  int BackgroundBuilds() const { return m_backgroundBuilds; }

 protected:
  // A new size redraws the background first.
  void DrawItem(HDC dc, const RECT& client) override;

 private:
  void SetGeometry(const RECT& client);
  void DropBackground();
  void BuildBackground(HDC like);
  void DrawBands(HDC dc) const;
  void DrawTicks(HDC dc) const;
  void DrawIndexMark(HDC dc) const;
  void DrawLabels(HDC dc) const;
  void DrawPointer(HDC dc) const;
  // The screen point at `radius` in the direction `degrees`.
  POINT At(double degrees, double radius) const;

  bool m_showBands = true;
  int m_startAngle = 90;  // where the scale's 0 stands
  int m_major = 12;       // labelled divisions
  int m_minor = 3;        // ticks per labelled division
  int m_labelDecimals = 0;
  double m_value = 0.0;      // the pointer's
  float m_dialValue = 0.0f;  // the last value that turned the dial
  double m_maximum = 360.0;
  double m_minimum = 0.0;
  bool m_showNeedle = true;  // the index mark
  bool m_showPointer = true;
  int m_tickUnit = 0;  // from the size: radius / 20
  int m_radius = 0;
  int m_centreX = 0;
  int m_centreY = 0;
  RECT m_client{};
  COLORREF m_pointerColour = RGB(255, 0, 0);
  COLORREF m_needleColour = RGB(0, 0, 255);
  COLORREF m_bandColours[4] = {RGB(255, 255, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 255, 255)};
  COLORREF m_background;
  COLORREF m_shadow;
  COLORREF m_highlight;
  HDC m_cacheDc = nullptr;  // the background, while it is valid
  HBITMAP m_cacheBitmap = nullptr;
  HGDIOBJ m_cacheOldBitmap = nullptr;
  int m_backgroundBuilds = 0;
};

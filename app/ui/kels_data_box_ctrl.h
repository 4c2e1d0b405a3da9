#pragma once
// A value box: a caption band over a coloured value area that shows a
// value with its unit in large text, or a latitude over a longitude in
// degrees and minutes. It draws itself off screen and shows the picture in
// one piece. The setters only store; the box shows them at its next
// repaint, except SetColors, which repaints.
//
// The box carries a pick list, hidden, whose selection messages end here.
// Taps on the box go no further.

#include <string>

#include "gdi/gdi_types.h"
#include "ui/owner_drawn.h"
#include "ui/scoped_gdi.h"
#include "win/window_messages_qt.h"

class CQ710DBComboBoxCtrl;

class CKelsDataBoxCtrl : public COwnerDrawn<QWidget>, public CWindowMessages {
 public:
  explicit CKelsDataBoxCtrl(QWidget* parent = nullptr);
  ~CKelsDataBoxCtrl() override;

  void SetTitle(const std::wstring& title) { m_caption = title; }
  const std::wstring& GetTitle() const { return m_caption; }
  // Line 0 is the value, line 1 the unit; other lines are ignored.
  void SetText(int line, const std::wstring& text);
  // Line 0 or 1 as set; empty for other lines.
  std::wstring GetText(int line) const { return line == 0 || line == 1 ? m_lines[line] : L""; }
  // Turns the large fonts on: mode 0 the largest, any other mode a middle size.
  void SetFontSize(int mode);
  void SetColors(COLORREF valueArea, COLORREF background);

  BOOL m_showCoordinates = FALSE;  // latitude over longitude instead of the lines
  double m_longitude = 0.0;
  double m_latitude = 0.0;
  BYTE m_useFontB = 0;  // the unit form in font B, the coordinates in font C

 protected:
  void DrawItem(HDC dc, const RECT& client) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  enum FontIndex { kCaption, kFontA, kFontB, kFontC, kFontCount };

  void CreateFonts();
  void DeleteFonts();
  FontRequest Spec(FontIndex index) const;
  void DrawValueLines(HDC dc, const RECT& area) const;
  void DrawCoordinates(HDC dc, const RECT& area) const;
  // One line, centred vertically in `area`; `align` places it across.
  void DrawLine(HDC dc, const std::wstring& text, FontIndex font, RECT area, UINT align) const;

  std::wstring m_caption;
  CQ710DBComboBoxCtrl* m_pickList;
  std::wstring m_lines[2];  // the value and the unit
  HFONT m_fonts[kFontCount] = {};
  BOOL m_largeFonts = FALSE;
  int m_largeFontMode = 0;
  COLORREF m_valueAreaColour = RGB(200, 200, 220);
  COLORREF m_backgroundColour = RGB(231, 243, 247);
};

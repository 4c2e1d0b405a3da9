#pragma once
// The colour picker's drop-down: 40 colour boxes in 8 columns, with an
// optional default box above them and a custom box below that leads to the
// RGB dialog. It is a popup window that holds the pointer while open (a tap
// outside lands here too), reports to its picker with the picker's colour
// messages (colour in wParam, 0 in lParam), and deletes itself when it
// closes.
//
// Boxes are numbered 0..39 for the colours, kCustomBox and kDefaultBox.

#include <QPointer>
#include <string>

#include "gdi/gdi_types.h"
#include "ui/owner_drawn.h"

class CColourPicker;

class CColourPopup : public COwnerDrawn<QWidget> {
 public:
  static constexpr int kNoBox = -1;
  static constexpr int kCustomBox = -2;
  static constexpr int kDefaultBox = -3;

  // Opens at once below `pickerOnScreen` (the picker's rectangle on the
  // desktop), or above it when there is no room on the assumed screen.
  // Empty texts leave out their boxes.
  CColourPopup(CColourPicker* picker, const QRect& pickerOnScreen, COLORREF colour,
               const std::wstring& defaultText, const std::wstring& customText);

  // Where a box lies in the popup; empty for a box it does not have.
  QRect BoxRect(int box) const;
  int GetSelectedBox() const { return m_chosenBox; }
  int GetStartBox() const { return m_startBox; }

 protected:
  void DrawItem(HDC dc, const RECT& client) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Layout();
  void Place(const QRect& pickerOnScreen);
  int BoxAt(const QPoint& point) const;
  int FindStartBox() const;
  int NextBox(int key) const;
  // The box under the stylus becomes `box`; reports the change to the
  // picker when it changed, or always when `always`.
  void Choose(int box, bool always);
  void End(bool ok);
  void Notify(UINT message, COLORREF colour);
  void DrawBox(HDC dc, int box, const QRect& r);

  QPointer<CColourPicker> m_picker;
  std::wstring m_defaultText;
  std::wstring m_customText;
  int m_boxSize;
  int m_margin;
  int m_chosenBox = kNoBox;  // under the stylus
  int m_startBox = kNoBox;   // holds the starting colour
  QRect m_gridRect;
  QRect m_defaultRect;
  QRect m_customRect;
  COLORREF m_startColour;
  COLORREF m_colour;  // current
  bool m_ended = false;
};

#pragma once
// A drop-down button that shows a colour and lets the user pick another
// from a CColourPopup. It reports to the window above it (the dialog) with
// WM_COLOUR_... messages: wParam the colour (kDefaultColour for the default
// one), lParam its control id.
//
// In mode 1 the picked colour is the text colour; in any other mode
// (default 2) it is the background colour of the swatch. The height is
// fixed by the arrow; the width is at least twice the arrow's.

#include <QPushButton>
#include <string>

#include "gdi/gdi_types.h"
#include "ui/owner_drawn.h"
#include "win/window_messages_qt.h"

class CColourPicker : public COwnerDrawn<QPushButton>, public CWindowMessages {
 public:
  explicit CColourPicker(QWidget* parent = nullptr);

  COLORREF GetColour() const;
  // The colour of the current mode; redraws.
  void SetColour(COLORREF colour);
  void SetSelectionMode(int mode) { m_mode = mode; }
  // On: the shown colour follows the stylus over the popup's boxes.
  void SetTrackSelection(BOOL track) { m_trackSelection = track; }
  // Empty texts leave out the popup's default or custom box.
  void SetDefaultText(const std::wstring& text) { m_defaultText = text; }
  void SetCustomText(const std::wstring& text) { m_customText = text; }
  BOOL IsPopupOpen() const { return m_popupOpen; }

 protected:
  void DrawItem(HDC dc, const RECT& client) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OpenPopup();
  // On one line in the text colour, embossed when disabled.
  void DrawCaption(HDC dc, RECT area, const std::wstring& caption);
  void NotifyParent(UINT message, COLORREF colour);
  int ArrowWidth() const;
  RECT ArrowRect() const;

  BOOL m_popupOpen = FALSE;
  BOOL m_trackSelection = FALSE;
  COLORREF m_bkColour;
  COLORREF m_textColour;
  int m_mode = 2;
  std::wstring m_defaultText = L"系统颜色";
  std::wstring m_customText = L"用户自定义颜色";
};

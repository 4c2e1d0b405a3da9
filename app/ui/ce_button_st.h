#pragma once
// The program's owner-drawn push button: a picture and an optional caption,
// flat (a raised frame only while the pointer is over it) or raised. Three
// pictures: [0] pressed (also while hot), [1] normal, [2] disabled. A
// check-box button toggles on every click and stays drawn pressed while
// checked. The button owns its icons: replacing them or destroying the
// button destroys them.
//
// A click reaches the button first (check-box mode toggles) and then its
// clicked() listeners, the dialog's command. A double tap is a second tap.
// Derived buttons may replace the background and border steps.

#include <QPushButton>
#include <array>
#include <string>

#include "gdi/gdi_types.h"
#include "ui/owner_drawn.h"
#include "win/window_messages_qt.h"

// Button styles read when the button is made or restyled.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
// Dialog codes (WM_GETDLGCODE).
constexpr UINT DLGC_DEFPUSHBUTTON = 0x10;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x20;
constexpr UINT DLGC_BUTTON = 0x2000;

class CCeButtonST : public COwnerDrawn<QPushButton>, public CWindowMessages {
 public:
  enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2 };
  static constexpr DWORD BTNST_OK = 0;
  static constexpr DWORD BTNST_INVALIDALIGN = 4;
  static constexpr UINT_PTR kHoverTimer = 1;
  static constexpr UINT kHoverPeriodMs = 50;

  // Check-box mode when bit 0x2 of the style is set; a default button when
  // its type (the low five bits) is BS_DEFPUSHBUTTON.
  explicit CCeButtonST(QWidget* parent = nullptr, DWORD style = BS_PUSHBUTTON);
  ~CCeButtonST() override;

  DWORD SetFlat(BOOL flat, BOOL repaint = TRUE);
  DWORD SetFlatFocus(BOOL draw, BOOL repaint = TRUE);
  // 0, 1 or 2; anything else answers BTNST_INVALIDALIGN and changes nothing.
  DWORD SetAlign(int align, BOOL repaint = TRUE);
  int GetAlign() const { return m_align; }
  DWORD SetDrawBorder(BOOL draw, BOOL repaint = TRUE);
  // Takes the icons; without a pressed icon the button has no pictures.
  DWORD SetIcon(HICON pressed, int cxPressed, int cyPressed, HICON normal = nullptr,
                int cxNormal = 0, int cyNormal = 0, HICON disabled = nullptr, int cxDisabled = 0,
                int cyDisabled = 0);
  // The same from the program's pictures; id 0 for normal or disabled: none.
  DWORD SetIconIds(UINT pressed, int cxPressed, int cyPressed, UINT normal = 0, int cxNormal = 0,
                   int cyNormal = 0, UINT disabled = 0, int cxDisabled = 0, int cyDisabled = 0);
  // BS_PUSHBUTTON or BS_DEFPUSHBUTTON sets the default flag.
  void SetButtonStyle(DWORD style);
  UINT GetDlgCode() const;
  BOOL GetCheck() const { return m_checked; }
  void SetCheck(BOOL checked);
  BOOL IsHot() const { return m_hot; }
  // Where the caption is drawn: beside, below or before the picture, or
  // the whole button without one; centred there both ways and broken into
  // lines at its width.
  QRect CaptionRoom() const;

 protected:
  // Steps 4 and 5 of the drawing, in that order; both answer 0.
  virtual DWORD PaintBackground(HDC dc, const RECT* rect);
  virtual DWORD PaintBorder(HDC dc, const RECT* rect);

  void DrawItem(HDC dc, const RECT& client) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Picture {
    HICON icon = nullptr;
    int cx = 0;
    int cy = 0;
  };
  enum { kPressedPicture = 0, kNormalPicture = 1, kDisabledPicture = 2 };

  void OnClicked();
  void EndHotTracking();
  void FreeIcons();
  const Picture& ShownPicture() const;
  // The picture's place depends on whether a caption shares the button.
  void DrawPicture(HDC dc, const RECT& client, bool hasCaption);
  RECT CaptionArea(const RECT& client) const;
  void DrawCaption(HDC dc, RECT area, const std::wstring& caption);
  void Repaint(BOOL repaint);

  BOOL m_flat = TRUE;
  BOOL m_hot = FALSE;
  // The state of the drawing in progress.
  BOOL m_pressed = FALSE;
  BOOL m_focused = FALSE;
  BOOL m_disabled = FALSE;
  BOOL m_default = FALSE;
  BOOL m_checkBox = FALSE;
  int m_align = ST_ALIGN_HORIZ;
  BOOL m_drawBorder = TRUE;
  BOOL m_drawFlatFocus = FALSE;
  COLORREF m_bkHot, m_fgHot, m_bkOut, m_fgOut, m_bkFocus, m_fgFocus;
  std::array<Picture, 3> m_pictures;
  BOOL m_checked = FALSE;
  UINT_PTR m_hoverTimer = 0;
};

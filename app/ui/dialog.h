#pragma once
// The platform's dialog, the base of every dialog of the main program.
//
// A dialog is a frameless window with its own title strip at the top (the
// caption, and an OK button that runs command 1) and a content area below
// it, where derived dialogs place their controls in dialog units. Each
// control's object name is its control id in decimal ("1045"). A full-
// screen dialog (the default) covers the assumed screen; otherwise the
// window keeps its template size: the content area's, plus the strip.
//
// The handheld's flow is kept: OnInitDialog runs once, before the dialog
// first appears; buttons run OnCommand with their id, which turns 1 into
// OnOK and 2 into OnCancel; Escape and closing the window run OnCancel;
// EndDialog closes the dialog with the result DoModal returns. A dialog is
// a window with a handle: messages posted to it, and its timers, reach its
// WindowProc on the UI thread.

#include <QDialog>

#include "gdi/gdi_types.h"
#include "geo_message_box.h"  // the results IDOK, IDCANCEL
#include "win/window_messages_qt.h"

class CTitleStrip;
class QFrame;
class QPushButton;

class CDialog : public QDialog, public CWindowMessages {
 public:
  CDialog(UINT templateId, QWidget* parent);

  UINT GetTemplateId() const { return m_templateId; }

  // Runs the dialog through the modal-run service: IDOK, IDCANCEL or what
  // EndDialog was given. A dialog ended during OnInitDialog is never shown.
  int DoModal();
  void EndDialog(int result);
  // The control of that id; null when there is none.
  QWidget* GetDlgItem(int id) const;

  // A full-screen dialog covers the assumed screen; a floating one gets an
  // edge around its content. TRUE.
  virtual BOOL OnInitDialog();
  // 1 runs OnOK, 2 OnCancel; TRUE when the command was handled.
  virtual BOOL OnCommand(UINT id);
  virtual void OnOK();      // EndDialog(IDOK)
  virtual void OnCancel();  // EndDialog(IDCANCEL)

  void setVisible(bool visible) override;
  void done(int result) override;
  void reject() override;

 protected:
  // Where derived dialogs' controls live.
  QWidget* GetContentArea() const;
  // The content area's size in dialog units, for a dialog that is not full
  // screen.
  void SetTemplateSize(int cx, int cy);
  // A page that its owner places inside its own window: no title strip (so
  // no caption), the content area fills the dialog, and the dialog keeps
  // the size the owner gives it. Before the dialog is shown.
  void SetPageStyle();
  // Makes `control` the control `id` at `dialogUnits` in the content area.
  void PlaceControl(QWidget* control, int id, const QRect& dialogUnits);
  // A push button placed as a control, running OnCommand(id) when clicked.
  QPushButton* AddButton(int id, const QString& text, const QRect& dialogUnits);

  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // Off: the window keeps its template size (SetTemplateSize).
  BOOL m_bFullScreen = TRUE;

 private:
  // False when OnInitDialog ended the dialog.
  bool InitialiseOnce();

  int StripHeight() const;

  UINT m_templateId;
  CTitleStrip* m_titleStrip;
  bool m_page = false;  // inside its owner, without a title strip
  QFrame* m_content;
  bool m_initialised = false;
  bool m_ended = false;  // by EndDialog since the initialisation began
};

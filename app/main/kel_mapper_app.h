#pragma once
// The application object: the start-up order (the dialogs made by template
// id, document and main frame, data root, the first screen of the working
// mode, the clock timer), the refresh of the frame's and the view's buttons
// whenever the event loop is about to wait, the About box and the user's
// exit path. The dialogs it registers itself work over its frame and are
// removed with it.

#include <QMetaObject>
#include <QSize>
#include <memory>

#include "gdi/gdi_types.h"
#include "resources/resource_ids.h"

class CKel_MapperDoc;
class CMainFrame;

class CKel_MapperApp {
 public:
  CKel_MapperApp();
  ~CKel_MapperApp();
  CKel_MapperApp(const CKel_MapperApp&) = delete;
  CKel_MapperApp& operator=(const CKel_MapperApp&) = delete;

  // The main window gets a client area of `screen`. The first screen's
  // dialogs run inside. FALSE, with nothing shown, when the main frame
  // cannot be made.
  BOOL InitInstance(const QSize& screen);
  void OnIdle();
  // Asks, lets the view keep pending sketches, then destroys the frame and
  // the settings object and ends the event loop.
  void OnAppExit();
  void OnAppAbout();
  int ExitInstance() { return 0; }

  CMainFrame* GetMainWnd() const { return m_frame.get(); }
  CKel_MapperDoc* GetDocument() const { return m_doc.get(); }

 private:
  // The steps of InitInstance, in their order.
  void RegisterDialogs();
  void RegisterProgramDialogs();
  bool CreateMainFrame(const QSize& screen);
  void RefreshButtonsWhenIdle();
  // Says what became of a damaged configuration file and makes the data
  // folders.
  void OpenDataRoot();
  // The login and the task chooser in the network mode, the workspace
  // dialog otherwise.
  void ShowFirstScreen();

  std::unique_ptr<CKel_MapperDoc> m_doc;
  std::unique_ptr<CMainFrame> m_frame;
  QMetaObject::Connection m_idle;
  bool m_dialogsRegistered = false;  // RegisterProgramDialogs ran
};

#pragma once
// The application object: the start-up order (the locks of the program
// folder and of the data root, the dialogs made by template id, the main
// frame, the first screen of the working mode, the clock timer), the
// refresh of the frame's and the view's buttons whenever the event loop is
// about to wait, the About box and the user's exit path. The dialogs it
// registers itself work over its frame and are removed with it.

#include <QMetaObject>
#include <QSize>
#include <memory>

#include "gdi/gdi_types.h"
#include "geo_folder_lock.h"
#include "resources/resource_ids.h"

class CMainFrame;

class CKel_MapperApp {
 public:
  CKel_MapperApp();
  ~CKel_MapperApp();
  CKel_MapperApp(const CKel_MapperApp&) = delete;
  CKel_MapperApp& operator=(const CKel_MapperApp&) = delete;

  // The main window gets a client area of `screen`. The first screen's
  // dialogs run inside. FALSE when another program runs on the program
  // folder (said with kAlreadyRunning) or on the data root
  // (DataRootInUseText), or either cannot be locked (TakeFolderLock; both
  // folder_lock_texts.h), and, with nothing shown, when the main frame
  // cannot be made.
  BOOL InitInstance(const QSize& screen);
  void OnIdle();
  // Asks, lets the view keep pending sketches, asks again while records
  // wait for the backup in memory only (kUnbackedAtExit), then destroys
  // the frame and the settings object and ends the event loop.
  void OnAppExit();
  void OnAppAbout();
  int ExitInstance() { return 0; }

  CMainFrame* GetMainWnd() const { return m_frame.get(); }

  // What a second start on a program folder in use is told.
  static constexpr const wchar_t* kAlreadyRunning =
      L"程序已在运行，同一程序目录不能同时运行两个程序！";
  // The exit's question while that many records wait for the backup in
  // memory alone.
  static constexpr const wchar_t* kUnbackedAtExit =
      L"%d条数据尚未备份，退出将丢失这些数据；可腾出存储空间或解除只读后再退出。是否仍要退出？";

 private:
  // The steps of InitInstance, in their order.
  // Two programs on one folder would hand out the same feature ids from
  // their own counters and upload over each other's backups: the lock of
  // the folder itself is held for the program's life, and the system lets
  // it go when the program dies. It writes nothing, so a folder that only
  // reads is locked as well; one that cannot be locked is not run. Then
  // the GNSS bridge a crashed run of this folder left is ended: no live
  // program owns it any more.
  bool LockProgramFolder();
  // Resolves the data root and holds it as the program folder is held,
  // before anything writes into it: two program folders may name one root
  // (on the storage card), and their programs would work on one project.
  bool HoldDataRoot();
  void RegisterDialogs();
  void RegisterProgramDialogs();
  bool CreateMainFrame(const QSize& screen);
  void RefreshButtonsWhenIdle();
  // Says what became of a damaged configuration file and of the data
  // root, and clears what a download cut short left in it.
  void OpenDataRoot();
  // The login and the task chooser in the network mode, the workspace
  // dialog otherwise.
  void ShowFirstScreen();

  Geo_FolderLock m_folderLock;  // held from the start to the object's end
  bool m_dataRootMade = false;  // InitDataRoot's answer at start
  std::unique_ptr<CMainFrame> m_frame;
  QMetaObject::Connection m_idle;
  bool m_dialogsRegistered = false;  // RegisterProgramDialogs ran
};

#pragma once
// The open and save file dialogs, with the handheld's constructor so the
// callers read as they were written:
//   CFileDialog dlg(FALSE, L"csv", L"*.csv", OFN_OVERWRITEPROMPT,
//                   L"控制点(*.csv)|*.csv|控制点(*.db)|*.db||", this);
//   if (dlg.DoModal() == IDOK) { Geo_string path = dlg.GetPathName(); ... }
// The filter is the program's form (file_filter.h). UI thread.

#include <QString>
#include <string>
#include <vector>

#include "gdi/gdi_types.h"
#include "geo_message_box.h"  // the results IDOK, IDCANCEL
#include "geo_string.h"

class QWidget;

// Saving over an existing file asks first.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
// The handheld's read-only check box; these dialogs never show one.
constexpr DWORD OFN_HIDEREADONLY = 0x4;

class CFileDialog {
 public:
  // `defaultExt` is added to a chosen name without an extension; a
  // `fileName` with wild cards only narrows the list, as on the handheld.
  CFileDialog(BOOL openFileDialog, const wchar_t* defaultExt = nullptr,
              const wchar_t* fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* filter = nullptr,
              QWidget* parent = nullptr);

  // Before DoModal: the title instead of "打开" or "另存为".
  void SetTitle(const wchar_t* title) { m_title = QString::fromWCharArray(title); }

  // IDOK with a chosen file, IDCANCEL.
  int DoModal();
  // The chosen path; empty before an IDOK.
  Geo_string GetPathName() const { return m_pathName; }

 private:
  QString Title() const;
  int RunReal();

  bool m_open;
  QString m_defaultExt;
  QString m_fileName;
  DWORD m_flags;
  QString m_filter;  // Qt's form
  QString m_title;   // empty: the mode's own
  QWidget* m_parent;
  Geo_string m_pathName;
};

// Test mode. Each run is recorded and takes the next queued choice: a path
// is chosen as it stands, an empty one cancels; an empty queue cancels.
struct FileDialogRecord {
  bool open = true;
  QString title;
  QString filter;  // Qt's form
  QString fileName;
};
void QueueFileDialogChoice(const std::wstring& path);
const std::vector<FileDialogRecord>& ShownFileDialogs();
void ClearFileDialogScript();  // the queue and the record

/*
 * Runs an open or save dialog to its end and keeps the path chosen. DoModal either shows a Qt file
 * dialog or, in test mode, records what would have been shown and answers from a queue. The queue
 * and the record belong to the whole process, so they carry over from one dialog to the next until
 * ClearFileDialogScript empties both.
 */
#include "ui/file_dialog.h"

#include <QFileDialog>
#include <deque>

#include "ui/file_filter.h"
#include "ui/screen_metrics.h"
#include "ui/ui_services.h"

namespace {

// Test mode's script and record.
std::deque<std::wstring> g_choices;
std::vector<FileDialogRecord> g_shown;

bool HasWildCard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExt, const wchar_t* fileName,
                         DWORD flags, const wchar_t* filter, QWidget* parent)
    : m_open(openFileDialog),
      m_defaultExt(QString::fromWCharArray(defaultExt ? defaultExt : L"")),
      m_fileName(QString::fromWCharArray(fileName ? fileName : L"")),
      m_flags(flags),
      m_filter(QtFileFilter(filter)),
      m_parent(parent) {}

QString CFileDialog::Title() const {
  if (!m_title.isEmpty()) return m_title;
  return m_open ? QStringLiteral("打开") : QStringLiteral("另存为");
}

int CFileDialog::DoModal() {
  if (!IsUiTestMode()) {
    return RunReal();
  }
  // Recorded before the choice is looked at, so a cancelled run is on record too.
  g_shown.push_back({m_open, Title(), m_filter, m_fileName});
  std::wstring choice;
  if (!g_choices.empty()) {
    choice = g_choices.front();
    g_choices.pop_front();
  }
  if (choice.empty()) {
    return IDCANCEL;
  }
  m_pathName = choice;
  return IDOK;
}

int CFileDialog::RunReal() {
  QFileDialog dialog(m_parent, Title(), QString(), m_filter);
  // Qt's own widget dialog is needed for the geometry set below to take effect.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_flags & OFN_OVERWRITEPROMPT));
  dialog.setDefaultSuffix(m_defaultExt);
  // A pattern such as "*.csv" is not a file's name, so it is not preselected.
  if (!m_fileName.isEmpty() && !HasWildCard(m_fileName)) {
    dialog.selectFile(m_fileName);
  }
  // Like the handheld's, the dialog covers the screen.
  dialog.setGeometry(QRect(AssumedScreenOrigin(), AssumedScreenSize()));
  // Returning here leaves m_pathName as it was before the run.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return IDCANCEL;
  }
  m_pathName = dialog.selectedFiles().constFirst().toStdWString();
  return IDOK;
}

void QueueFileDialogChoice(const std::wstring& path) { g_choices.push_back(path); }

const std::vector<FileDialogRecord>& ShownFileDialogs() { return g_shown; }

void ClearFileDialogScript() {
  g_choices.clear();
  g_shown.clear();
}

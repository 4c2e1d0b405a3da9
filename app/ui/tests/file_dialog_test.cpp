// File dialogs: the program's filters in Qt's form, the scripted choices of
// test mode, and a real dialog choosing a file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "real_ui_services.h"
#include "temp_folder.h"
#include "ui/file_dialog.h"
#include "ui/file_filter.h"

namespace {

// Checks how filter strings made of label and pattern pairs turn into Qt name filters, and how
// CFileDialog gets its answer. In the plain test DoModal takes the next queued choice and records
// the dialog. Under the RealFileDialog fixture a real QFileDialog opens instead, and a timer armed
// beforehand fills it in from inside its modal loop.
TEST(FileFilter, ProgramFiltersBecomeQtFilters) {
  // Patterns are split at ";", trimmed, and empty ones dropped, so "*.xls; *.csv ;" gives "*.xls
  // *.csv". A pair left with no pattern is skipped and the next one still counts, whereas an empty
  // label ends the list at once. "*.*" becomes "*", which in Qt also matches names without a dot.
  const struct {
    const wchar_t* program;
    const char* qt;
  } cases[] = {
      {L"控制点(*.csv)|*.csv||", "控制点(*.csv) (*.csv)"},
      {L"控制点(*.csv)|*.csv|控制点(*.db)|*.db||", "控制点(*.csv) (*.csv);;控制点(*.db) (*.db)"},
      {L"描述 (*.csv)|*.csv|All Files (*.*)|*.*||", "描述 (*.csv) (*.csv);;All Files (*.*) (*)"},
      {L"表格|*.xls;*.csv||", "表格 (*.xls *.csv)"},
      {L"表格|*.xls; *.csv ;||", "表格 (*.xls *.csv)"},
      {L"航点文件(*.csv)|*.csv", "航点文件(*.csv) (*.csv)"},  // no ending
      {L"空||文本|*.txt||", ""},                              // "||" ends the list
      {L"|*.txt|文本|*.txt||", ""},
      {L"无|;|文本|*.txt||", "文本 (*.txt)"},  // no patterns: left out
      {L"半|", ""},
      {L"", ""},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QtFileFilter(c.program), QString::fromUtf8(c.qt))
        << QString::fromUtf8(c.qt).toStdString();
  }
}

TEST(FileDialog, TestModeTakesTheQueuedChoicesAndRecordsEachDialog) {
  // Choices are used up in the order queued: the first answers the save dialog, the empty one the
  // first run of the open dialog.
  QueueFileDialogChoice(L"/data/控制点.csv");
  QueueFileDialogChoice(L"");
  CFileDialog save(FALSE, L"csv", L"*.csv", OFN_OVERWRITEPROMPT,
                   L"控制点(*.csv)|*.csv|控制点(*.db)|*.db||");
  CFileDialog open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"航点文件(*.csv)|*.csv||");

  EXPECT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), L"/data/控制点.csv");
  EXPECT_EQ(open.DoModal(), IDCANCEL);  // an empty choice
  EXPECT_EQ(open.GetPathName(), L"");
  EXPECT_EQ(open.DoModal(), IDCANCEL);  // nothing queued

  const auto& shown = ShownFileDialogs();
  // Each DoModal leaves a record, cancelled or not, so the open dialog counts twice.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_FALSE(shown[0].open);
  EXPECT_EQ(shown[0].title, QStringLiteral("另存为"));
  EXPECT_EQ(shown[0].filter, QStringLiteral("控制点(*.csv) (*.csv);;控制点(*.db) (*.db)"));
  EXPECT_EQ(shown[0].fileName, QStringLiteral("*.csv"));
  EXPECT_TRUE(shown[1].open);
  EXPECT_EQ(shown[1].title, QStringLiteral("打开"));
  EXPECT_EQ(shown[1].filter, QStringLiteral("航点文件(*.csv) (*.csv)"));
  EXPECT_EQ(shown[1].fileName, QString());
}

// Qt's file dialog reads file information on a thread of the Qt library,
// which is built without ThreadSanitizer: its joins are unseen, so the
// sanitizer reports races that are none.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNDER_THREAD_SANITIZER
#endif
#endif

class RealFileDialog : public RealUiServices {
 protected:
  void SetUp() override {
#ifdef UNDER_THREAD_SANITIZER
    // Skipping here returns before the base SetUp, and GoogleTest then leaves out the test body.
    GTEST_SKIP() << "the Qt library's own file-information thread";
#endif
    RealUiServices::SetUp();
  }
};

TEST_F(RealFileDialog, SavesUnderTheChosenNameWithTheDefaultExtension) {
  ombrix_test::TempFolder folder;
  QString title;
  QStringList filters;
  // DoModal blocks, so the timer has to be armed first; it fires once the dialog's event loop
  // runs, when the dialog is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    dialog->setDirectory(QString::fromStdString(folder.path()));
    dialog->selectFile(QStringLiteral("导出"));
    // QFileDialog makes accept() protected while QDialog has it public; the call is virtual and
    // still reaches the file dialog's own.
    static_cast<QDialog*>(dialog)->accept();
  });
  CFileDialog save(FALSE, L"csv", L"*.csv", OFN_OVERWRITEPROMPT,
                   L"控制点(*.csv)|*.csv|控制点(*.db)|*.db||");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(title, QStringLiteral("另存为"));
  EXPECT_EQ(filters, (QStringList{"控制点(*.csv) (*.csv)", "控制点(*.db) (*.db)"}));
  // The chosen "导出" replaces the proposed "*.csv" and gains the default extension.
  EXPECT_EQ(QString::fromStdWString(save.GetPathName()),
            QString::fromStdString(folder.join("导出.csv")));
  // A real dialog leaves no record in the list of test mode.
  EXPECT_TRUE(ShownFileDialogs().empty());
}

}  // namespace

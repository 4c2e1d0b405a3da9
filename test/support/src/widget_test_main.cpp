// Widget tests run in one QApplication, off screen unless the environment
// names another platform. Numbers on screen print with "." as the program
// prints them (LC_NUMERIC "C" right after the application is made, as the
// main program does). The UI services answer from scripts, which every
// test starts without; every test starts on the normal screen, as a new
// settings object holds it; the settings object reads and writes its files
// in a temporary program folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "program_folder.h"
#include "ui/screen_metrics.h"
#include "ui/ui_services.h"

namespace {

class FreshUiState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    ResetUiTestScripts();
    SetAssumedScreenHiRes(false);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  ombrix_test::ProgramFolder programFolder;
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  InstallUiServices(UiMode::Test);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshUiState);
  return RUN_ALL_TESTS();
}

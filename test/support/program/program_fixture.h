#pragma once
// What the program's tests share: a fresh temporary program folder for
// each test (the codec library linked in, so the server link can be made;
// the GNSS bridge's port moved to a free one, so no bridge of the machine
// is told anything), the working mode written before the start, and waits
// for what other processes make true.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "free_port.h"
#include "geo_message_box.h"
#include "gnss_source/parse_nmea.h"
#include "main/kel_mapper_app.h"
#include "main/main_frame.h"
#include "settings/global_data.h"
#include "temp_folder.h"
#include "ui/dialog.h"
#include "ui/dialog_registry.h"

namespace program_test {

namespace fs = std::filesystem;

// Waits up to 20 seconds, serving the event loop, for a condition another
// process or the timers make true; the bound only keeps a broken test from
// hanging.
template <class Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QTest::qWait(20);
  }
  return true;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* previous = std::getenv("OMBRIX_PROGRAM_DIR")) previousFolder = previous;
    setenv("OMBRIX_PROGRAM_DIR", folder.path().c_str(), 1);
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libmsgcodec_ce.so",
                       fs::path(folder.path()) / "libmsgcodec_ce.so");
    bridgePort = ombrix_test::FreePort();
    setenv("OMBRIX_GNSS_BRIDGE_PORT", std::to_string(bridgePort).c_str(), 1);
    CGlobalData::DestroyInstance();
    Geo_ClearRecordedMessages();
  }
  void TearDown() override {
    app.reset();
    for (UINT templateId : doubles) RegisterDialog(templateId, nullptr);
    CParseNMEA::DestroyInstance();
    CGlobalData::DestroyInstance();
    unsetenv("OMBRIX_GNSS_BRIDGE_PORT");
    if (previousFolder) {
      setenv("OMBRIX_PROGRAM_DIR", previousFolder->c_str(), 1);
    } else {
      unsetenv("OMBRIX_PROGRAM_DIR");
    }
  }

  // The working mode the next start reads.
  void WriteWorkingMode(int mode) {
    ASSERT_TRUE(CGlobalData::GetInstance()->WriteVersionMode(mode));
    CGlobalData::DestroyInstance();
  }
  // The application object through its start-up, at `screen`.
  CMainFrame& Start(QSize screen = QSize(240, 320)) {
    app = std::make_unique<CKel_MapperApp>();
    EXPECT_TRUE(app->InitInstance(screen));
    return *app->GetMainWnd();
  }
  fs::path Path(const std::string& name) const { return fs::path(folder.path()) / name; }
  // A bare dialog in the place of one the program does not make yet, run
  // and scripted like the real one; removed after the test.
  void RegisterDialogDouble(UINT templateId) {
    RegisterDialog(templateId, [templateId](QWidget* parent) {
      return std::make_unique<CDialog>(templateId, parent);
    });
    doubles.push_back(templateId);
  }

  const ombrix_test::TempFolder folder;
  std::optional<std::string> previousFolder;
  std::uint16_t bridgePort = 0;
  std::unique_ptr<CKel_MapperApp> app;
  std::vector<UINT> doubles;  // registered by the test
};

}  // namespace program_test

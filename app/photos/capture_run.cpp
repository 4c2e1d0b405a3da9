/*
 * Starts the helper, then polls for its exit code from a timer whose callback ends the local event
 * loop.
 */
#include "photos/capture_run.h"

#include <QEventLoop>
#include <QTimer>
#include <optional>

#include "started_program.h"

namespace {

// How often the wait asks whether the helper has ended.
constexpr int kCapturePollMs = 20;

}  // namespace

int RunCapture(const Geo_string& folder, const Geo_string& fileName) {
  Geo_StartedProgram capture;
  if (!capture.Start(L"Capture.exe", {folder, fileName})) return -1;
  QEventLoop loop;
  QTimer poll;
  std::optional<int> exitCode;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    exitCode = capture.PollExit();
    // Tests whether a code has arrived, not its value, so exit code 0 ends the wait too.
    if (exitCode) loop.quit();
  });
  poll.start(kCapturePollMs);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return *exitCode;
}

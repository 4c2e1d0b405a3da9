#pragma once
// The GNSS bridge over the program's lives: the program run in a child
// process with the built gnss_bridge and its simulated receiver, so that
// the test can kill it as a dead battery would and look for the bridges
// of its program folder that still run.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "self_child.h"
#include "wait_until.h"

namespace program_test {

// The program folder of the child, and the file where it reports.
inline const char* const kBridgeFolderVariable = "BRIDGE_CHILD_PROGRAM_DIR";
inline const char* const kBridgeProgressVariable = "BRIDGE_CHILD_PROGRESS";
// What the parent and the child wait at most for an event of the other.
inline constexpr auto kBridgeEventLimit = std::chrono::seconds(60);

// A fix every 200 ms for two minutes, from the receiver's opening.
inline std::string Walk() {
  std::string scenario = "info 24\n0 status 0 8 fix\n";
  for (int ms = 0; ms < 120000; ms += 200) {
    const int second = ms / 1000 % 60;
    scenario += std::to_string(ms) + " position 2014-03-15T08:23:" + (second < 10 ? "0" : "") +
                std::to_string(second) + " 31.5 121.25 12.5 8 0.02\n";
  }
  return scenario;
}

// The bridges of the program folder that run: processes started as its
// gnss_bridge, in the order of their ids.
inline std::vector<pid_t> BridgesOf(const fs::path& folder) {
  const std::string program = (folder / "gnss_bridge").string();
  std::vector<pid_t> bridges;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string id = entry.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string name;
    if (!std::getline(cmdline, name, '\0') || name != program) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) continue;
    const char state = line[nameEnd + 2];
    if (state != 'Z' && state != 'X') bridges.push_back(std::stoi(id));
  }
  std::sort(bridges.begin(), bridges.end());
  return bridges;
}

// The program started on the folder, receiver type 0: its GPS command
// starts the bridge.
inline CMainFrame* StartWithBridge(CKel_MapperApp& app) {
  if (!app.InitInstance(QSize(240, 320))) return nullptr;
  CGlobalData* global = CGlobalData::GetInstance();
  GpsConfig config = global->GetGpsConfig();
  config.HardType = 0;
  global->StoreGpsConfig(config);
  return app.GetMainWnd();
}

// The child's life on the folder its parent named: `prepare`, then the GPS
// on, a fix from the bridge, the bridge's process id reported, then the
// wait for the parent's kill.
template <class Prepare>
void OpenTheGpsUntilKilled(Prepare prepare) {
  const char* folder = std::getenv(kBridgeFolderVariable);
  const char* progress = std::getenv(kBridgeProgressVariable);
  if (!folder || !progress) GTEST_SKIP() << "started by its parent test only";
  setenv("OMBRIX_PROGRAM_DIR", folder, 1);
  CGlobalData::DestroyInstance();
  prepare(folder);
  CKel_MapperApp app;
  CMainFrame* frame = StartWithBridge(app);
  ASSERT_NE(frame, nullptr);
  frame->OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame->IsGnssSourceOpen());
  ASSERT_TRUE(Eventually([] { return CGlobalData::GetInstance()->HasFix(); }));
  std::ofstream(progress) << CParseNMEA::GetInstance()->GetBridgeProcessId() << "\n";
  const auto deadline = std::chrono::steady_clock::now() + kBridgeEventLimit;
  while (std::chrono::steady_clock::now() < deadline) QTest::qWait(20);
  FAIL() << "never killed";
}

// A child test of this program (`filter`) on the folder, reporting to
// `progress`; killed when it goes unless it was reaped.
class Child {
 public:
  Child(const std::string& filter, const std::string& folder, const fs::path& progress,
        const fs::path& log)
      : m_progress(progress) {
    setenv(kBridgeFolderVariable, folder.c_str(), 1);
    setenv(kBridgeProgressVariable, progress.c_str(), 1);
    m_pid = StartSelfChild(filter, log);
    unsetenv(kBridgeFolderVariable);
    unsetenv(kBridgeProgressVariable);
  }
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return m_pid > 0; }
  // Whether it ended (and was reaped) by now.
  bool Ended() {
    m_reaped = m_reaped || (m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == m_pid);
    return m_reaped;
  }
  // Whether it ended with exit code 0 within the limit; killed if not.
  bool ExitsNormally() {
    ombrix_test::WaitUntil([&] { return Ended(); }, kBridgeEventLimit);
    Kill();
    return WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
  }
  void Kill() {
    if (m_pid <= 0 || m_reaped) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &m_status, 0);
    m_reaped = true;
  }
  // The bridge a child of OpenTheGpsUntilKilled reports; 0 when it ended
  // first.
  pid_t ReportedBridge() {
    pid_t bridge = 0;
    ombrix_test::WaitUntil(
        [&] {
          // The whole line: the child may be writing it.
          std::ifstream progress(m_progress);
          std::string line;
          if (std::getline(progress, line) && !progress.eof()) bridge = std::stoi(line);
          return bridge > 0 || Ended();
        },
        kBridgeEventLimit);
    return bridge;
  }

 private:
  fs::path m_progress;
  pid_t m_pid = -1;
  bool m_reaped = false;
  int m_status = -1;
};

// A program folder with the built bridge and engine, and a receiver that
// walks; no bridge of it outlives the test.
class BridgeProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "gnss_bridge", Path("gnss_bridge"));
    // The child's engine binding loads the engine from its program folder.
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libcarto_ce.so", Path("libcarto_ce.so"));
    std::ofstream(Path("scenario.txt")) << Walk();
    setenv("OMBRIX_RECEIVER_SCENARIO", Path("scenario.txt").c_str(), 1);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    // None outlives a failed test.
    for (const pid_t bridge : BridgesOf(folder.path())) kill(bridge, SIGKILL);
    unsetenv("OMBRIX_RECEIVER_SCENARIO");
  }
};

}  // namespace program_test

/*
 * Starts the caster script on files written to a temporary folder, reads its JSON log back, and
 * runs the Qt event loop on the test's thread. Each log query rereads the file, so a test can poll
 * it through RunUntil while the caster is still writing. The environment variables are
 * process-wide, so the fixture sets them per test and clears them afterwards.
 */
#include "ntrip_fixture.h"

#include <stdlib.h>

#include <QCoreApplication>
#include <QThread>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

std::vector<std::string> ToolArguments(const ombrix_test::TempFolder& folder,
                                       const std::string& table, const std::string& users) {
  // Each temporary stream closes at the end of its statement, so both files are complete before
  // the server gets their paths.
  std::ofstream(folder.join("table.txt"), std::ios::binary) << table;
  std::ofstream(folder.join("users.json")) << users;
  return {"--table", folder.join("table.txt"), "--users", folder.join("users.json")};
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

LRESULT ReportWindow::WindowProc(UINT message, WPARAM, LPARAM) {
  reports.push_back({message, QThread::currentThread() == QCoreApplication::instance()->thread()});
  return 0;
}

CasterTool::CasterTool(const std::string& table, const std::vector<std::string>& script,
                       const std::string& users)
    : m_server(std::string(OMBRIX_SOURCE_DIR) + "/tools/ntripcaster/ntripcaster.py", m_log,
               m_folder.join("script.jsonl"), script, "the caster",
               ToolArguments(m_folder, table, users)) {}

std::vector<std::string> CasterTool::logLines() const {
  std::vector<std::string> lines;
  std::ifstream in(m_log);
  for (std::string line; std::getline(in, line);) {
    // A line caught half written normally lacks its closing brace; it is left out until a later
    // read.
    if (!line.empty() && line.back() == '}') lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> CasterTool::events(const std::string& event) const {
  std::vector<std::string> found;
  for (const std::string& line : logLines()) {
    if (ombrix_test::JsonField(line, "event") == event) found.push_back(line);
  }
  return found;
}

NtripTest::NtripTest() {
  static int argc = 1;
  static char name[] = "ntrip_tests";
  static char* argv[] = {name, nullptr};
  // Qt keeps references to argc and argv, hence the statics. The application is never deleted, so
  // later tests reuse it.
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  ::setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
  ::setenv("OMBRIX_PROTECT_KEY_FILE", m_config.join("protect.key").c_str(), 1);
}

NtripTest::~NtripTest() {
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("OMBRIX_PROTECT_KEY_FILE");
  ::unsetenv("OMBRIX_NTRIP_SILENCE_MS");
}

CasterSettings NtripTest::CasterAt(const std::string& address, int port) {
  CasterSettings settings{};
  // copy() adds no terminator; the zeroed struct and the spare last byte supply it, and a longer
  // address is cut.
  address.copy(settings.address, sizeof settings.address - 1);
  settings.port = port;
  settings.ggaInterval = 5;
  settings.boardType = 3;
  return settings;
}

bool NtripTest::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // The limit is tested only after `done` fails, so a condition that already holds succeeds even
    // with a zero limit.
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string NtripTest::ProgramFile(const std::string& name) const {
  return FileText(m_program.join(name));
}

std::string NtripTest::RegistryText() const {
  return FileText(m_config.join("ombrix/registry/HKEY_LOCAL_MACHINE.ini"));
}

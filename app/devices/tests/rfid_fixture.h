#pragma once
// A temporary program folder with the simulated RFID reader library in it
// (or without it, or the build that lacks RFID_PowerOff), a field of tags
// written to the scenario file OMBRIX_RFID_SIM names, the calls the library
// logged, and a registry of the test's own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program_folder.h"

namespace rfid_test {

enum class Library { Full, WithoutPowerOff, None };

class RfidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) m_previousConfig = previous;
    setenv("XDG_CONFIG_HOME", m_folder.join("config").c_str(), 1);
    setenv("OMBRIX_RFID_SIM", Scenario().c_str(), 1);
    Install(Library::Full);
  }
  void TearDown() override {
    unsetenv("OMBRIX_RFID_SIM");
    if (m_previousConfig)
      setenv("XDG_CONFIG_HOME", m_previousConfig->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  // Puts that library into the program folder as libJuno3ERFID.so.
  void Install(Library library) {
    namespace fs = std::filesystem;
    const fs::path installed = m_folder.join("libJuno3ERFID.so");
    fs::remove(installed);
    if (library == Library::None) return;
    fs::copy_file(
        library == Library::Full ? RFID_LIBRARY_PATH : RFID_LIBRARY_WITHOUT_POWER_OFF_PATH,
        installed);
  }

  std::string Scenario() const { return m_folder.join("rfid.txt"); }
  void WriteField(const std::string& lines) { std::ofstream(Scenario()) << lines; }
  std::string Field() const {
    std::ifstream in(Scenario());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The calls logged since the last look, one line each.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    std::ifstream in(Scenario() + ".log");
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    std::filesystem::remove(Scenario() + ".log");
    return calls;
  }

  ombrix_test::ProgramFolder m_folder;
  std::optional<std::string> m_previousConfig;
};

}  // namespace rfid_test

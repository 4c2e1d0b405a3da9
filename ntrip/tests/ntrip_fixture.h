#pragma once
// What the session's tests share: a program folder, a private registry and
// key file, the caster stand-in (tools/ntripcaster) as a peer, a window on
// this thread that records the reports posted to it, and the session's log.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "caster_session.h"
#include "program_folder.h"
#include "pty_pair.h"
#include "scripted_server.h"
#include "str2str_caster.h"
#include "temp_folder.h"
#include "win/window_messages_qt.h"

// A window that writes down the messages reaching it and whether each came
// on the thread that made it.
class ReportWindow : public CWindowMessages {
 public:
  struct Report {
    UINT message;
    bool onOwnThread;
  };
  std::vector<Report> reports;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Runs tools/ntripcaster/ntripcaster.py with a source table, users and
// script steps.
class CasterTool {
 public:
  CasterTool(const std::string& table, const std::vector<std::string>& script = {},
             const std::string& users = R"({"rover":"pa:ss"})");
  std::uint16_t port() const { return m_server.port(); }
  std::vector<std::string> logLines() const;
  // The log lines whose "event" is `event`.
  std::vector<std::string> events(const std::string& event) const;

 private:
  const ombrix_test::TempFolder m_folder;
  const std::string m_log = m_folder.join("caster.jsonl");
  const ombrix_test::ScriptedServer m_server;
};

// rtklib's caster and socat's terminal pairs, from the test support.
using ombrix_test::CanConnect;
using ombrix_test::PtyPair;
using ombrix_test::Str2Str;

class NtripTest : public ::testing::Test {
 protected:
  NtripTest();
  ~NtripTest() override;

  // The settings a session takes: this caster, no credentials.
  static CasterSettings CasterAt(const std::string& address, int port);
  // Processes this thread's events until `done` holds or `limit` passes.
  static bool RunUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(20));
  std::string ProgramFile(const std::string& name) const;
  std::string LogText() const { return ProgramFile("logView.txt"); }
  std::string RegistryText() const;

  const ombrix_test::TempFolder m_config;
  const ombrix_test::ProgramFolder m_program;
};

#pragma once
// Runs tools/dataserver/dataserver.py (with /usr/bin/python3) as the peer of
// a test: on 127.0.0.1, a free port, a JSON-lines log in a temporary folder
// and the given script steps (one JSON object per string).

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scripted_server.h"
#include "temp_folder.h"

class DataServer {
 public:
  // `users`: the simulator's user table as JSON text (--users); empty
  // keeps its own. `options`: the JSON object its answering modules read
  // (--options); empty gives none.
  explicit DataServer(const std::vector<std::string>& script = {}, const std::string& users = {},
                      const std::string& options = {});
  DataServer(const DataServer&) = delete;
  DataServer& operator=(const DataServer&) = delete;

  uint16_t port() const { return server.port(); }
  // Drops every open connection, as a lost link would; the log shows an
  // event "drop" for each, then its "close".
  void dropConnections() const;
  const std::string& folder() const { return tempFolder.path(); }
  // The file of its log, for a child process that reads how far it is.
  const std::string& logFile() const { return logPath; }
  std::vector<std::string> logLines() const;
  // Polls the log until `done` holds for its lines or the time is up; the
  // result is the last value of `done`.
  bool waitLog(const std::function<bool(const std::vector<std::string>&)>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // Lines of frames received (dir "in", with a type).
  std::vector<std::string> framesIn() const;

 private:
  const ombrix_test::TempFolder tempFolder;
  const std::string logPath = tempFolder.join("server.jsonl");
  const std::string usersPath = tempFolder.join("users.json");
  const std::string optionsPath = tempFolder.join("options.json");
  const ombrix_test::ScriptedServer server;
};

// The data-server simulator of a test and its log.

#include "data_server.h"

#include <signal.h>

#include <fstream>
#include <thread>

namespace {

// The arguments `flag` `path` with `json` written to `path` first; none
// for empty text.
std::vector<std::string> JsonArguments(const std::string& flag, const std::string& json,
                                       const std::string& path) {
  if (json.empty()) {
    return {};
  }
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // its path is handed on.
  std::ofstream(path) << json;
  return {flag, path};
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

// The folder and path members are declared before server, so they are ready when its arguments are
// evaluated, and both JSON files are written before its constructor runs. On destruction server
// goes first, while the folder member still lives.
DataServer::DataServer(const std::vector<std::string>& script, const std::string& users,
                       const std::string& options)
    : server(std::string(OMBRIX_SOURCE_DIR) + "/tools/dataserver/dataserver.py", logPath,
             tempFolder.join("script.jsonl"), script, "the simulator",
             Joined(JsonArguments("--users", users, usersPath),
                    JsonArguments("--options", options, optionsPath))) {}

std::vector<std::string> DataServer::logLines() const {
  std::vector<std::string> lines;
  // A log that cannot be opened yields no lines, so polling may begin before the file exists.
  std::ifstream in(logPath);
  std::string line;
  // A last line without its line break is still being written.
  while (std::getline(in, line) && !in.eof()) {
    if (!line.empty() && line.back() == '}') {
      lines.push_back(line);
    }
  }
  return lines;
}

// kill returns once the signal is sent, so connections may still be open afterwards; wait for the
// log's drop events before relying on the loss.
void DataServer::dropConnections() const { kill(server.pid(), SIGUSR1); }

std::vector<std::string> DataServer::framesIn() const {
  std::vector<std::string> frames;
  for (const std::string& line : logLines()) {
    if (ombrix_test::JsonField(line, "dir") == "in" &&
        !ombrix_test::JsonField(line, "type").empty()) {
      frames.push_back(line);
    }
  }
  return frames;
}

bool DataServer::waitLog(const std::function<bool(const std::vector<std::string>&)>& done,
                         std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Tested before the clock, so even a zero limit gets one look, and each round passes the whole
    // log, not just new lines.
    if (done(logLines())) {
      return true;
    }
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

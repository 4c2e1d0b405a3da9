// Starting and stopping the data-server simulator for a test.

#include "data_server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

DataServer::DataServer(const std::vector<std::string>& script) {
  char pattern[] = "/tmp/svrlink_test_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    throw std::runtime_error("no temporary folder");
  }
  tempFolder = pattern;
  logPath = tempFolder + "/server.jsonl";
  const std::string scriptPath = tempFolder + "/script.jsonl";
  {
    std::ofstream out(scriptPath);
    for (const std::string& step : script) {
      out << step << "\n";
    }
  }
  int fds[2];
  if (pipe(fds) != 0) {
    throw std::runtime_error("no pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string program = std::string(OMBRIX_SOURCE_DIR) + "/tools/dataserver/dataserver.py";
  std::vector<std::string> args = {"/usr/bin/python3", program, "--port", "0",
                                   "--log", logPath, "--script", scriptPath};
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start the simulator");
  }
  FILE* out = fdopen(fds[0], "r");
  char line[128] = {};
  unsigned port = 0;
  if (out == nullptr || std::fgets(line, sizeof line, out) == nullptr ||
      std::sscanf(line, "listening %u", &port) != 1) {
    if (out != nullptr) std::fclose(out);
    throw std::runtime_error("the simulator did not start");
  }
  std::fclose(out);
  listenPort = static_cast<uint16_t>(port);
}

DataServer::~DataServer() {
  if (child > 0) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(tempFolder, ignored);
}

std::vector<std::string> DataServer::logLines() const {
  std::vector<std::string> lines;
  std::ifstream in(logPath);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '}') {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> DataServer::framesIn() const {
  std::vector<std::string> frames;
  for (const std::string& line : logLines()) {
    if (!jsonField(line, "type").empty()) {
      frames.push_back(line);
    }
  }
  return frames;
}

bool DataServer::waitLog(const std::function<bool(const std::vector<std::string>&)>& done,
                         std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done(logLines())) {
      return true;
    }
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string jsonField(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const std::size_t at = line.find(tag);
  if (at == std::string::npos) {
    return {};
  }
  std::size_t start = at + tag.size();
  if (line[start] == '"') {
    const std::size_t end = line.find('"', start + 1);
    return line.substr(start + 1, end - start - 1);
  }
  if (line[start] == '[') {
    return line.substr(start, line.find(']', start) - start + 1);
  }
  const std::size_t end = line.find_first_of(",}", start);
  return line.substr(start, end - start);
}

std::string hexOf(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

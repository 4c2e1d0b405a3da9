// Starting and stopping the data-server simulator for a test.

#include "data_server.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "peer_program.h"

DataServer::DataServer(const std::vector<std::string>& script) {
  const std::string scriptPath = tempFolder.join("script.jsonl");
  {
    // The inner block closes the file, so the whole script is on disk before the simulator starts.
    std::ofstream out(scriptPath);
    for (const std::string& step : script) {
      out << step << "\n";
    }
  }
  const std::string program = std::string(OMBRIX_SOURCE_DIR) + "/tools/dataserver/dataserver.py";
  // Port 0 lets the system pick a free port, which the simulator then reports in its first line of
  // output.
  const ombrix_test::StartedProgram started = ombrix_test::StartProgram(
      {"/usr/bin/python3", program, "--port", "0", "--log", logPath, "--script", scriptPath});
  child = started.pid;
  FILE* out = fdopen(started.output, "r");
  char line[128] = {};
  unsigned port = 0;
  // fgets waits for that line, or returns null if the simulator ends without one. "listening
  // 40123" gives port 40123; any other text counts as a failed start.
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
    // Waiting reaps the child, so the simulator has ended once the destructor returns.
    waitpid(child, &status, 0);
  }
}

std::vector<std::string> DataServer::logLines() const {
  std::vector<std::string> lines;
  std::ifstream in(logPath);
  std::string line;
  while (std::getline(in, line)) {
    // The simulator may still be writing the log: a last line without its closing brace is half
    // written and is left for a later read.
    if (!line.empty() && line.back() == '}') {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> DataServer::framesIn() const {
  std::vector<std::string> frames;
  for (const std::string& line : logLines()) {
    // Only frames carry a type; other entries, such as the close event, are left out.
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
    // The condition is checked before the time, so it runs at least once, and it gets the whole
    // log each time, not just the new lines.
    if (done(logLines())) {
      return true;
    }
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A text search, not a JSON parser: it takes the first match of the quoted key with a colon right
// behind it. From {"type":18,"errors":[]} it gives 18 for type and [] for errors; strings lose
// their quotes. A missing key gives an empty string, just as an empty value does.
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

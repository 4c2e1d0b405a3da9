// Starting and stopping the web map stand-in for a test.

#include "tile_server.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "hex_text.h"
#include "peer_program.h"

namespace korvath_map::test {

namespace {

// Runs a Python tile server as a child process for the lifetime of a `TileServer` object. The
// constructor writes the script, starts the child and waits for the port it reports; `Host` builds
// addresses from that port, and the destructor ends the child. The log file is the only channel
// back: `Requests` reads it afresh on each call.
const std::string kProgram = std::string(OMBRIX_SOURCE_DIR) + "/tools/tileserver/tileserver.py";

// The string value of a key in one compact JSON line written by the
// server; its values hold no quotes or escapes.
std::string Field(const std::string& line, const std::string& key) {
  // The tag has no space after the colon, so only compact JSON matches. A missing key gives an
  // empty string.
  const std::string tag = "\"" + key + "\":\"";
  const size_t at = line.find(tag);
  if (at == std::string::npos) return {};
  const size_t start = at + tag.size();
  return line.substr(start, line.find('"', start) - start);
}

}  // namespace

TileServer::TileServer(const std::vector<std::string>& script) {
  const std::string scriptPath = m_folder.join("script.jsonl");
  {
    // The inner block closes the file, so the whole script is on disk before the child starts.
    std::ofstream out(scriptPath);
    for (const std::string& step : script) out << step << "\n";
  }
  // Port 0 lets the system choose a free port, so several servers can run side by side.
  const ombrix_test::StartedProgram started = ombrix_test::StartProgram(
      {"/usr/bin/python3", kProgram, "--port", "0", "--log", m_log, "--script", scriptPath});
  m_child = started.pid;
  FILE* out = fdopen(started.output, "r");
  char line[64] = {};
  unsigned port = 0;
  // `fgets` blocks until the child prints its line or closes its output, so a child that exits
  // early ends the wait.
  const bool listening =
      out && std::fgets(line, sizeof line, out) && std::sscanf(line, "listening %u", &port) == 1;
  if (out) std::fclose(out);
  if (!listening) throw std::runtime_error("the tile server did not start");
  m_port = static_cast<uint16_t>(port);
}

TileServer::~TileServer() {
  kill(m_child, SIGTERM);
  int status = 0;
  // Waiting reaps the child, and it has ended before the members, `m_folder` among them, are
  // destroyed.
  waitpid(m_child, &status, 0);
}

std::wstring TileServer::Host(int last) const {
  return L"127.0.0." + std::to_wstring(last) + L":" + std::to_wstring(m_port);
}

std::vector<ServedRequest> TileServer::Requests() const {
  std::vector<ServedRequest> served;
  std::ifstream in(m_log);
  for (std::string line; std::getline(in, line);) {
    // The server may be writing while this reads; a line without its closing brace is incomplete
    // and is left for a later call.
    if (line.empty() || line.back() != '}') continue;
    const std::vector<uint8_t> bytes = ombrix_test::BytesOfHex(Field(line, "hex"));
    served.push_back(
        {Field(line, "local"), Field(line, "path"), std::string(bytes.begin(), bytes.end())});
  }
  return served;
}

std::string TileServer::TileBytes(const std::string& code, int x, int y) {
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", kProgram, "--tile", code, std::to_string(x), std::to_string(y)});
  // The program prints the tile as hex text; only its first line is decoded.
  const std::vector<uint8_t> bytes =
      ombrix_test::BytesOfHex(run.output.substr(0, run.output.find('\n')));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace korvath_map::test

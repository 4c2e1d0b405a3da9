// The web map stand-in of a test and its log.

#include "tile_server.h"

#include <fstream>

#include "hex_text.h"
#include "peer_program.h"

namespace korvath_map::test {

namespace {

const std::string kProgram = std::string(OMBRIX_SOURCE_DIR) + "/tools/tileserver/tileserver.py";

}  // namespace

// The server needs the folder and the log path, which are declared before it and so are built
// first. Destruction runs the other way: the server is stopped before its folder is removed.
TileServer::TileServer(const std::vector<std::string>& script)
    : m_server(kProgram, m_log, m_folder.join("script.jsonl"), script, "the tile server") {}

std::wstring TileServer::Host(int last) const {
  return L"127.0.0." + std::to_wstring(last) + L":" + std::to_wstring(m_server.port());
}

std::vector<ServedRequest> TileServer::Requests() const {
  std::vector<ServedRequest> served;
  std::ifstream in(m_log);
  for (std::string line; std::getline(in, line);) {
    // The server may be in the middle of writing a line. One without its closing brace is left
    // out, and a later call, which reads the log from the start, finds it whole.
    if (line.empty() || line.back() != '}') continue;
    const std::vector<uint8_t> bytes = ombrix_test::BytesOfHex(ombrix_test::JsonField(line, "hex"));
    served.push_back({ombrix_test::JsonField(line, "local"), ombrix_test::JsonField(line, "path"),
                      std::string(bytes.begin(), bytes.end())});
  }
  return served;
}

std::string TileServer::TileBytes(const std::string& code, int x, int y) {
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", kProgram, "--tile", code, std::to_string(x), std::to_string(y)});
  // Only the first line is decoded, since BytesOfHex throws on a line break; a run without output
  // gives an empty body.
  const std::vector<uint8_t> bytes =
      ombrix_test::BytesOfHex(run.output.substr(0, run.output.find('\n')));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace korvath_map::test

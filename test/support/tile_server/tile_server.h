#pragma once
// Runs tools/tileserver/tileserver.py (with /usr/bin/python3) as the web
// map services of a test: on 127.0.0.1 and 127.0.0.2, one free port, a
// JSON-lines log of the requests in a temporary folder, and the given
// script steps (one JSON object per string).

#include <cstdint>
#include <string>
#include <vector>

#include "scripted_server.h"
#include "temp_folder.h"

namespace korvath_map::test {

// One logged request.
struct ServedRequest {
  std::string local;    // the address it reached
  std::string path;     // of its first line
  std::string request;  // every byte received
};

class TileServer {
 public:
  explicit TileServer(const std::vector<std::string>& script = {});

  uint16_t port() const { return m_server.port(); }
  // "127.0.0.1:<port>"; the last byte of the address as given.
  std::wstring Host(int last = 1) const;
  std::vector<ServedRequest> Requests() const;
  // The body the server answers a tile request with by default.
  static std::string TileBytes(const std::string& code, int x, int y);

 private:
  const ombrix_test::TempFolder m_folder;
  const std::string m_log = m_folder.join("requests.jsonl");
  const ombrix_test::ScriptedServer m_server;
};

}  // namespace korvath_map::test

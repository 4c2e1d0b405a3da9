// The request frames sent through a real link to the data-server simulator
// on 127.0.0.1: it finds each whole and sound, and logs the values sent and
// never a password.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "data_server.h"
#include "hex_text.h"
#include "map_comm.h"
#include "request_cases.h"
#include "scripted_server.h"

namespace {

using ombrix_test::JsonField;

// Sends all the cases over one connection, then compares the simulator's line for each frame with
// the case at the same position.
TEST(RequestsAtTheServer, EveryFramePassesItsChecksAndIsLoggedWithTheValuesSent) {
  DataServer server;
  CMapComm link;
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  // Data frames leave a logged-in link only.
  link.setLog(true);
  const std::vector<RequestCase>& cases = RequestCases();
  for (const RequestCase& c : cases) ASSERT_TRUE(SendCase(link, c)) << c.name;
  link.exSendX();
  // The wait looks at the frames received, not at the log lines it is handed, and ends at the
  // expected count or more; the exact comparison after it catches a surplus frame.
  ASSERT_TRUE(server.waitLog(
      [&](const std::vector<std::string>&) { return server.framesIn().size() >= cases.size(); }));
  const std::vector<std::string> frames = server.framesIn();
  ASSERT_EQ(frames.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const RequestCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string& line = frames[i];
    EXPECT_EQ(JsonField(line, "errors"), "[]");
    EXPECT_EQ(JsonField(line, "type"), std::to_string(c.type));
    EXPECT_EQ(JsonField(line, "idFrom"), std::to_string(c.idFrom));
    EXPECT_EQ(JsonField(line, "idTo"), "1000");
    const std::size_t body = line.find("\"body\":{");
    ASSERT_NE(body, std::string::npos) << line;
    // Cuts the line from the body's opening to the first closing brace, so a value is looked for
    // among the body's fields and cannot match one of the header's.
    const std::string logged = line.substr(body, line.find('}', body) - body);
    EXPECT_EQ(logged.find("password"), std::string::npos);
    WithRecord(c, [&](const auto& record) {
      for (const std::string& piece : LoggedFields(record))
        EXPECT_NE(logged.find(piece), std::string::npos) << piece << " in " << logged;
    });
  }
  // The whole log file is searched here, not just the frame lines, for each password both as plain
  // text and as the hex digits a dump of raw bytes would show.
  std::stringstream log;
  log << std::ifstream(server.folder() + "/server.jsonl").rdbuf();
  for (const char* password : {"field-pass", "kkkkkkkkkkkkkkkkkkkkkkkkkkkk", "xxxxxxxxxxxxxxx"}) {
    EXPECT_EQ(log.str().find(password), std::string::npos) << password;
    EXPECT_EQ(log.str().find(ombrix_test::HexOf(password, std::strlen(password))),
              std::string::npos)
        << password;
  }
}

}  // namespace

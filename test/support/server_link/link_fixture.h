#pragma once
// A link, its observer and the simulator, and the timer's pump.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "data_server.h"
#include "hex_text.h"
#include "map_comm.h"
#include "test_frames.h"

// Runs the timer's receive and send steps until `done` or the time is up.
inline bool pumpUntil(CMapComm& link, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    link.exRecvX();
    link.exSendX();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Appends one whole frame as the main program's builders do: under the lock.
inline void queueFrame(CMapComm& link, std::vector<uint8_t> frame) {
  ASSERT_TRUE(link.lockSend(1000));
  EXPECT_TRUE(link.appendSendBuf(frame.data(), int32_t(frame.size())));
  link.unlockSend();
}

// The login frame (type 1): user name char[12], password char[32].
inline std::vector<uint8_t> loginFrame(CMapComm& link, const std::string& user,
                                       const std::string& password) {
  return makeFrame(1, Body().text(user, 12).text(password, 32).bytes, link.get_sendSeq(), link.id,
                   1000);
}

class LinkTest : public ::testing::Test {
 protected:
  void startServer(const std::vector<std::string>& script = {}) {
    server = std::make_unique<DataServer>(script);
  }
  bool connect() { return link.connSvr(L"127.0.0.1", server->port(), false); }

  std::unique_ptr<DataServer> server;
  CMapComm link;
  RecordingObserver observer;
  void SetUp() override { link.regObsver(&observer); }
  void TearDown() override { link.unregObsver(&observer); }
};

inline std::string sendHexStep(const std::vector<uint8_t>& bytes,
                               const std::vector<size_t>& pieces = {}, int pauseMs = 0) {
  std::string step = "{\"send_hex\":\"" + ombrix_test::HexOf(bytes) + "\"";
  if (!pieces.empty()) {
    step += ",\"pieces\":[";
    for (size_t i = 0; i < pieces.size(); ++i) step += (i ? "," : "") + std::to_string(pieces[i]);
    step += "],\"pause_ms\":" + std::to_string(pauseMs);
  }
  return step + "}";
}

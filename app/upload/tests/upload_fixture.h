#pragma once
// What the sender thread's tests share: project P1's upload queue started
// on a real link, logged in to the data-server simulator, which keeps the
// photos and the whole frames it receives in folders of the test; the
// timer's receive and send steps run on the test's thread, as the frame's
// timer runs them on the interface thread.

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "await_server.h"
#include "backup_fixture.h"
#include "data_server.h"
#include "hex_text.h"
#include "link_fixture.h"
#include "map_comm.h"

namespace backup_test {

class UploadTest : public BackupTest {
 public:
  void TearDown() override {
    sender.Stop();
    server.reset();
    BackupTest::TearDown();
  }

  // The simulator; `options` are more members of its options object.
  void StartServer(const std::string& options = {}) {
    fs::create_directories(PhotoDir());
    fs::create_directories(FrameDir());
    std::string all = R"({"photo_dir":")" + PhotoDir().string() + R"(","frame_dir":")" +
                      FrameDir().string() + "\"";
    if (!options.empty()) all += "," + options;
    server = std::make_unique<DataServer>(std::vector<std::string>{}, std::string{}, all + "}");
  }

  // Connected and logged in as terminal 0x0102; the sender thread started.
  void GoOnline() {
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server->port(), false));
    link.setLog(true);
    link.setIdFrom(kTerminal);
    sender.Start(&link);
  }

  // Logged in to a simulator that holds the first record frame up after its
  // first `bytes`, and stalled there: the record goes on once the file
  // StallReleased() names exists.
  void GoOnlineToAStallingServer(int bytes) {
    StartServer(R"("stall":{"type":13,"bytes":)" + std::to_string(bytes) + R"(,"until_file":")" +
                StallReleased().string() + "\"}");
    GoOnline();
    ASSERT_TRUE(AwaitServer(*server, [&] { return LoggedEvent("stall"); }));
  }
  fs::path StallReleased() const { return folder / "go"; }

  // The server's confirmation of `dataId` coming now on the connection
  // that stands, as the receive step hands it to the upload queue.
  bool ConfirmOnLink(const Geo_string& dataId) {
    link.exRecvX();
    return sender.ConfirmRecord(dataId, link.receivedConnection());
  }

  // The timer's steps until `done` holds; false after 30 seconds.
  bool PumpUntil(const std::function<bool()>& done) {
    return pumpUntil(link, done, std::chrono::seconds(30));
  }
  // The simulator's lines of whole frames of `type` received.
  std::vector<std::string> Received(int type) const {
    std::vector<std::string> lines;
    for (const std::string& line : server->framesIn())
      if (ombrix_test::JsonField(line, "type") == std::to_string(type)) lines.push_back(line);
    return lines;
  }
  bool LoggedEvent(const std::string& event) const {
    for (const std::string& line : server->logLines())
      if (ombrix_test::JsonField(line, "event") == event) return true;
    return false;
  }

  // The n-th whole frame (from 1) that connection `conn` brought.
  std::vector<std::uint8_t> FrameFile(int conn, int n) const {
    return FileBytes(FrameDir() / (std::to_string(conn) + "-" + std::to_string(n) + ".bin"));
  }
  static std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A photo of `bytes` bytes, each known by its place, in the project folder.
  fs::path WritePhoto(const std::string& name, std::size_t bytes) {
    const fs::path path = ProjectFolder() / name;
    std::string content(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
      content[i] = static_cast<char>((i * 131 + name.size()) >> 3);
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  fs::path PhotoDir() const { return folder / "server-photos"; }
  fs::path FrameDir() const { return folder / "server-frames"; }

  static constexpr std::uint16_t kTerminal = 0x0102;
  const CodecInProgramFolder codec{folder};
  std::unique_ptr<DataServer> server;
  CMapComm link;
};

}  // namespace backup_test

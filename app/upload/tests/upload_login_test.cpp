// The sender thread and the login: a login answer handled while records
// stream, and a login that ends the thread's logged-out sleep. Against the
// data-server simulator; also run under ThreadSanitizer.

#include <set>

#include "upload_fixture.h"

namespace backup_test {
namespace {

class UploadLogin : public UploadTest {};

// The idFrom of each whole type-13 frame the simulator read, in order.
std::vector<std::uint16_t> RecordSenders(const std::vector<std::string>& lines) {
  std::vector<std::uint16_t> senders;
  for (const std::string& line : lines)
    if (ombrix_test::JsonField(line, "type") == "13")
      senders.push_back(std::uint16_t(std::stoul(ombrix_test::JsonField(line, "idFrom"))));
  return senders;
}

TEST_F(UploadLogin, ASecondLoginsAnswerWhileRecordsStreamChangesTheSenderOfTheLaterOnes) {
  OpenProject(1);
  constexpr std::uint32_t kRecords = 20;
  const auto queueRecords = [&](std::uint32_t first) {
    for (std::uint32_t i = first; i < first + kRecords; ++i)
      ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({{0, 0, 0}, {double(i), 1, 0}}), 0, 0, i));
  };
  queueRecords(0);
  StartServer();
  GoOnline();
  // The answer of a login made again as another terminal, handled on this
  // thread as the frame handles it, while the sender thread puts the id
  // into the records it streams.
  constexpr std::uint16_t kOtherTerminal = 0x0103;
  ASSERT_TRUE(PumpUntil([&] { return !Received(13).empty(); }));
  link.setIdFrom(kOtherTerminal);
  // Records handed in after the answer go out under the new id.
  queueRecords(kRecords);
  ASSERT_TRUE(PumpUntil([&] { return Received(13).size() == 2 * kRecords; }));
  const std::vector<std::uint16_t> senders = RecordSenders(server->framesIn());
  ASSERT_EQ(senders.size(), 2 * kRecords);
  EXPECT_EQ(senders.front(), kTerminal);
  EXPECT_EQ(senders.back(), kOtherTerminal);
  // Once a record carries the new id, every later one does.
  const auto firstNew = std::find(senders.begin(), senders.end(), kOtherTerminal);
  EXPECT_TRUE(
      std::all_of(firstNew, senders.end(), [](std::uint16_t id) { return id == kOtherTerminal; }));
}

TEST_F(UploadLogin, TheLoginAnswerWakesTheSenderFromItsLoggedOutSleep) {
  OpenProject(1);
  // Far longer than the test waits: only the wake can send the record.
  sender.SetIdleSleeps(2000, 3600 * 1000);
  StartServer();
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", server->port(), false));
  sender.Start(&link);
  ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({{0, 0, 0}, {1, 1, 0}}), 0, 0, 7));
  // As the frame handles a login answer of yes.
  link.setIdFrom(kTerminal);
  link.setLog(true);
  sender.OnLoggedIn();
  EXPECT_TRUE(PumpUntil([&] { return Received(13).size() == 1; }));
}

}  // namespace
}  // namespace backup_test

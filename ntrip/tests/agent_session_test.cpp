// The library end to end through its exports only, called in the order the
// main program calls them: rtklib's caster on 127.0.0.1, a socat terminal
// pair as the receiver's port, and a window on this thread's event loop.

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "agent_fixture.h"
#include "free_port.h"
#include "win/window_messages.h"

namespace {

class AgentSessionTest : public AgentTest {
 protected:
  // Starts the correction session and waits for its first report.
  UINT Start() {
    const std::size_t before = m_window.reports.size();
    EXPECT_EQ(Export<StartNtripProc>("StartNtrip")(m_window.GetSafeHwnd()), 1);
    if (!RunUntil([&] { return m_window.reports.size() > before; })) return 0;
    EXPECT_TRUE(m_window.reports[before].onOwnThread);
    return m_window.reports[before].message;
  }

  PtyPair m_cable;  // the receiver's port and its other end
};

// A 200-byte block of correction bytes that says which it is.
std::string Block(int number) {
  std::string block = "block " + std::to_string(number) + ";";
  block.resize(200, static_cast<char>('a' + number % 26));
  return block;
}

}  // namespace

// The source table names the caster's mount point; the session relays every
// correction byte to the port and counts them; Stop ends it silently; a
// wrong password ends the next one with "Unauthorized!".
TEST_F(AgentSessionTest, CorrectionsFromRtklibsCasterReachThePort) {
  const std::uint16_t casterPort = ombrix_test::FreePort();
  Str2Str caster(casterPort);
  ASSERT_TRUE(RunUntil([&] { return CanConnect(casterPort); }));
  Load();

  Export<SetUIHandleProc>("SetUIHandle")(m_window.GetSafeHwnd());
  ASSERT_EQ(Configure("127.0.0.1", casterPort, "user", "pass"), 1);
  ASSERT_EQ(Export<ConfigMountPointProc>("ConfigMountPoint")("MOUNT"), 1);
  Export<SetBoardTypeProc>("SetBoardType")(3);
  Export<SetSendGGAIntervalProc>("SetSendGGAInterval")(1);
  ASSERT_EQ(Export<StartGetSourceTableProc>("StartGetSourceTable")(m_window.GetSafeHwnd()), 1);
  ASSERT_TRUE(RunUntil([&] { return !m_window.reports.empty(); }));
  EXPECT_EQ(m_window.reports[0].message, UINT{NTRIP_MSG_TABLE_OK});
  EXPECT_TRUE(m_window.reports[0].onOwnThread);
  const auto [count, itemSize] = TableSize();
  ASSERT_EQ(count, 1);
  ASSERT_EQ(itemSize, 32);
  EXPECT_EQ(SourceTableBytes(1).substr(0, 6), std::string("MOUNT\0", 6));

  const int port = ::open(m_cable.portPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(port, 0);
  Export<SetDiffHandleProc>("SetDiffHandle")(port);
  Export<SetLocalCoordinateProc>("SetLocalCoordinate")(31.5, 121.25, 12.5);
  ASSERT_EQ(Start(), UINT{NTRIP_MSG_CONNECTED});
  const auto worked = Export<GetWorkedProc>("GetWorked");
  const auto received = Export<GetRevSizeProc>("GetRevSize");
  EXPECT_EQ(worked(), 1);
  EXPECT_EQ(Hint(), "Connect Server Successfully!");

  std::string expected;
  for (int i = 0; i < 10; ++i) {
    expected += Block(i);
    ASSERT_TRUE(caster.Feed(Block(i)));
  }
  ASSERT_TRUE(RunUntil([&] {
    const std::size_t read = m_cable.received().size();
    return read >= expected.size() && received() == static_cast<int>(read);
  }));
  EXPECT_EQ(m_cable.received(), expected);
  EXPECT_EQ(worked(), 1);
  EXPECT_EQ(Hint(), "Connect Server Successfully!");

  const std::size_t reports = m_window.reports.size();
  EXPECT_EQ(Export<StopProc>("Stop")(0), 1);
  EXPECT_EQ(worked(), 0);
  EXPECT_EQ(Hint(), "User Stop");
  RunUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(m_window.reports.size(), reports);

  ASSERT_EQ(Configure("127.0.0.1", casterPort, "user", "wrong"), 1);
  ASSERT_EQ(Start(), UINT{NTRIP_MSG_STOPPED});
  EXPECT_EQ(worked(), 0);
  EXPECT_EQ(Hint(), "Unauthorized!");
}

// A process found again by its stamp: the stamp's text read back, a
// process that ended or a stamp of another start is never taken for it,
// and ending one that ignores the request to end.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "peer_program.h"
#include "process_stamp.h"

namespace {

// A peer started for the test, killed and reaped when it goes.
class Peer {
 public:
  explicit Peer(const std::vector<std::string>& argv)
      : m_program(ombrix_test::StartProgram(argv)) {}
  ~Peer() {
    if (!m_reaped) kill(m_program.pid, SIGKILL);
    Reap();
    close(m_program.output);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  pid_t Pid() const { return m_program.pid; }
  // The first line the peer wrote.
  std::string Line() const {
    std::string line;
    for (char c; read(m_program.output, &c, 1) == 1 && c != '\n';) line += c;
    return line;
  }
  // Waits for the peer's end; its status.
  int Reap() {
    if (!m_reaped) waitpid(m_program.pid, &m_status, 0);
    m_reaped = true;
    return m_status;
  }

 private:
  ombrix_test::StartedProgram m_program;
  bool m_reaped = false;
  int m_status = 0;
};

TEST(GeoProcessStamp, ItsTextNamesTheProcessUntilItEnds) {
  Peer peer({"sleep", "60"});
  const std::optional<Geo_ProcessStamp> stamp = Geo_ProcessStamp::Of(peer.Pid());
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->ProcessId(), peer.Pid());
  EXPECT_TRUE(stamp->IsRunning());
  const std::optional<Geo_ProcessStamp> read = Geo_ProcessStamp::FromText(stamp->ToText());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ToText(), stamp->ToText());
  EXPECT_TRUE(read->IsRunning());

  // Ended and not yet reaped, then gone.
  kill(peer.Pid(), SIGKILL);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(peer.Pid()), &info, WEXITED | WNOWAIT), 0);
  EXPECT_FALSE(stamp->IsRunning());
  EXPECT_FALSE(Geo_ProcessStamp::Of(peer.Pid()));
  peer.Reap();
  EXPECT_FALSE(stamp->IsRunning());
  EXPECT_TRUE(stamp->End(std::chrono::milliseconds(100)));
}

// The id of a stamp of another start (the id given again after its
// process ended, or after a restart) is left alone.
TEST(GeoProcessStamp, AStampOfAnotherStartIsNeverTheProcessOfItsId) {
  Peer peer({"sleep", "60"});
  const std::string text = Geo_ProcessStamp::Of(peer.Pid())->ToText();
  std::istringstream fields(text);
  std::string pid, ticks, boot;
  fields >> pid >> ticks >> boot;
  for (const std::string& other : {pid + " " + std::to_string(std::stoull(ticks) + 1) + " " + boot,
                                   pid + " " + ticks + " 00000000-0000-0000-0000-000000000000"}) {
    SCOPED_TRACE(other);
    const std::optional<Geo_ProcessStamp> stamp = Geo_ProcessStamp::FromText(other);
    ASSERT_TRUE(stamp);
    EXPECT_FALSE(stamp->IsRunning());
    EXPECT_TRUE(stamp->End(std::chrono::milliseconds(100)));
    EXPECT_TRUE(Geo_ProcessStamp::FromText(text)->IsRunning());
  }
  for (const std::string bad : {"", "x 1 b", "12", "-3 4 b", "0 4 b"})
    EXPECT_FALSE(Geo_ProcessStamp::FromText(bad)) << bad;
}

TEST(GeoProcessStamp, EndingAsksFirstThenKills) {
  Peer polite({"sleep", "60"});
  const std::optional<Geo_ProcessStamp> asked = Geo_ProcessStamp::Of(polite.Pid());
  ASSERT_TRUE(asked);
  EXPECT_TRUE(asked->End(std::chrono::seconds(10)));
  int status = polite.Reap();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);

  Peer stubborn({"/usr/bin/python3", "-c",
                 "import signal, time\n"
                 "signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
                 "print('ignoring', flush=True)\n"
                 "time.sleep(60)\n"});
  ASSERT_EQ(stubborn.Line(), "ignoring");
  const std::optional<Geo_ProcessStamp> killed = Geo_ProcessStamp::Of(stubborn.Pid());
  ASSERT_TRUE(killed);
  EXPECT_TRUE(killed->End(std::chrono::milliseconds(200)));
  status = stubborn.Reap();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace

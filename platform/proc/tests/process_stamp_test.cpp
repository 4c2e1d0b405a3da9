// A process found again by its stamp: the stamp's text read back, a
// process that ended or a stamp of another start is never taken for it,
// ending one that ignores the request to end, and telling the program of
// this program folder from any other process.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "peer_program.h"
#include "process_stamp.h"
#include "program_folder.h"
#include "temp_folder.h"
#include "wait_until.h"

namespace {

namespace fs = std::filesystem;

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

// The whole of /proc/<pid>/<entry>; empty when it cannot be read.
std::string ProcEntry(pid_t pid, const char* entry) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + entry, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Whether the process's exe link names `file`: from the moment its exec
// took the new program, before the system wrote its arguments and
// environment.
bool Execs(pid_t pid, const fs::path& file) {
  std::error_code error;
  return fs::equivalent("/proc/" + std::to_string(pid) + "/exe", file, error);
}

// "prog", a program of the program folder: a copy of the system's sleep,
// started through env, which sets its environment and working folder and
// then becomes the program.
class ProgramOfTheFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(Sleep(), program);
    fs::create_hard_link(program, elsewhere);
  }

  static std::string Sleep() { return ombrix_test::FindProgram("sleep"); }
  // env with `arguments` (its settings, then the program), once it runs
  // as the program `file` with the environment env gave it. (The exe link
  // alone names the program before its environment can be read.)
  static std::unique_ptr<Peer> Start(std::vector<std::string> arguments, const fs::path& file) {
    arguments.insert(arguments.begin(), "env");
    arguments.push_back("600");
    auto peer = std::make_unique<Peer>(arguments);
    EXPECT_TRUE(ombrix_test::WaitUntil(
        [&] { return Execs(peer->Pid(), file) && !ProcEntry(peer->Pid(), "environ").empty(); },
        std::chrono::seconds(20)));
    return peer;
  }
  // Started for this folder, as its program starts it.
  std::unique_ptr<Peer> StartForTheFolder() {
    return Start({"OMBRIX_PROGRAM_DIR=" + folder.path(), program}, program);
  }

  const ombrix_test::ProgramFolder folder;
  const ombrix_test::TempFolder other;
  const std::string program = folder.join("prog");
  const std::string elsewhere = other.join("prog");  // the same file, in another folder
};

// The folder a program takes for its own is its OMBRIX_PROGRAM_DIR, taken
// from its working folder when relative, else its program file's folder.
TEST_F(ProgramOfTheFolder, OnlyTheFoldersFileStartedForTheFolderIsItsProgram) {
  const std::string here = "OMBRIX_PROGRAM_DIR=" + folder.path();
  const std::string there = "OMBRIX_PROGRAM_DIR=" + other.path();
  const std::string relative = "OMBRIX_PROGRAM_DIR=.";
  const std::string none = "OMBRIX_PROGRAM_DIR";
  const struct {
    const char* name;
    std::vector<std::string> arguments;  // env's
    std::string file;
    bool itsProgram;
  } cases[] = {
      {"another program", {here, Sleep()}, Sleep(), false},
      {"its file, for the folder", {here, program}, program, true},
      {"its file, for the folder ending in a separator", {here + "/", program}, program, true},
      {"its file, for another folder", {there, program}, program, false},
      {"its file, told no folder", {"-u", none, program}, program, true},
      {"its file, told an empty folder", {none + "=", program}, program, true},
      {"its file, for its working folder",
       {"-C", folder.path(), relative, "./prog"},
       program,
       true},
      {"its file, for another working folder",
       {"-C", other.path(), relative, program},
       program,
       false},
      {"the file in another folder, for that folder", {there, elsewhere}, elsewhere, false},
      {"the file in another folder, told no folder", {"-u", none, elsewhere}, elsewhere, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Peer> peer = Start(c.arguments, c.file);
    const std::optional<Geo_ProcessStamp> stamp = Geo_ProcessStamp::Of(peer->Pid());
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->IsProgramOfThisFolder(L"prog.exe"), c.itsProgram);
  }
}

// Between its exec and its start a process shows its new program file
// while its environment reads empty, and may yet be told another folder:
// it is not known as the folder's program, whatever its file's folder.
// No process can be held inside its exec; a program started with no
// environment at all reads the same for good and stands in for it.
TEST_F(ProgramOfTheFolder, AProcessWhoseEnvironmentReadsEmptyIsNotKnownYet) {
  Peer peer({"env", "-i", program, "600"});
  // The system writes the arguments at the end of the exec, just before
  // the environment.
  ASSERT_TRUE(ombrix_test::WaitUntil(
      [&] { return Execs(peer.Pid(), program) && !ProcEntry(peer.Pid(), "cmdline").empty(); },
      std::chrono::seconds(20)));
  ASSERT_EQ(ProcEntry(peer.Pid(), "environ"), "");
  const std::optional<Geo_ProcessStamp> stamp = Geo_ProcessStamp::Of(peer.Pid());
  ASSERT_TRUE(stamp);
  EXPECT_FALSE(stamp->IsProgramOfThisFolder(L"prog.exe"));
}

// A program updated while it runs (a new file renamed into its place) is
// still the program of the folder; one whose file went and was not
// replaced is none any more, nor is a process that ended.
TEST_F(ProgramOfTheFolder, AnUpdatedProgramIsStillTheFolders) {
  const std::unique_ptr<Peer> updated = StartForTheFolder();
  const std::optional<Geo_ProcessStamp> stamp = Geo_ProcessStamp::Of(updated->Pid());
  ASSERT_TRUE(stamp);
  const fs::path update = folder.join("prog.new");
  fs::copy_file(Sleep(), update);
  fs::rename(update, program);
  const std::string exe = "/proc/" + std::to_string(updated->Pid()) + "/exe";
  ASSERT_EQ(fs::read_symlink(exe), fs::canonical(folder.path()) / "prog (deleted)");
  EXPECT_TRUE(stamp->IsProgramOfThisFolder(L"prog.exe"));
  fs::remove(program);
  EXPECT_FALSE(stamp->IsProgramOfThisFolder(L"prog.exe"));

  fs::copy_file(Sleep(), program);
  const std::unique_ptr<Peer> ended = StartForTheFolder();
  const std::optional<Geo_ProcessStamp> endedStamp = Geo_ProcessStamp::Of(ended->Pid());
  ASSERT_TRUE(endedStamp);
  EXPECT_TRUE(endedStamp->IsProgramOfThisFolder(L"prog.exe"));
  kill(ended->Pid(), SIGKILL);
  ended->Reap();
  EXPECT_FALSE(endedStamp->IsProgramOfThisFolder(L"prog.exe"));
}

}  // namespace

// A started program's end, polled without blocking: its exit code reaches
// the caller, a program still running reports nothing yet, a missing one
// fails to start at once, and a handle dropped early leaves no zombie. The
// program holds none of its starter's descriptors but the one handed to it,
// through which a tether tells it whether its starter let it go or is gone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "geo_error.h"
#include "geo_path.h"
#include "program_folder.h"
#include "started_program.h"
#include "starter_tether.h"

namespace {

using ombrix_test::ProgramFolder;

// Waits up to ten seconds for the program to end; its code, or none.
std::optional<int> PollUntilEnded(Geo_StartedProgram& program) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<int> code = program.PollExit()) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// A program that waits until the file named by its first argument exists,
// then runs the shell command of its second argument.
void WriteGatedProgram(const ProgramFolder& folder) {
  const std::string path = folder.join("gated");
  std::ofstream(path) << "#!/bin/sh\nwhile [ ! -e \"$1\" ]; do sleep 0.01; done\neval \"$2\"\n";
  chmod(path.c_str(), 0700);
}

}  // namespace

TEST(StartedProgram, ReportsNothingWhileRunningAndTheCodeOnceEnded) {
  const ProgramFolder folder;
  WriteGatedProgram(folder);
  const std::string gate = folder.join("open");
  Geo_StartedProgram program;
  ASSERT_TRUE(program.Start(L"gated.exe", {Geo_PathFromNative(gate), L"exit 7"}));
  EXPECT_GT(program.ProcessId(), 0);
  EXPECT_EQ(program.PollExit(), std::nullopt);
  std::ofstream{gate};
  EXPECT_EQ(PollUntilEnded(program), 7);
  EXPECT_EQ(program.PollExit(), 7);
}

TEST(StartedProgram, HandsOnEveryExitCode) {
  const ProgramFolder folder;
  WriteGatedProgram(folder);
  const std::string gate = folder.join("open");
  std::ofstream{gate};
  const struct {
    const char* command;
    int code;
  } cases[] = {
      {"exit 0", 0}, {"exit 1", 1},     {"exit 2", 2},
      {"exit 3", 3}, {"exit 255", 255}, {"kill -TERM $$", 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    Geo_StartedProgram program;
    ASSERT_TRUE(program.Start(L"gated", {Geo_PathFromNative(gate), c.command}));
    EXPECT_EQ(PollUntilEnded(program), c.code) << c.command;
  }
}

TEST(StartedProgram, AMissingProgramFailsToStart) {
  const ProgramFolder folder;
  Geo_StartedProgram program;
  EXPECT_FALSE(program.Start(L"Capture.exe", {L"a", L"b"}));
  EXPECT_EQ(Geo_GetLastError(), ENOENT);
  EXPECT_EQ(program.ProcessId(), -1);
  EXPECT_EQ(program.PollExit(), std::nullopt);
}

// Dropped while its child runs, the handle leaves the child to the reaper:
// once it ends it is gone from the process table.
TEST(StartedProgram, ADroppedHandleLeavesNoZombie) {
  const ProgramFolder folder;
  WriteGatedProgram(folder);
  const std::string gate = folder.join("open");
  pid_t child = -1;
  {
    Geo_StartedProgram program;
    ASSERT_TRUE(program.Start(L"gated", {Geo_PathFromNative(gate), L"exit 0"}));
    child = program.ProcessId();
  }
  std::ofstream{gate};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(kill(child, 0) != 0 && errno == ESRCH) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(kill(child, 0) != 0 && errno == ESRCH);
}

// A handle moved into another hands over its child; the one moved from
// holds nothing.
TEST(StartedProgram, AMovedHandleCarriesTheChild) {
  const ProgramFolder folder;
  WriteGatedProgram(folder);
  const std::string gate = folder.join("open");
  std::ofstream{gate};
  Geo_StartedProgram first;
  ASSERT_TRUE(first.Start(L"gated", {Geo_PathFromNative(gate), L"exit 5"}));
  const pid_t child = first.ProcessId();
  Geo_StartedProgram second;
  second = std::move(first);
  EXPECT_EQ(first.ProcessId(), -1);
  EXPECT_EQ(first.PollExit(), std::nullopt);
  EXPECT_EQ(second.ProcessId(), child);
  EXPECT_EQ(PollUntilEnded(second), 5);
}

// A file opened without close-on-exec stays the starter's; the handed
// descriptor is the program's third, the tether's pipe.
TEST(StartedProgram, HoldsNoDescriptorOfTheStarterButTheHandedOne) {
  const ProgramFolder folder;
  WriteGatedProgram(folder);
  const std::string gate = folder.join("open");
  std::ofstream{gate};
  const std::string file = folder.join("held.txt");
  std::ofstream{file};
  const int held = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  Geo_StarterTether tether;
  struct stat pipe {};
  ASSERT_EQ(fstat(tether.ProgramEnd(), &pipe), 0);
  const std::string listing = folder.join("listing");
  // What each descriptor of the program names; the folder's own, which
  // the shell read the names from, is closed before readlink looks.
  const std::string listAll = "readlink /proc/$$/fd/* > " + listing + "; exit 0";
  Geo_StartedProgram program;
  ASSERT_TRUE(program.Start(L"gated", {Geo_PathFromNative(gate), Geo_PathFromNative(listAll)},
                            tether.ProgramEnd()));
  EXPECT_EQ(PollUntilEnded(program), 0);
  ::close(held);
  std::ifstream in(listing);
  std::vector<std::string> targets;
  for (std::string line; std::getline(in, line);) targets.push_back(line);
  EXPECT_EQ(std::count(targets.begin(), targets.end(), file), 0);
  EXPECT_EQ(
      std::count(targets.begin(), targets.end(), "pipe:[" + std::to_string(pipe.st_ino) + "]"), 1);
}

TEST(StarterTether, TellsWhetherTheStarterLetTheProgramGoOrIsGone) {
  const int stop = eventfd(0, EFD_CLOEXEC);
  const struct {
    const char* name;
    void (*end)(Geo_StarterTether& tether, int stop);
    Geo_StarterWatch watch;
  } cases[] = {
      {"let go", [](Geo_StarterTether& tether, int) { tether.LetGo(); }, Geo_StarterWatch::LetGo},
      {"the starter gone", [](Geo_StarterTether& tether, int) { tether = Geo_StarterTether(); },
       Geo_StarterWatch::Gone},
      {"stopped", [](Geo_StarterTether&, int stop) { eventfd_write(stop, 1); },
       Geo_StarterWatch::Stopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Geo_StarterTether tether;
    const int programEnd = fcntl(tether.ProgramEnd(), F_DUPFD_CLOEXEC, 0);
    tether.Started();
    std::thread end([&] { c.end(tether, stop); });
    EXPECT_EQ(Geo_WatchStarter(programEnd, stop), c.watch);
    end.join();
  }
  ::close(stop);
}

TEST(StarterTether, ItsArgumentNamesTheHandedDescriptor) {
  const std::vector<Geo_string> arguments = Geo_StarterTether().Arguments();
  ASSERT_EQ(arguments.size(), 1u);
  const std::string argument = Geo_ToUTF8(arguments[0]);
  const char* named[] = {"gnss_bridge", argument.c_str()};
  EXPECT_EQ(Geo_StarterPipeOf(2, named), Geo_StartedProgram::kHandedDescriptor);
  const char* none[] = {"gnss_bridge", "--starter-pipe=", "--starter-pipe=x3", "3"};
  EXPECT_EQ(Geo_StarterPipeOf(4, none), std::nullopt);
}

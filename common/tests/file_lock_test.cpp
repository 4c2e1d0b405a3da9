// The exclusive file lock against other openings of the file: in this
// process, in another (util-linux flock, a Python peer), and in a program
// started while the lock was held.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "geo_file_lock.h"
#include "peer_program.h"
#include "temp_folder.h"

namespace {

using Result = Geo_FileLock::Result;

// util-linux flock's answer: whether another process gets the lock now.
bool FreeForAnotherProcess(const std::string& path) {
  return ombrix_test::RunProgram({"flock", "--nonblock", path, "true"}).status == 0;
}

// Ends a peer started for the test and reaps it.
void End(const ombrix_test::StartedProgram& peer) {
  kill(peer.pid, SIGKILL);
  waitpid(peer.pid, nullptr, 0);
  close(peer.output);
}

TEST(GeoFileLock, OneOpeningHoldsItAtATime) {
  const ombrix_test::TempFolder folder;
  const std::string path = folder.join("program.lock");
  Geo_FileLock first;
  ASSERT_EQ(first.Take(path), Result::kTaken);
  EXPECT_TRUE(first.IsTaken());
  Geo_FileLock second;
  EXPECT_EQ(second.Take(path), Result::kHeld);
  EXPECT_FALSE(second.IsTaken());
  EXPECT_FALSE(FreeForAnotherProcess(path));

  first.Release();
  EXPECT_FALSE(first.IsTaken());
  EXPECT_TRUE(FreeForAnotherProcess(path));
  EXPECT_EQ(second.Take(path), Result::kTaken);
  // Taken again by its holder: let go and taken anew.
  EXPECT_EQ(second.Take(path), Result::kTaken);
}

TEST(GeoFileLock, ItGoesWithTheProcessThatHeldIt) {
  const ombrix_test::TempFolder folder;
  const std::string path = folder.join("program.lock");
  const ombrix_test::StartedProgram peer =
      ombrix_test::StartProgram({"/usr/bin/python3", "-c",
                                 "import fcntl, sys, time\n"
                                 "f = open(sys.argv[1], 'a')\n"
                                 "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                 "print('held', flush=True)\n"
                                 "time.sleep(60)\n",
                                 path});
  char word[5] = {};
  ASSERT_EQ(read(peer.output, word, 4), 4);
  ASSERT_STREQ(word, "held");
  Geo_FileLock lock;
  EXPECT_EQ(lock.Take(path), Result::kHeld);
  End(peer);
  EXPECT_EQ(lock.Take(path), Result::kTaken);
}

// The program started meanwhile (the GNSS bridge, the camera helper) would
// otherwise keep the lock after its starter died.
TEST(GeoFileLock, AProgramStartedWhileItIsHeldDoesNotHoldItOn) {
  const ombrix_test::TempFolder folder;
  const std::string path = folder.join("program.lock");
  Geo_FileLock lock;
  ASSERT_EQ(lock.Take(path), Result::kTaken);
  const ombrix_test::StartedProgram started = ombrix_test::StartProgram({"sleep", "60"});
  lock.Release();
  EXPECT_TRUE(FreeForAnotherProcess(path));
  End(started);
}

TEST(GeoFileLock, AFileThatCannotBeMadeIsNoLock) {
  const ombrix_test::TempFolder folder;
  Geo_FileLock lock;
  EXPECT_EQ(lock.Take(folder.join("missing/program.lock")), Result::kNoFile);
  EXPECT_FALSE(lock.IsTaken());
}

}  // namespace

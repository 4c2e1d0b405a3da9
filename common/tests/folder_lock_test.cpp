// The exclusive folder lock against other openings of the folder: in this
// process, in another (util-linux flock, a Python peer), and in a program
// started while the lock was held; a folder that only reads is locked
// without a file being written, and what cannot be locked says why.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "folder_lock_holder.h"
#include "geo_folder_lock.h"
#include "peer_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Result = Geo_FolderLock::Result;

using ombrix_test::FreeForAnotherProcess;

// Ends a peer started for the test and reaps it.
void End(const ombrix_test::StartedProgram& peer) {
  kill(peer.pid, SIGKILL);
  waitpid(peer.pid, nullptr, 0);
  close(peer.output);
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().string());
  return names;
}

TEST(GeoFolderLock, OneOpeningHoldsItAtATime) {
  const ombrix_test::TempFolder folder;
  Geo_FolderLock first;
  ASSERT_EQ(first.Take(folder.path()), Result::kTaken);
  EXPECT_TRUE(first.IsTaken());
  Geo_FolderLock second;
  EXPECT_EQ(second.Take(folder.path()), Result::kHeld);
  EXPECT_FALSE(second.IsTaken());
  EXPECT_EQ(second.Error(), 0);
  EXPECT_FALSE(FreeForAnotherProcess(folder.path()));

  first.Release();
  EXPECT_FALSE(first.IsTaken());
  EXPECT_TRUE(FreeForAnotherProcess(folder.path()));
  EXPECT_EQ(second.Take(folder.path()), Result::kTaken);
  // Taken again by its holder: let go and taken anew.
  EXPECT_EQ(second.Take(folder.path()), Result::kTaken);
}

TEST(GeoFolderLock, ItGoesWithTheProcessThatHeldIt) {
  const ombrix_test::TempFolder folder;
  ombrix_test::FolderLockHolder peer(folder.path());
  Geo_FolderLock lock;
  EXPECT_EQ(lock.Take(folder.path()), Result::kHeld);
  peer.End();
  EXPECT_EQ(lock.Take(folder.path()), Result::kTaken);
}

// The program started meanwhile (the GNSS bridge, the camera helper) would
// otherwise keep the lock after its starter died.
TEST(GeoFolderLock, AProgramStartedWhileItIsHeldDoesNotHoldItOn) {
  const ombrix_test::TempFolder folder;
  Geo_FolderLock lock;
  ASSERT_EQ(lock.Take(folder.path()), Result::kTaken);
  const ombrix_test::StartedProgram started = ombrix_test::StartProgram({"sleep", "60"});
  lock.Release();
  EXPECT_TRUE(FreeForAnotherProcess(folder.path()));
  End(started);
}

// A write-protected card: the lock needs no write, and leaves no file.
TEST(GeoFolderLock, AFolderThatOnlyReadsIsLockedWithoutAFileWritten) {
  const ombrix_test::TempFolder parent;
  const std::string folder = parent.join("read-only");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::ofstream(folder + "/config.xml") << "<VeltoMap_Config/>";
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const std::vector<std::string> before = Entries(folder);
  Geo_FolderLock lock;
  EXPECT_EQ(lock.Take(folder), Result::kTaken);
  EXPECT_FALSE(FreeForAnotherProcess(folder));
  EXPECT_EQ(Entries(folder), before);
  lock.Release();
  chmod(folder.c_str(), 0755);
}

TEST(GeoFolderLock, WhatCannotBeLockedSaysWhy) {
  const ombrix_test::TempFolder folder;
  std::ofstream(folder.join("a file")) << "x";
  ASSERT_EQ(symlink(folder.join("gone").c_str(), folder.join("dangling").c_str()), 0);
  const struct {
    const char* name;
    int error;
  } cases[] = {{"missing", ENOENT}, {"dangling", ENOENT}, {"a file", ENOTDIR}};
  for (const auto& c : cases) {
    Geo_FolderLock lock;
    EXPECT_EQ(lock.Take(folder.join(c.name)), Result::kFailed) << c.name;
    EXPECT_EQ(lock.Error(), c.error) << c.name;
    EXPECT_FALSE(lock.IsTaken()) << c.name;
    // A later lock that is taken forgets the failure.
    EXPECT_EQ(lock.Take(folder.path()), Result::kTaken) << c.name;
    EXPECT_EQ(lock.Error(), 0) << c.name;
  }
}

// The same folder reached through a link is the folder held.
TEST(GeoFolderLock, HoldsKnowsTheFolderByAnyName) {
  const ombrix_test::TempFolder folder;
  const std::string held = folder.join("held");
  const std::string other = folder.join("other");
  ASSERT_EQ(mkdir(held.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
  ASSERT_EQ(symlink(held.c_str(), folder.join("link").c_str()), 0);
  Geo_FolderLock lock;
  EXPECT_FALSE(lock.Holds(held));
  ASSERT_EQ(lock.Take(held), Result::kTaken);
  EXPECT_TRUE(lock.Holds(held));
  EXPECT_TRUE(lock.Holds(folder.join("link")));
  EXPECT_TRUE(lock.Holds(held + "/."));
  EXPECT_FALSE(lock.Holds(other));
  EXPECT_FALSE(lock.Holds(folder.join("missing")));
  lock.Release();
  EXPECT_FALSE(lock.Holds(held));
}

}  // namespace

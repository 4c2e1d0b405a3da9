// Removing, copying and moving folder trees on real files, with symbolic
// links that lead outside the tree.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

#include "geo_path.h"
#include "settings_test_files.h"
#include "temp_folder.h"
#include "workspace/folder_tree.h"

namespace {

using namespace settings_test;

Geo_string Path(const fs::path& path) { return Geo_PathFromNative(path.string()); }

class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // tree/a.txt, tree/sub/b.txt, tree/sub/deeper/c.txt, and links to a
    // file and a folder outside the tree.
    fs::create_directories(tree / "sub" / "deeper");
    WriteBytes(tree / "a.txt", "a");
    WriteBytes(tree / "sub" / "b.txt", "b");
    WriteBytes(tree / "sub" / "deeper" / "c.txt", "c");
    fs::create_directory(outside);
    WriteBytes(outside / "keep.txt", "keep");
    fs::create_directory_symlink(outside, tree / "sub" / "to_outside");
    fs::create_symlink(outside / "keep.txt", tree / "keep_link.txt");
  }
  void ExpectOutsideWhole() {
    EXPECT_EQ(ReadBytes(outside / "keep.txt"), "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
  }

  const ombrix_test::TempFolder temp;
  const fs::path base{temp.path()};
  const fs::path tree{base / "tree"};
  const fs::path outside{base / "outside"};
};

TEST_F(FolderTreeTest, DeleteFolderRemovesTheTreeAndNotWhatLinksLeadTo) {
  EXPECT_TRUE(DeleteFolder(Path(tree) + L"/"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  ExpectOutsideWhole();
}

// A link given as the folder is not a folder: nothing is removed through
// it (and to DeleteFolderFiles it is a folder that cannot be listed).
TEST_F(FolderTreeTest, DeleteFolderOverALinkLeavesTheLinkedFiles) {
  const fs::path link = base / "link";
  fs::create_directory_symlink(outside, link);
  EXPECT_FALSE(DeleteFolder(Path(link) + L"/"));
  EXPECT_TRUE(DeleteFolderFiles(Path(link) + L"\\"));
  ExpectOutsideWhole();
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(FolderTreeTest, MissingFolders) {
  EXPECT_FALSE(DeleteFolder(Path(base / "missing") + L"/"));
  EXPECT_TRUE(DeleteFolderFiles(Path(base / "missing") + L"/"));
  EXPECT_TRUE(DeleteFolderFiles(Path(tree)));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_FALSE(CopyFolder(Path(base / "missing"), Path(base / "copy"), false));
  EXPECT_FALSE(MoveFolder(Path(base / "missing"), Path(base / "copy"), false));
}

TEST_F(FolderTreeTest, DeleteFolderStopsAtAFileThatStays) {
  if (geteuid() == 0) GTEST_SKIP() << "root deletes from a read-only folder";
  chmod((tree / "sub" / "deeper").c_str(), 0555);
  EXPECT_FALSE(DeleteFolder(Path(tree)));
  chmod((tree / "sub" / "deeper").c_str(), 0755);
  EXPECT_TRUE(fs::exists(tree / "sub" / "deeper" / "c.txt"));
}

TEST_F(FolderTreeTest, CopyFolderCopiesFilesFoldersAndLinksAsLinks) {
  chmod((tree / "a.txt").c_str(), 0640);
  const fs::path copy = base / "copy";
  ASSERT_TRUE(CopyFolder(Path(tree), Path(copy) + L"/", false));
  EXPECT_EQ(ReadBytes(copy / "a.txt"), "a");
  EXPECT_EQ(ReadBytes(copy / "sub" / "b.txt"), "b");
  EXPECT_EQ(ReadBytes(copy / "sub" / "deeper" / "c.txt"), "c");
  struct stat status {};
  ASSERT_EQ(stat((copy / "a.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_TRUE(fs::is_symlink(copy / "sub" / "to_outside"));
  EXPECT_EQ(fs::read_symlink(copy / "sub" / "to_outside"), outside);
  EXPECT_TRUE(fs::is_symlink(copy / "keep_link.txt"));
  ExpectOutsideWhole();
}

TEST_F(FolderTreeTest, CopyFolderKeepsOrReplacesExistingTargetFiles) {
  const fs::path copy = base / "copy";
  fs::create_directories(copy / "sub");
  WriteBytes(copy / "a.txt", "old a");
  WriteBytes(copy / "sub" / "b.txt", "old b");
  ASSERT_TRUE(CopyFolder(Path(tree), Path(copy), true));
  EXPECT_EQ(ReadBytes(copy / "a.txt"), "old a");
  EXPECT_EQ(ReadBytes(copy / "sub" / "b.txt"), "old b");
  EXPECT_EQ(ReadBytes(copy / "sub" / "deeper" / "c.txt"), "c");
  ASSERT_TRUE(CopyFolder(Path(tree), Path(copy), false));
  EXPECT_EQ(ReadBytes(copy / "a.txt"), "a");
  EXPECT_EQ(ReadBytes(copy / "sub" / "b.txt"), "b");
}

// A link in the target where a file is copied is not written through.
TEST_F(FolderTreeTest, CopyFolderNeverWritesThroughATargetLink) {
  const fs::path copy = base / "copy";
  fs::create_directory(copy);
  fs::create_symlink(outside / "keep.txt", copy / "a.txt");
  for (const bool failIfExists : {true, false}) {
    ASSERT_TRUE(CopyFolder(Path(tree), Path(copy), failIfExists));
    ExpectOutsideWhole();
  }
}

// A file the target refuses stays in the source, with the folders that
// hold it; everything else moves, and a folder goes once it is empty.
TEST_F(FolderTreeTest, MoveFolderKeepsInTheSourceWhatTheTargetRefuses) {
  const struct {
    const char* name;
    bool failIfExists;
    std::vector<fs::path> existing;  // in the target before, each holding "existing"
    bool result;
    std::vector<fs::path> staying;  // in the tree afterwards, with their own contents
  } cases[] = {
      {"nothing in the way", true, {}, true, {}},
      {"a refused file", true, {"a.txt"}, false, {"a.txt"}},
      {"a refused file deeper", true, {"sub/b.txt"}, false, {"sub/b.txt"}},
      {"replaced files", false, {"a.txt", "sub/b.txt"}, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = base / "target";
    fs::remove_all(tree);
    fs::remove_all(target);
    SetUp();
    for (const fs::path& file : c.existing) {
      fs::create_directories((target / file).parent_path());
      WriteBytes(target / file, "existing");
    }
    EXPECT_EQ(MoveFolder(Path(tree), Path(target), c.failIfExists), c.result);
    const std::map<fs::path, std::string> contents = {
        {"a.txt", "a"}, {"sub/b.txt", "b"}, {"sub/deeper/c.txt", "c"}};
    for (const auto& [file, content] : contents) {
      const bool stays = std::find(c.staying.begin(), c.staying.end(), file) != c.staying.end();
      const bool kept = stays || (c.failIfExists && std::find(c.existing.begin(), c.existing.end(),
                                                              file) != c.existing.end());
      EXPECT_EQ(ReadBytes(target / file), kept ? "existing" : content) << file;
      EXPECT_EQ(fs::exists(tree / file), stays) << file;
      if (stays) {
        EXPECT_EQ(ReadBytes(tree / file), content) << file;
      }
    }
    EXPECT_TRUE(fs::is_symlink(target / "keep_link.txt"));
    EXPECT_TRUE(fs::is_symlink(target / "sub" / "to_outside"));
    // Only the folders on the way to what stays remain.
    EXPECT_EQ(fs::exists(tree), !c.staying.empty());
    EXPECT_EQ(fs::exists(tree / "sub" / "deeper"), false);
    EXPECT_EQ(fs::exists(tree / "sub"), c.staying == std::vector<fs::path>{"sub/b.txt"});
    ExpectOutsideWhole();
  }
}

// On one file system the files move as themselves: renamed, not copied,
// also into a target that already holds some of their folders.
TEST_F(FolderTreeTest, MoveFolderKeepsTheFilesThemselves) {
  const auto inode = [](const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
  };
  const std::vector<fs::path> files = {"a.txt", "sub/b.txt", "sub/deeper/c.txt"};
  for (const bool targetHoldsSub : {false, true}) {
    SCOPED_TRACE(targetHoldsSub);
    const fs::path target = base / "target";
    fs::remove_all(tree);
    fs::remove_all(target);
    SetUp();
    if (targetHoldsSub) fs::create_directories(target / "sub");
    std::map<fs::path, ino_t> before;
    for (const fs::path& file : files) before[file] = inode(tree / file);
    ASSERT_TRUE(MoveFolder(Path(tree), Path(target), true));
    for (const fs::path& file : files) EXPECT_EQ(inode(target / file), before[file]) << file;
  }
}

}  // namespace

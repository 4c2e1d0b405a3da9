// A downloaded task's unpack in a temporary projects folder: stored whole
// or not at all, put in the place of a task of its name, and what a kill
// left finished at the next start.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "geo_path.h"
#include "tasks/task_unpack.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // name -> contents

// The files as a multi-file block: u32 little-endian record length, the
// GBK name, 0, the contents.
std::vector<std::uint8_t> Block(const Files& files) {
  std::vector<std::uint8_t> block;
  for (const auto& [name, content] : files) {
    const std::string gbk = Geo_string(Geo_PathFromNative(name)).toMultiByte();
    const auto length = static_cast<std::uint32_t>(4 + gbk.size() + 1 + content.size());
    for (int shift = 0; shift < 32; shift += 8) block.push_back(std::uint8_t(length >> shift));
    block.insert(block.end(), gbk.begin(), gbk.end());
    block.push_back(0);
    block.insert(block.end(), content.begin(), content.end());
  }
  return block;
}

void Put(const fs::path& folder, const Files& files) {
  fs::create_directories(folder);
  for (const auto& [name, content] : files) std::ofstream(folder / name) << content;
}

// The files of a folder; none for a missing one.
Files FilesIn(const fs::path& folder) {
  Files files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const Files kOld = {{"任务.xml", "old settings"}, {"old.db", "old rows"}};
const Files kNew = {{"任务.xml", "new settings"}, {"线路.db", "new rows"}};

class TaskUnpack : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(projects); }
  Geo_string Projects() const { return Geo_PathFromNative(projects.string()); }

  const ombrix_test::TempFolder temp;
  const fs::path projects = fs::path(temp.path()) / "NetProject";
};

// The task's folder is untouched until the unpack is whole; then it holds
// the new files alone, and nothing of the unpack is left beside it.
TEST_F(TaskUnpack, ATaskTakesThePlaceOfItsFolderOnlyOnceWhole) {
  for (const bool stood : {false, true}) {
    SCOPED_TRACE(stood);
    fs::remove_all(projects / "任务");
    if (stood) Put(projects / "任务", kOld);
    ASSERT_TRUE(UnpackTask(Projects(), L"任务", Block(kNew)));
    EXPECT_EQ(FilesIn(projects / "任务"), stood ? kOld : Files{});
    ASSERT_TRUE(PlaceUnpackedTask(Projects(), L"任务"));
    EXPECT_EQ(FilesIn(projects / "任务"), kNew);
    EXPECT_EQ(Names(projects), std::vector<std::string>{"任务"});
  }
}

TEST_F(TaskUnpack, ABlockNotStoredWholeLeavesNothing) {
  Put(projects / "任务", kOld);
  std::vector<std::uint8_t> cut = Block(kNew);
  cut.pop_back();
  const std::vector<std::uint8_t> blocks[] = {cut, Block({{"../x", "outside"}}), {}};
  for (const std::vector<std::uint8_t>& block : blocks) {
    EXPECT_FALSE(UnpackTask(Projects(), L"任务", block));
    EXPECT_EQ(Names(projects), std::vector<std::string>{"任务"});
    EXPECT_EQ(FilesIn(projects / "任务"), kOld);
  }
}

// A kill during the unpack leaves its hidden folder; one between the two
// renames leaves the old task hidden and none under its name; one after
// them leaves the old task hidden beside the new one.
TEST_F(TaskUnpack, WhatAKillLeftIsFinishedAtTheNextStart) {
  Put(projects / ".unpack-甲", {{"甲.xml", "cut"}});
  Put(projects / "甲", {{"甲.xml", "old 甲"}});
  Put(projects / ".replaced-乙", {{"乙.xml", "old 乙"}});
  Put(projects / "乙", {{"乙.xml", "new 乙"}});
  Put(projects / ".replaced-丙", {{"丙.xml", "old 丙"}});
  Put(projects / "丁", {{"丁.xml", "丁"}});
  Put(projects / ".unpack-戊", {{"戊.xml", "whole but not in place"}});

  RemoveUnpackLeftovers(Projects());

  EXPECT_EQ(Names(projects), (std::vector<std::string>{"丁", "丙", "乙", "甲"}));
  EXPECT_EQ(FilesIn(projects / "甲"), (Files{{"甲.xml", "old 甲"}}));
  EXPECT_EQ(FilesIn(projects / "乙"), (Files{{"乙.xml", "new 乙"}}));
  EXPECT_EQ(FilesIn(projects / "丙"), (Files{{"丙.xml", "old 丙"}}));
  EXPECT_EQ(FilesIn(projects / "丁"), (Files{{"丁.xml", "丁"}}));
}

TEST(TaskUnpackNames, OnlyTheHiddenFoldersOfUnpacksAreUnpackFolders) {
  const struct {
    const wchar_t* name;
    bool unpack;
  } cases[] = {{L".unpack-任务", true}, {L".replaced-任务", true}, {L".unpack-", true},
               {L"任务", false},        {L".任务", false},         {L"unpack-任务", false},
               {L"任务.unpack-", false}};
  for (const auto& c : cases) EXPECT_EQ(IsUnpackFolderName(c.name), c.unpack) << c.name;
}

}  // namespace

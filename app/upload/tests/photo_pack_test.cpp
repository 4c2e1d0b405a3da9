// The photo records of an upload record over real files: only a regular
// file that holds bytes has one; a pipe, a folder or an empty file in a
// photo's place has none, and nothing waits on the pipe.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "answer_in_child.h"
#include "geo_path.h"
#include "temp_folder.h"
#include "upload/photo_pack.h"

namespace {

namespace fs = std::filesystem;

TEST(PhotoPack, OnlyARegularFileWithBytesHasARecord) {
  const ombrix_test::TempFolder folder;
  std::ofstream(folder.join("a.jpg"), std::ios::binary) << "abc";
  std::ofstream(folder.join("empty.jpg"), std::ios::binary);
  fs::create_directory(folder.join("folder.jpg"));
  ASSERT_EQ(mkfifo(folder.join("pipe.jpg").c_str(), 0600), 0);
  std::vector<Geo_string> paths;
  for (const char* name : {"pipe.jpg", "folder.jpg", "empty.jpg", "a.jpg", "missing.jpg"})
    paths.push_back(Geo_PathFromNative(folder.join(name)));
  const std::optional<int> size =
      ombrix_test::AnswerInChild([&] { return int(PhotoPack(paths).Size()); });
  // The length word, "a.jpg", its zero and "abc".
  EXPECT_EQ(size, 4 + 5 + 1 + 3);
}

}  // namespace

// Every way of common's to open or read a file of the program's, on what
// may stand in its place: a regular file (or a link to one) is read, a
// pipe, a folder or a device is no file, and nothing waits on them. Each
// call runs in a child, so that a hang fails the test instead of holding
// it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "answer_in_child.h"
#include "geo_file.h"
#include "geo_open_regular.h"
#include "geo_path.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRead = 1;  // the way gave the file's text

// A way to open and read the file at a native path: kRead, or the errno it
// failed with (0 when it set none).
using Way = std::function<int(const std::string&)>;

int Failed() { return errno == 0 ? -1 : errno; }

int ReadByDescriptor(const std::string& path) {
  const int fd = Geo_OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return Failed();
  // Reads wait as usual, and programs started later do not inherit it.
  const bool blocking = (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0;
  const bool closedOnExec = (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
  char text[8] = {};
  const bool read = ::read(fd, text, 3) == 3 && std::string(text) == "abc";
  close(fd);
  return blocking && closedOnExec && read ? kRead : -2;
}

int ReadByStream(const std::string& path) {
  std::FILE* stream = Geo_OpenRegularStream(path);
  if (!stream) return Failed();
  char text[8] = {};
  const bool read = std::fread(text, 1, 3, stream) == 3 && std::string(text) == "abc";
  std::fclose(stream);
  return read ? kRead : -2;
}

int ReadWhole(const std::string& path) {
  std::string bytes;
  if (!Geo_ReadRegularFile(path, bytes)) return Failed();
  return bytes == "abc" ? kRead : -2;
}

// Geo_File in a reading mode and in the rolling log's.
int ReadByGeoFile(const std::string& path, const wchar_t* mode) {
  Geo_File file;
  if (!file.open(Geo_PathFromNative(path), mode)) return Failed();
  Geo_string text;
  return file.readAll(text) && text == L"abc" ? kRead : -2;
}

class OpenRegular : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder.join("file")) << "abc";
    fs::create_symlink(folder.join("file"), folder.join("link"));
    fs::create_directory(folder.join("folder"));
    ASSERT_EQ(mkfifo(folder.join("pipe").c_str(), 0600), 0);
  }

  ombrix_test::TempFolder folder;
};

TEST_F(OpenRegular, OnlyARegularFileIsReadAndNothingWaits) {
  const struct {
    const char* name;
    Way way;
  } ways[] = {
      {"descriptor", ReadByDescriptor},
      {"stream", ReadByStream},
      {"whole", ReadWhole},
      {"Geo_File r", [](const std::string& path) { return ReadByGeoFile(path, L"r"); }},
      {"Geo_File r+b", [](const std::string& path) { return ReadByGeoFile(path, L"r+b"); }},
      {"Geo_File a+", [](const std::string& path) { return ReadByGeoFile(path, L"a+t"); }},
  };
  const struct {
    std::string path;
    int answer;  // of every way
  } cases[] = {
      {folder.join("file"), kRead},    {folder.join("link"), kRead}, {folder.join("pipe"), ENXIO},
      {folder.join("folder"), EISDIR}, {"/dev/null", ENXIO},
  };
  for (const auto& c : cases)
    for (const auto& w : ways) {
      const std::optional<int> answer = ombrix_test::AnswerInChild([&] { return w.way(c.path); });
      EXPECT_EQ(answer, c.answer) << c.path << " by " << w.name;
    }
}

// A pipe that a writer holds open is no file either: nothing reads from
// it, nor writes into it.
TEST_F(OpenRegular, APipeWithAWriterIsNoFile) {
  const int writer = open(folder.join("pipe").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "abc", 3), 3);
  const std::optional<int> answer = ombrix_test::AnswerInChild([&] {
    std::FILE* stream = Geo_OpenRegularStream(folder.join("pipe"), "a+");
    return stream ? (std::fclose(stream), 0) : errno;
  });
  EXPECT_EQ(answer, ENXIO);
  char left[4] = {};
  EXPECT_EQ(read(writer, left, 3), 3);  // nothing took the bytes
  close(writer);
}

// What a file is opened with: a missing file is made only by a mode that
// makes it, an existing one is cut only by one that cuts it.
TEST_F(OpenRegular, StreamModesMakeAndCutAsFopenDoes) {
  const struct {
    const char* mode;
    bool madeWhenMissing;
    std::size_t sizeAfter;  // of the file of three bytes
  } cases[] = {{"rb", false, 3}, {"r+b", false, 3}, {"a+", true, 3}, {"w", true, 0}};
  for (const auto& c : cases) {
    const std::string missing = folder.join(std::string("missing-") + c.mode);
    std::FILE* made = Geo_OpenRegularStream(missing, c.mode);
    EXPECT_EQ(made != nullptr, c.madeWhenMissing) << c.mode;
    if (made) std::fclose(made);
    if (!c.madeWhenMissing) {
      EXPECT_EQ(errno, ENOENT) << c.mode;
    }

    const std::string existing = folder.join(std::string("existing-") + c.mode);
    std::ofstream(existing) << "abc";
    std::FILE* opened = Geo_OpenRegularStream(existing, c.mode);
    ASSERT_NE(opened, nullptr) << c.mode;
    std::fclose(opened);
    EXPECT_EQ(fs::file_size(existing), c.sizeAfter) << c.mode;
  }
  // "x" makes the file only where none is.
  EXPECT_EQ(Geo_OpenRegularStream(folder.join("file"), "wx"), nullptr);
  EXPECT_EQ(errno, EEXIST);
}

}  // namespace

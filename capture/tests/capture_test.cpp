// The camera helper as the main program runs it: a process started from
// the program folder with an argument vector, its outcome in the exit code
// and its photo in the folder it was given. The dialog's outcome is
// scripted (OMBRIX_CAMERA_SCRIPT); with no script a dialog would wait for
// a user, so a run that ends unscripted showed none.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "geo_path.h"
#include "program_folder.h"
#include "started_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ombrix_test::ProgramFolder;
using ombrix_test::TempFolder;

// An OMBRIX_* setting for the helpers started while the object lives.
class ScopedSetting {
 public:
  ScopedSetting(const char* name, const std::string& value) : m_name(name) {
    setenv(name, value.c_str(), 1);
  }
  ~ScopedSetting() { unsetenv(m_name); }

 private:
  const char* m_name;
};

// A program folder holding the helper built beside the tests.
class CaptureFolder : public ProgramFolder {
 public:
  CaptureFolder() {
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "Capture", fs::path(path()) / "Capture");
  }
};

// Starts "Capture.exe" of the program folder and returns its exit code;
// none when it did not start or had not ended within a minute (it is then
// killed, so a dialog left waiting fails the test instead of hanging it).
std::optional<int> RunCapture(const std::vector<std::string>& arguments) {
  std::vector<Geo_string> wide;
  for (const std::string& argument : arguments) wide.push_back(Geo_PathFromNative(argument));
  Geo_StartedProgram program;
  if (!program.Start(L"Capture.exe", wide)) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<int> code = program.PollExit()) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(program.ProcessId(), SIGKILL);
  return std::nullopt;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file and folder below `root` with its contents (folders: empty).
std::map<std::string, std::string> Listing(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    entries[fs::relative(entry.path(), root).string()] =
        entry.is_directory() ? std::string() : ReadFile(entry.path());
  return entries;
}

QImage Decode(const fs::path& path) { return QImage(QString::fromStdString(path.string())); }

// A small picture for the simulated camera, in colours no codec loses.
QImage FixturePicture() {
  QImage picture(37, 23, QImage::Format_RGB32);
  picture.fill(QColor(0, 128, 255));
  for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, 5, qRgb(255, 0, 0));
  return picture;
}

}  // namespace

TEST(Capture, EndsWithTwoAndShowsNoDialogWithoutBothArguments) {
  const CaptureFolder program;
  const TempFolder photos;
  EXPECT_EQ(RunCapture({}), 2);
  EXPECT_EQ(RunCapture({photos.path()}), 2);
  EXPECT_TRUE(Listing(photos.path()).empty());
}

// Blanks and Chinese characters in both arguments arrive whole; the
// generated test picture is saved at its own size, nothing else is left.
TEST(Capture, SavesUnderTheFolderAndNameGiven) {
  const CaptureFolder program;
  const TempFolder photos;
  const fs::path folder = fs::path(photos.path()) / "巡检 照片";
  fs::create_directory(folder);
  const ScopedSetting script("OMBRIX_CAMERA_SCRIPT", "save");
  EXPECT_EQ(RunCapture({folder.string(), "杆塔 01 缺陷.jpg"}), 0);
  const QImage photo = Decode(folder / "杆塔 01 缺陷.jpg");
  EXPECT_EQ(photo.size(), QSize(640, 480));
  EXPECT_EQ(Listing(photos.path()).size(), 2u);  // the folder and the photo
}

// The format follows the extension in any case; the set picture arrives
// pixel for pixel in the lossless formats. A name that begins like one of
// Qt's options is a name like any other.
TEST(Capture, SavesTheSetPictureInTheFormatOfTheName) {
  const CaptureFolder program;
  const TempFolder photos;
  const QImage fixture = FixturePicture();
  const std::string fixturePath = program.join("frame.png");
  ASSERT_TRUE(fixture.save(QString::fromStdString(fixturePath)));
  const ScopedSetting image("OMBRIX_CAMERA_IMAGE", fixturePath);
  const ScopedSetting script("OMBRIX_CAMERA_SCRIPT", "save");
  const struct {
    const char* name;
    const char* magic;
    bool lossless;
  } cases[] = {
      {"a.bmp", "BM", true},
      {"b.PNG", "\x89PNG", true},
      {"c.jpg", "\xFF\xD8\xFF", false},
      {"d.JPEG", "\xFF\xD8\xFF", false},
      {"e.gif", "\xFF\xD8\xFF", false},
      {"noextension", "\xFF\xD8\xFF", false},
      {"-style", "\xFF\xD8\xFF", false},
      {"-reverse", "\xFF\xD8\xFF", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunCapture({photos.path(), c.name}), 0);
    const fs::path path = fs::path(photos.path()) / c.name;
    EXPECT_EQ(ReadFile(path).rfind(c.magic, 0), 0u);
    const QImage photo = Decode(path);
    EXPECT_EQ(photo.size(), fixture.size());
    if (c.lossless) {
      EXPECT_EQ(photo.convertToFormat(QImage::Format_RGB32), fixture);
    }
  }
  EXPECT_EQ(Listing(photos.path()).size(), std::size(cases));
}

// A photo already there keeps its bytes through a cancel and a failed
// save, and only a successful save replaces it; no temporary file stays.
TEST(Capture, ReplacesAnExistingPhotoOnlyBySavingOne) {
  const CaptureFolder program;
  const TempFolder photos;
  const fs::path photo = fs::path(photos.path()) / "photo.jpg";
  WriteFile(photo, "the earlier photo");
  const std::map<std::string, std::string> before = Listing(photos.path());
  const struct {
    const char* script;
    int code;
  } unsaved[] = {{"cancel", 1}, {"fail", 3}};
  for (const auto& c : unsaved) {
    SCOPED_TRACE(c.script);
    const ScopedSetting script("OMBRIX_CAMERA_SCRIPT", c.script);
    EXPECT_EQ(RunCapture({photos.path(), "photo.jpg"}), c.code);
    EXPECT_EQ(Listing(photos.path()), before);
  }
  const ScopedSetting script("OMBRIX_CAMERA_SCRIPT", "save");
  EXPECT_EQ(RunCapture({photos.path(), "photo.jpg"}), 0);
  EXPECT_EQ(Decode(photo).size(), QSize(640, 480));
  EXPECT_EQ(Listing(photos.path()).size(), 1u);
}

// A name that is not one plain path component, or a folder that is not
// one, is refused before any dialog: nothing is written anywhere below the
// temporary folder, neither in the photo folder nor beside it.
TEST(Capture, RefusesUnsafeNamesAndMissingFolders) {
  const CaptureFolder program;
  const TempFolder root;
  const fs::path photos = fs::path(root.path()) / "photos";
  fs::create_directory(photos);
  WriteFile(photos / "note.txt", "not a folder");
  const std::map<std::string, std::string> before = Listing(root.path());
  const ScopedSetting script("OMBRIX_CAMERA_SCRIPT", "save");
  const struct {
    std::string folder;
    std::string name;
  } cases[] = {
      {photos.string(), "../x.jpg"},
      {photos.string(), "a/b.jpg"},
      {photos.string(), ".."},
      {photos.string(), "."},
      {photos.string(), ""},
      {photos.string(), "a\\b.jpg"},
      {photos.string(), "line\nfeed.jpg"},
      {(photos / "absent").string(), "x.jpg"},
      {(photos / "note.txt").string(), "x.jpg"},
      {"", "x.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " | " + c.name);
    EXPECT_EQ(RunCapture({c.folder, c.name}), 3);
    EXPECT_EQ(Listing(root.path()), before);
  }
}

// Outcome 3 also covers a camera that cannot deliver (the set picture is
// not a picture), a script that is not understood, and a save whose
// rename fails (a folder holds the photo's name); each leaves no file.
TEST(Capture, FailsWithThreeWithoutACameraOrAPlaceToSave) {
  const CaptureFolder program;
  const TempFolder photos;
  fs::create_directory(fs::path(photos.path()) / "taken.jpg");
  const std::string notAPicture = program.join("frame.png");
  WriteFile(notAPicture, "no picture here");
  const std::map<std::string, std::string> before = Listing(photos.path());
  {
    const ScopedSetting image("OMBRIX_CAMERA_IMAGE", notAPicture);
    const ScopedSetting script("OMBRIX_CAMERA_SCRIPT", "save");
    EXPECT_EQ(RunCapture({photos.path(), "photo.jpg"}), 3);
  }
  {
    const ScopedSetting script("OMBRIX_CAMERA_SCRIPT", "snap");
    EXPECT_EQ(RunCapture({photos.path(), "photo.jpg"}), 3);
  }
  {
    const ScopedSetting script("OMBRIX_CAMERA_SCRIPT", "save");
    EXPECT_EQ(RunCapture({photos.path(), "taken.jpg"}), 3);
  }
  EXPECT_EQ(Listing(photos.path()), before);
}

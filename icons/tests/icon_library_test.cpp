// The icon library as the build leaves it in the program folder: every id
// of the two sets gives an opaque 54x72 PNG of its own, the gaps give
// nothing, nothing but the contract is exported, and the generator paints
// the same bytes on every run.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "icon_library.h"
#include "peer_program.h"
#include "temp_folder.h"

namespace {

class IconLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    m_handle = dlopen(ICON_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_handle, nullptr) << dlerror();
    m_give = reinterpret_cast<GetIconResourceFunction>(dlsym(m_handle, kIconResourceExport));
    ASSERT_NE(m_give, nullptr);
  }
  void TearDown() override {
    if (m_handle) dlclose(m_handle);
  }

  // The PNG bytes of `id`; empty when the library has none.
  std::string Png(uint32_t id) const {
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!m_give(id, &bytes, &size)) return {};
    return std::string(reinterpret_cast<const char*>(bytes), size);
  }

  void* m_handle = nullptr;
  GetIconResourceFunction m_give = nullptr;
};

// The header's colour type 2 at bit depth 8: 24-bit RGB, no alpha.
bool IsRgb24(const std::string& png) {
  return png.size() > 26 && png.compare(12, 4, "IHDR") == 0 && png[24] == 8 && png[25] == 2;
}

TEST_F(IconLibrary, EachIdOfBothSetsGivesAPictureOfItsOwn) {
  std::map<std::string, uint32_t> seen;  // picture -> id
  for (const auto* set : {&kNormalIconIds, &kHiResIconIds}) {
    for (uint32_t id : *set) {
      const std::string png = Png(id);
      ASSERT_FALSE(png.empty()) << id;
      EXPECT_TRUE(IsRgb24(png)) << id;
      const QImage image = QImage::fromData(png, "PNG");
      EXPECT_EQ(image.size(), QSize(54, 72)) << id;
      EXPECT_FALSE(image.hasAlphaChannel()) << id;
      const QString pixels = QString::fromLatin1(
          QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())
              .toBase64());
      const auto [at, added] = seen.emplace(pixels.toStdString(), id);
      EXPECT_TRUE(added) << id << " paints what " << at->second << " paints";
    }
  }
  EXPECT_EQ(seen.size(), 48u);
}

TEST_F(IconLibrary, GapsAndIdsBesideTheSetsGiveNothing) {
  for (uint32_t id : {999u, 1020u, 1021u, 1022u, 1049u, 1051u, 1053u})
    EXPECT_TRUE(Png(id).empty()) << id;
  uint32_t size = 0;
  EXPECT_EQ(m_give(1000, nullptr, &size), 0);
}

TEST_F(IconLibrary, ExportsOnlyTheContract) {
  ombrix_test::ProgramRun run =
      ombrix_test::RunProgram({"nm", "-D", "--defined-only", ICON_LIBRARY_PATH});
  ASSERT_EQ(run.status, 0) << run.errors;
  // The linker's own marks of a shared object are not ours.
  const std::set<std::string> linkerMarks = {"_init", "_fini", "__bss_start", "_edata", "_end"};
  std::set<std::string> ours;
  std::istringstream lines(run.output);
  for (std::string address, type, name; lines >> address >> type >> name;)
    if (!linkerMarks.count(name)) ours.insert(name);
  EXPECT_EQ(ours, std::set<std::string>{kIconResourceExport});
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(IconArtwork, TwoRunsPaintTheSameBytes) {
  ombrix_test::TempFolder folder;
  std::map<std::string, std::string> runs[2];
  for (int run = 0; run < 2; ++run) {
    const std::string out = folder.join("run" + std::to_string(run));
    const ombrix_test::ProgramRun result = ombrix_test::RunProgram(
        {ARTWORK_PATH, "--library", out + "/pictures.cpp", ICON_DESCRIPTIONS, out});
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const auto& entry : std::filesystem::directory_iterator(out))
      runs[run][entry.path().filename().string()] = ReadFile(entry.path());
  }
  EXPECT_EQ(runs[0].size(), 49u);  // 48 pictures and the library's source
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace

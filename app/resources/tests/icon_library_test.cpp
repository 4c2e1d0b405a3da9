// The loader over an icon library loaded as the program loads it: the
// double, copied into a program folder as "resource.dll", gives pictures
// 1000 and 1026 and nothing else; a library without the export gives none.
#include "resources/resource_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "gdi/gdi.h"
#include "gdi/image_objects.h"
#include "icon_library.h"
#include "peer_program.h"
#include "pixels.h"
#include "program_folder.h"

using ombrix_test::ProgramFolder;

namespace {

// Each test gets its own program folder and its own load of the library, so none depends on what
// another left behind. The tests compare what the loader gives with what the library's export
// hands out directly.
class IconLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy has to be in place before the load, which asks for the file under its Windows name.
    std::filesystem::copy_file(ICON_LIBRARY_PATH, m_folder.join("libresource.so"));
    m_module = LoadLibrary(L"resource.dll");
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override { FreeLibrary(m_module); }

  // The picture as the library gives it, decoded here.
  QImage Png(UINT id) const {
    // Asks the export itself, not the loader, so the expected picture does not come from the code
    // under test.
    auto give =
        reinterpret_cast<GetIconResourceFunction>(GetProcAddress(m_module, kIconResourceExport));
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!give || !give(id, &bytes, &size)) return QImage();
    return QImage::fromData(bytes, int(size), "PNG");
  }

  ProgramFolder m_folder;
  HMODULE m_module = nullptr;
};

TEST_F(IconLibrary, GivesItsPicturesAtTheirOwnAndAskedSizes) {
  // A zero keeps the picture's own measure on that side alone: 0 by 36 gives 54 by 36. Proportions
  // are not kept, so 64 by 64 comes out square.
  struct Case {
    int cx, cy;
    QSize size;
  } cases[] = {{0, 0, {54, 72}}, {27, 36, {27, 36}}, {64, 64, {64, 64}}, {0, 36, {54, 36}}};
  for (UINT id : {1000u, 1026u}) {
    for (const Case& c : cases) {
      HICON icon = LoadIconSized(m_module, id, c.cx, c.cy);
      ASSERT_NE(icon, nullptr) << id;
      EXPECT_EQ(GdiIconImage(icon).size(), c.size) << id << " " << c.cx << "x" << c.cy;
      DestroyIcon(icon);
    }
    HICON icon = LoadIcon(m_module, id);
    const QImage png = Png(id);
    EXPECT_FALSE(png.hasAlphaChannel()) << id;  // 24-bit, as the library's own
    EXPECT_EQ(GdiIconImage(icon), png.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << id;
    DestroyIcon(icon);
  }
  // Also fails if both pictures could not be decoded, as two null images are equal.
  EXPECT_NE(Png(1000), Png(1026));
}

TEST_F(IconLibrary, ABitmapBlitsAsItsPicture) {
  HBITMAP bitmap = LoadBitmap(m_module, 1026);
  ASSERT_NE(bitmap, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  Canvas canvas(54, 72);
  ASSERT_TRUE(BitBlt(canvas.dc, 0, 0, 54, 72, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.image, Png(1026).convertToFormat(QImage::Format_RGB32));
  // The bitmap must be out of the device context before it is deleted.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

TEST_F(IconLibrary, NothingForAnIdItHasNot) {
  const int before = GdiLiveObjectCount();
  // 1020-1022, 1049 and 1051 are holes in the real library's ids too.
  for (UINT id : {0u, 999u, 1001u, 1020u, 1021u, 1022u, 1049u, 1051u, 251u}) {
    // 251 is an icon of the program itself, so a null here shows that the loader does not fall
    // back on the program's pictures.
    EXPECT_EQ(LoadIcon(m_module, id), nullptr) << id;
    EXPECT_EQ(LoadIconSized(m_module, id, 54, 72), nullptr) << id;
    EXPECT_EQ(LoadBitmap(m_module, id), nullptr) << id;
  }
  EXPECT_EQ(GdiLiveObjectCount(), before);
  auto give =
      reinterpret_cast<GetIconResourceFunction>(GetProcAddress(m_module, kIconResourceExport));
  uint32_t size = 0;
  // 1000 is an id the library has, so the refusal is due to the null pointer.
  EXPECT_EQ(give(1000, nullptr, &size), 0);
}

TEST_F(IconLibrary, ExportsOnlyTheContract) {
  ombrix_test::ProgramRun run =
      ombrix_test::RunProgram({"nm", "-D", "--defined-only", ICON_LIBRARY_PATH});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::set<std::string> functions;
  std::istringstream lines(run.output);
  // Defined symbols print as address, type and name, so reading in threes stays in step; an
  // undefined one has no address and would shift the rest. T marks global functions.
  for (std::string address, type, name; lines >> address >> type >> name;)
    if (type == "T") functions.insert(name);
  EXPECT_EQ(functions, std::set<std::string>{kIconResourceExport});
}

// The load itself succeeds, so the nulls come from the lacking export.
TEST(IconLibraryMissing, ALibraryWithoutTheExportGivesNothing) {
  ProgramFolder folder;
  std::filesystem::copy_file(NO_ICONS_LIBRARY_PATH, folder.join("libresource.so"));
  HMODULE module = LoadLibrary(L"resource.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadIcon(module, 1000), nullptr);
  EXPECT_EQ(LoadIconSized(module, 1000, 54, 72), nullptr);
  EXPECT_EQ(LoadBitmap(module, 1000), nullptr);
  FreeLibrary(module);
}

}  // namespace

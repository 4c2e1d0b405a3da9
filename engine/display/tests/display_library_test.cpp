// The display objects as the main program gets them: made by class name
// through the built library's entry point and asked for their interfaces,
// drawing on a surface made by the program's own drawing layer.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QImage>

#include <filesystem>
#include <sstream>
#include <string>

#include <gdi/gdi.h>
#include <gdi/select_guard.h>

#include "carto_exports.h"
#include "itf_display.h"
#include "itf_displaytrans.h"
#include "itf_point_symbols.h"
#include "peer_program.h"

using namespace korvath_map;

namespace {

const std::string kLibrary = std::string(OMBRIX_BIN_DIR) + "/libcarto_ce.so";

class DisplayLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(GdiLiveObjectCount(), 0);  // the program's own drawing layer, loaded first
    m_library = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_library, nullptr) << dlerror();
    m_createObj = reinterpret_cast<decltype(&create_obj)>(dlsym(m_library, "create_obj"));
    m_createGeometry =
        reinterpret_cast<decltype(&create_geometry)>(dlsym(m_library, "create_geometry"));
    ASSERT_NE(m_createObj, nullptr);
    ASSERT_NE(m_createGeometry, nullptr);
  }
  void TearDown() override {
    if (m_library) dlclose(m_library);
  }

  // A new object of the class asked for `name`; the caller releases it.
  template <class T>
  T* Make(const wchar_t* className, const wchar_t* name) {
    ITF_Obj* obj = nullptr;
    if (m_createObj(className, &obj) != 1) return nullptr;
    void* raw = nullptr;
    obj->QueryInterface(name, &raw);
    obj->Release();
    return static_cast<T*>(raw);
  }

  void* m_library = nullptr;
  decltype(&create_obj) m_createObj = nullptr;
  decltype(&create_geometry) m_createGeometry = nullptr;
};

TEST_F(DisplayLibrary, MakesTheTransformationByName) {
  auto* trans = Make<ITF_DisplayTrans>(L"Gis_DisplayTrans", L"ITF_DisplayTrans");
  ASSERT_NE(trans, nullptr);
  EXPECT_NEAR(trans->GetScale(nullptr), 420739635, 1);
  Gis_EnvelopeRect e{};
  trans->GetVisibleExtent(&e);
  EXPECT_EQ(e.left, -400);
  EXPECT_EQ(e.right, 400);
  EXPECT_EQ(e.top, 300);
  EXPECT_EQ(e.bottom, -300);
  EXPECT_EQ(trans->Release(), 0u);
}

// The engine finds the one drawing layer of the program folder, not one
// on the system's library path.
TEST_F(DisplayLibrary, LinksTheDrawingLayerOfTheProgramFolder) {
  const auto run = ombrix_test::RunProgram({"ldd", kLibrary});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(run.output);
  std::string line, resolved;
  while (std::getline(lines, line)) {
    const auto arrow = line.find("libgdi.so => ");
    if (arrow == std::string::npos) continue;
    std::istringstream rest(line.substr(arrow + 13));
    rest >> resolved;
  }
  ASSERT_FALSE(resolved.empty()) << run.output;
  EXPECT_TRUE(std::filesystem::equivalent(resolved, std::string(OMBRIX_BIN_DIR) + "/libgdi.so"))
      << resolved;
}

// A symbol and a transformation of the library draw on a surface made by
// the program's drawing layer: handles mean the same on both sides.
TEST_F(DisplayLibrary, PointSymbolDrawsOnTheProgramsSurface) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  HDC dc = CreateSurfaceDC(&image, 96, 96);
  ASSERT_NE(dc, nullptr);
  auto* trans = Make<ITF_DisplayTrans>(L"Gis_DisplayTrans", L"ITF_DisplayTrans");
  auto* symbol = Make<ITF_SimplePointSymbol>(L"Gis_SimplePointSymbol", L"ITF_SimplePointSymbol");
  ASSERT_NE(trans, nullptr);
  ASSERT_NE(symbol, nullptr);
  RECT frame{0, 0, 40, 40};
  trans->SetDeviceFrame(&frame);
  const double size = 4;
  symbol->SetSize(&size);
  ASSERT_EQ(symbol->Prepare(dc, trans, R2_COPYPEN), 1);

  ITF_Geometry* point = nullptr;
  ASSERT_EQ(m_createGeometry(1, &point), 1);  // at (0, 0): the middle of the frame
  const int live = GdiLiveObjectCount();
  EXPECT_EQ(symbol->Draw(point), 1);
  EXPECT_EQ(GdiLiveObjectCount(), live);
  EXPECT_EQ(image.pixel(20, 20) & 0xFFFFFF, 0x0032FAu);  // COLORREF 0xFA3200 as RGB
  EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);

  EXPECT_EQ(point->Release(), 0u);
  EXPECT_EQ(symbol->Release(), 0u);
  EXPECT_EQ(trans->Release(), 0u);
  DeleteDC(dc);
}

// The main program's map display: made by name, attached to the program's
// window surface, presenting its picture there.
TEST_F(DisplayLibrary, ScreenDisplayPresentsOnTheProgramsSurface) {
  QImage image(240, 320, QImage::Format_RGB32);
  image.fill(Qt::black);
  HDC window = CreateSurfaceDC(&image, 96, 96);
  auto* display = Make<ITF_Display>(L"Gis_ScreenDisplay", L"ITF_Display");
  ASSERT_NE(display, nullptr);
  void* caches = nullptr;
  ASSERT_EQ(display->QueryInterface(L"ITF_DisplayCache", &caches), 1);
  ASSERT_EQ(display->SetDC(window), 1);
  RECT frame{0, 0, 240, 320};
  ASSERT_EQ(display->SetDeviceFrame(&frame), 1);
  ASSERT_EQ(display->Refresh(), 1);
  {
    SurfaceLock lock(window);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xE6EEFCu);      // COLORREF 0xFCEEE6 as RGB
    EXPECT_EQ(image.pixel(180, 300) & 0xFFFFFF, 0x000000u);  // the scale bar's corner
  }
  EXPECT_EQ(static_cast<ITF_DisplayCache*>(caches)->Release(), 1u);
  EXPECT_EQ(display->Release(), 0u);
  DeleteDC(window);
}

}  // namespace

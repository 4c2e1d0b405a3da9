// The transformation as the main program gets it: made by its class name
// through the built library's entry point, asked for "ITF_DisplayTrans".

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include <gdi/gdi.h>

#include "carto_exports.h"
#include "itf_displaytrans.h"

using namespace korvath_map;

namespace {

TEST(DisplayLibrary, MakesTheTransformationByName) {
  ASSERT_GE(GdiLiveObjectCount(), 0);  // the program's own drawing layer, loaded first
  const std::string path = std::string(OMBRIX_BIN_DIR) + "/libcarto_ce.so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto createObj = reinterpret_cast<decltype(&create_obj)>(dlsym(library, "create_obj"));
  ASSERT_NE(createObj, nullptr);

  ITF_Obj* obj = nullptr;
  ASSERT_EQ(createObj(L"Gis_DisplayTrans", &obj), 1);
  void* raw = nullptr;
  ASSERT_EQ(obj->QueryInterface(L"ITF_DisplayTrans", &raw), 1);
  auto* trans = static_cast<ITF_DisplayTrans*>(raw);
  EXPECT_NEAR(trans->GetScale(nullptr), 420739635, 1);
  Gis_EnvelopeRect e{};
  trans->GetVisibleExtent(&e);
  EXPECT_EQ(e.left, -400);
  EXPECT_EQ(e.right, 400);
  EXPECT_EQ(e.top, 300);
  EXPECT_EQ(e.bottom, -300);
  EXPECT_EQ(trans->Release(), 1u);
  EXPECT_EQ(obj->Release(), 0u);
  dlclose(library);
}

}  // namespace

// The editable layer base: its defaults, its common record and the drawing
// protocol with the screen display's caches, through a fake layer that
// paints one square.

#include <gtest/gtest.h>

#include "core_test_util.h"
#include "fake_layer.h"
#include "screen_display_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

TEST(CustomEditLayer, StartsNamedLayerVisibleSelectableWithUserByte255) {
  Gis_ObjPtr<FakeLayer> layer(new FakeLayer());
  EXPECT_STREQ(layer->GetName(), L"<Layer>");
  EXPECT_EQ(layer->IsVisible(), 1);
  EXPECT_EQ(layer->IsSelectable(), 1);
  EXPECT_EQ(layer->GetUserByte(), 255);
  EXPECT_EQ(layer->GetUserValue(), 0);
}

}  // namespace

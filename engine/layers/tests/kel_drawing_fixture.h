#pragma once
// What the vector layer drawing tests share: the 480 x 640 screen display
// showing map units 0..480 x 0..640, so that map (x, y) is the device
// pixel (x, 640 - y), and vector layers made in a temporary folder.

#include <string>

#include "kel_layer_fixture.h"
#include "layer_drawing_fixture.h"

namespace korvath_map::test {

class KelDrawingTest : public LayerDrawingTest {
 protected:
  void SetUp() override {
    LayerDrawingTest::SetUp();
    Show({0, kWindowHeight, kWindowWidth, 0});
  }
  void Show(const Gis_EnvelopeRect& visible) {
    ASSERT_EQ(m_screen.Trans()->SetVisibleExtent(&visible), 1);
  }
  std::wstring PathOf(const std::string& name) const {
    return Geo_PathFromNative(m_folder.join(name + ".db"));
  }
  // A new layer of the geometry kind (1 points, 3 lines, 4 polygons)
  // with the three columns n, d and s; null when it is refused.
  Gis_ObjPtr<ITF_Layer> NewLayer(const std::string& name, int32_t geometryKind) {
    Gis_ObjPtr<Gis_ColumnInfo> info = ColumnInfoOf(geometryKind, 1);
    Gis_ObjPtr<Gis_Fields> fields = ThreeFields();
    ITF_Layer* raw = nullptr;
    Gis_ObjPtr<ITF_Layer> layer;
    if (create_kellayer(PathOf(name).c_str(), &raw, info.get(), fields.get(), L"info", L"note", 0))
      layer.Adopt(raw);
    return layer;
  }
  static Gis_KelLayer* Kel(ITF_Layer* layer) {
    return static_cast<Gis_KelLayer*>(Gis_VectorLayer::From(layer));
  }
  // The values text of a row: n, d and the text s.
  static std::string Values(int n, const std::string& s = "") {
    return std::to_string(n) + "\n0.5\n" + s + "\n";
  }
  int32_t Draw(ITF_Layer* layer, ITF_TrackCancel* cancel = nullptr) {
    return layer->Draw(m_screen.display.get(), nullptr, cancel);
  }

  ombrix_test::TempFolder m_folder;
};

}  // namespace korvath_map::test

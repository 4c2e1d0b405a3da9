#pragma once
// What the map tests share: a map drawing on the screen display of the
// ScreenTest fixture (its 480 x 640 window surface), fake layers that
// paint solid squares into the layer cache, the pictures of the base image
// and the window, and a fake input probe standing for a stylus tap that
// waits in the queue.

#include <gtest/gtest.h>

#include <gdi/input_probe.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_layer.h"
#include "layers/gis_geo_map.h"
#include "screen_display_fixture.h"

namespace korvath_map::test {

// Reports the input it is told is pending, and counts how often it was
// asked.
class FakeProbe final : public ITF_InputProbe {
 public:
  BOOL InputPending() override { return ++asked, pending; }
  BOOL pending = FALSE;
  int asked = 0;
};

// Installs a probe for the calling thread while it lives; the previous
// one comes back after.
class ProbeInstalled {
 public:
  explicit ProbeInstalled(ITF_InputProbe* probe) : m_previous(SetThreadInputProbe(probe)) {}
  ~ProbeInstalled() { SetThreadInputProbe(m_previous); }
  ProbeInstalled(const ProbeInstalled&) = delete;
  ProbeInstalled& operator=(const ProbeInstalled&) = delete;

 private:
  ITF_InputProbe* m_previous;
};

inline void PrintTo(const EditCalls& c, std::ostream* out) {
  *out << "begin " << c.begin << " undo " << c.undo << " redo " << c.redo << " discard "
       << c.discard << " save " << c.save << " modified " << c.modified << " flush " << c.flush;
}

inline Gis_ObjPtr<FakeLayer> NewLayer(const wchar_t* name, COLORREF colour = 0x0000FF,
                                      RECT square = {0, 0, 480, 640}) {
  return Gis_ObjPtr<FakeLayer>(new FakeLayer(name, colour, square));
}

// The names of a map's top-level layers, index 0 first.
inline std::vector<std::wstring> LayerNames(ITF_Map* map) {
  std::vector<std::wstring> names;
  for (uint32_t i = 0; i < map->GetLayerCount(); ++i) {
    Gis_ObjPtr<ITF_Layer> layer;
    map->GetLayer(&layer, i);
    names.push_back(layer->GetName());
  }
  return names;
}

class MapTest : public ScreenTest {
 protected:
  void SetUp() override { ASSERT_EQ(m_map->SetDisplay(m_screen.display), 1); }

  // The map bound to the window, its frame the window's size.
  void AttachMap() {
    const RECT frame{0, 0, kWindowWidth, kWindowHeight};
    ASSERT_EQ(m_map->Attach(m_window.dc, &frame), 1);
  }
  // A fake layer added to the map (so at index 0).
  Gis_ObjPtr<FakeLayer> Add(const wchar_t* name, COLORREF colour, RECT square) {
    Gis_ObjPtr<FakeLayer> layer = NewLayer(name, colour, square);
    EXPECT_EQ(m_map->AddLayer(layer.get()), 1);
    return layer;
  }
  QImage Base() const {
    Canvas copy(kWindowWidth, kWindowHeight, kUnwritten);
    const RECT all{0, 0, kWindowWidth, kWindowHeight};
    m_screen.display->CopyTo(copy.dc, &all, SRCCOPY);
    return copy.image.copy();
  }
  QImage LayerCache() const { return m_screen.CachePicture(m_screen.display->GetCacheId()); }
  QImage Overlay() const { return m_screen.CachePicture(m_screen.display->GetOverlayCacheId()); }
  QImage Window() const { return m_window.image.copy(); }

  Gis_ObjPtr<Gis_GeoMap> m_map{new Gis_GeoMap()};
};

}  // namespace korvath_map::test

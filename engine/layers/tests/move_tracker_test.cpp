// The move tracker over a screen display attached to a 480 x 640 window:
// the dragged geometries shown moved with the stylus, moved by the map
// length of the drag at Finish, and the refusals of each state.

#include <gtest/gtest.h>

#include <gdi/select_guard.h>

#include "geometry/gis_envelope.h"
#include "geometry/gis_point.h"
#include "itf_tracker.h"
#include "screen_display_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

class MoveTrackerTest : public ScreenTest {
 protected:
  void SetUp() override {
    Attach();
    // Two device pixels per map unit, map (0, 0) in the middle of the frame.
    Gis_EnvelopeRect view{-120, 160, 120, -160};
    m_screen.Trans()->SetVisibleExtent(&view);
    m_screen.display->Refresh();
  }

  Gis_ObjPtr<ITF_MoveTracker> m_tracker =
      Make<ITF_MoveTracker>(L"Gis_MoveTracker", L"ITF_MoveTracker");
};

// The tracker's point symbol: 3 mm across, 0xE63C19.
constexpr COLORREF kPointColour = 0xE63C19;

TEST_F(MoveTrackerTest, DragShowsTheGeometryFollowingTheStylusAndFinishMovesIt) {
  Gis_ObjPtr<ITF_Point> point(new Gis_Point(Gis_PointXYZ{-70, 130, 0}));  // device (100, 60)
  ASSERT_EQ(m_tracker->AddGeometry(point.get()), 1);
  ASSERT_EQ(m_tracker->SetDisplay(m_screen.display.get()), 1);
  ASSERT_EQ(m_tracker->Start(100, 100), 1);
  EXPECT_EQ(m_tracker->IsTracking(), 1);
  EXPECT_EQ(m_tracker->Start(100, 100), 0);

  ASSERT_EQ(m_tracker->MoveTo(130, 90), 1);
  {
    SurfaceLock lock(m_window.dc);
    // SRCAND of the point's colour over the back colour.
    const QRgb dot = PixelOf(kPointColour) & PixelOf(kBack);
    EXPECT_EQ(m_window.At(130, 50), dot);  // 30 right and 10 up
    EXPECT_EQ(m_window.At(100, 60), PixelOf(kBack));
  }

  ASSERT_EQ(m_tracker->Finish(), 1);
  EXPECT_EQ(m_tracker->IsTracking(), 0);
  Gis_PointXYZ moved{};
  point->GetCoords(&moved);
  EXPECT_DOUBLE_EQ(moved.x, -55);  // +15 map units east
  EXPECT_DOUBLE_EQ(moved.y, 135);  // +5 map units north
  EXPECT_EQ(m_tracker->Finish(), 0);
}

TEST_F(MoveTrackerTest, StatesRefuseWhatTheyCannotDo) {
  EXPECT_EQ(m_tracker->Start(0, 0), 0);  // no display
  EXPECT_EQ(m_tracker->Finish(), 0);
  EXPECT_EQ(m_tracker->MoveTo(1, 1), 0);
  EXPECT_EQ(m_tracker->Draw(), 0);
  EXPECT_EQ(m_tracker->Redraw(), 0);
  EXPECT_EQ(m_tracker->SetDisplay(nullptr), 0);
  EXPECT_EQ(m_tracker->Detach(), 1);  // nothing bound

  const int32_t caches = m_screen.caches->GetCacheCount();
  ASSERT_EQ(m_tracker->SetDisplay(m_screen.display.get()), 1);
  EXPECT_EQ(m_screen.caches->GetCacheCount(), caches + 1);
  ASSERT_EQ(m_tracker->Start(5, 5), 1);
  EXPECT_EQ(m_tracker->Detach(), 0);
  EXPECT_EQ(m_tracker->SetDisplay(m_screen.display.get()), 0);
  ITF_Display* bound = nullptr;
  ASSERT_EQ(m_tracker->GetDisplay(&bound), 1);
  EXPECT_EQ(bound, m_screen.display.get());
  bound->Release();
  ASSERT_EQ(m_tracker->Finish(), 1);
  EXPECT_EQ(m_tracker->Detach(), 1);
  EXPECT_EQ(m_screen.caches->GetCacheCount(), caches);  // its cache went with it
  EXPECT_EQ(m_tracker->GetDisplay(&bound), 0);
  EXPECT_EQ(bound, nullptr);
}

// A display that is drawing makes no cache: the tracker stays unbound.
TEST_F(MoveTrackerTest, ADrawingDisplayGivesNoCacheToTrackIn) {
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  EXPECT_EQ(m_tracker->SetDisplay(m_screen.display.get()), 0);
  m_screen.display->FinishDrawing();
  ITF_Display* bound = nullptr;
  EXPECT_EQ(m_tracker->GetDisplay(&bound), 0);
  EXPECT_EQ(m_tracker->Start(0, 0), 0);
}

TEST_F(MoveTrackerTest, GeometriesAreEnumeratedInOrder) {
  Gis_ObjPtr<ITF_Geometry> a(new Gis_Point), b(new Gis_Envelope);
  EXPECT_EQ(m_tracker->AddGeometry(nullptr), 0);
  m_tracker->AddGeometry(a.get());
  m_tracker->AddGeometry(b.get());
  EXPECT_EQ(m_tracker->GetGeometryCount(), 2);
  for (ITF_Geometry* expected : {a.get(), b.get()}) {
    ITF_Geometry* got = nullptr;
    ASSERT_EQ(m_tracker->NextGeometry(&got), 1);
    EXPECT_EQ(got, expected);
    got->Release();
  }
  ITF_Geometry* got = reinterpret_cast<ITF_Geometry*>(1);
  EXPECT_EQ(m_tracker->NextGeometry(&got), 0);
  EXPECT_EQ(got, nullptr);
  m_tracker->ResetGeometries();
  ASSERT_EQ(m_tracker->NextGeometry(&got), 1);
  EXPECT_EQ(got, a.get());
  got->Release();
  m_tracker->ClearGeometries();
  EXPECT_EQ(m_tracker->GetGeometryCount(), 0);
  EXPECT_EQ(m_tracker->NextGeometry(&got), 0);
  EXPECT_EQ(m_tracker->ReservedTrackerQuery(), 0);
}

TEST_F(MoveTrackerTest, SymbolsByKind) {
  ITF_Symbol* point = nullptr;
  ASSERT_EQ(m_tracker->GetSymbol(kSymbolPoint, &point), 1);
  EXPECT_STREQ(point->GetClassName(), L"Gis_SimplePointSymbol");
  COLORREF colour = 0;
  point->GetColor(&colour);
  EXPECT_EQ(colour, kPointColour);
  ITF_Symbol* none = nullptr;
  EXPECT_EQ(m_tracker->GetSymbol(5, &none), 0);
  EXPECT_EQ(m_tracker->GetSymbol(kSymbolLine, nullptr), 0);

  // Unbound, the symbol is kept but the answer is 0.
  auto other = Make<ITF_Symbol>(L"Gis_SimplePointSymbol", L"ITF_Symbol");
  EXPECT_EQ(m_tracker->SetSymbol(other.get()), 0);
  ITF_Symbol* kept = nullptr;
  ASSERT_EQ(m_tracker->GetSymbol(kSymbolPoint, &kept), 1);
  EXPECT_EQ(kept, other.get());
  kept->Release();
  ASSERT_EQ(m_tracker->SetDisplay(m_screen.display.get()), 1);
  EXPECT_EQ(m_tracker->SetSymbol(point), 1);
  point->Release();
  EXPECT_EQ(m_tracker->SetSymbol(nullptr), 0);
}

}  // namespace

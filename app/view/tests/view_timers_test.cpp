// The view's timers fired by id: the GNSS tick acts only on a new GGA
// sentence with a fix, and the inspection check finds the poles round the
// position.

#include "device_sound.h"
#include "frame/true_color_command_bar.h"
#include "frame_test_access.h"
#include "itf_arrays.h"
#include "resources/resource_ids.h"
#include "view_fixture.h"

namespace view_test {
namespace {

constexpr COLORREF kMeasure = 8421376;

class ViewTimers : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ClearPlayedSounds();
  }
  QAction* WorkButton() { return frame->GetCmdBands().GetCommandBar(0)->GetButton(ID_WORK_BUTTON); }
  Gis_EnvelopeRect Visible() {
    Gis_EnvelopeRect extent{};
    view->GetDisplayTrans()->GetVisibleExtent(&extent);
    return extent;
  }
  // A path figure on the screen that only a refresh of the overlay shows,
  // read where the map shows it after the tick (above the scale bar).
  void ArmOverlayProbe() {
    CMeasureTool& measure = view->GetMeasureTool();
    measure.m_bPerimeter = false;
    view->RefreshOverlay();
    measure.m_points = {MapAt(20, 300), MapAt(120, 300)};
    measure.m_bPerimeter = true;
  }
  bool OverlayRefreshed() {
    const std::vector<Gis_PointXYZ>& probe = view->GetMeasureTool().m_points;
    const POINT middle = Device({(probe[0].x + probe[1].x) / 2, probe[0].y, 0});
    return QRect(0, 0, view->width(), view->height()).contains(middle.x, middle.y) &&
           Picture().pixel(middle.x, middle.y) == Rgb(kMeasure);
  }
  // The track kept at every tick from now on; whether a tick kept one.
  void ArmTrackProbe() {
    CTrackRecorder& track = view->GetTrackRecorder();
    track.SetShown(true);
    track.Start(1);
    m_tracked = track.GetPoints().size();
  }
  bool TrackTicked() const { return view->GetTrackRecorder().GetPoints().size() > m_tracked; }

  size_t m_tracked = 0;
};

TEST_F(ViewTimers, TheGnssTickActsOnlyOnANewSentenceWithAFix) {
  const struct {
    const char* name;
    bool project;
    bool newGga;
    int quality;
    bool busy;
    bool refreshed;
    bool positioned;  // position taken, track ticked, map followed
  } cases[] = {
      {"no project, fix", false, true, 1, false, true, false},
      {"no project, no fix", false, true, 0, false, false, false},
      {"no new sentence", true, false, 1, false, false, false},
      {"no fix", true, true, 0, false, false, false},
      {"collection busy", true, true, 1, true, false, false},
      {"fix", true, true, 1, false, true, true},
  };
  StartView();
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  view->ToggleTracking();  // on: it starts off
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.project && Workspace().IsProjectClosed()) OpenProject();
    // The fix lies left of the map shown, so following it moves the map
    // right by some 300 pixels and the probe stays on it.
    SetFix(1);
    if (c.project) {
      const Gis_PointXYZ fix = FixPosition();
      const Gis_EnvelopeRect extent{fix.x + 20, fix.y + 50, fix.x + 120, fix.y - 50};
      view->GetDisplayTrans()->SetVisibleExtent(&extent);
    }
    SetFix(c.quality);
    Collect().SetBusy(c.busy);
    ArmOverlayProbe();
    ArmTrackProbe();
    const Gis_EnvelopeRect before = Visible();
    const Gis_PointXYZ position = view->GetCurrentPosition();
    Global().GetGgaEvent().waitFor(0);
    if (c.newGga) SignalGga();
    FireTimer(CKel_MapperView::kTimerGnss);
    Collect().SetBusy(false);
    EXPECT_EQ(OverlayRefreshed(), c.refreshed);
    EXPECT_EQ(TrackTicked(), c.positioned);
    const Gis_EnvelopeRect after = Visible();
    EXPECT_EQ(after.left != before.left, c.positioned);
    if (c.positioned) {
      SetFix(1);
      const Gis_PointXYZ fix = FixPosition();
      EXPECT_EQ(view->GetCurrentPosition().x, fix.x);
      EXPECT_EQ(view->GetCurrentPosition().y, fix.y);
      EXPECT_NEAR((after.left + after.right) / 2, fix.x, 1e-6);
    } else {
      EXPECT_EQ(view->GetCurrentPosition().x, position.x);
    }
  }
}

// Rows: where the pole lies from the fix, and what the check makes of it.
TEST_F(ViewTimers, InInspectionWorkAPoleWithinTenUnitsEnablesTheWorkButton) {
  const struct {
    double dx, dy;
    bool found;
  } cases[] = {{5, -5, true}, {9.9, 9.9, true}, {10.5, 0, false}, {0, -30, false}};
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  SetFix(1);
  const Gis_PointXYZ fix = FixPosition();
  // Opening the task bound the defect store to its edit layer.
  ASSERT_EQ(view->GetFaultStore().GetLayerName(), kPoleLayer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
    const uint32_t id = AddPole({fix.x + c.dx, fix.y + c.dy, 0}, {L"10kV", L"", L"", L"", L"7"});
    ClearPlayedSounds();
    WorkButton()->setEnabled(!c.found);
    FireTimer(CKel_MapperView::kTimerInspection);
    EXPECT_EQ(WorkButton()->isEnabled(), c.found);
    ASSERT_EQ(view->GetNearbyFeatures().size(), c.found ? 1u : 0u);
    if (c.found) {
      EXPECT_EQ(view->GetNearbyFeatures()[0]->GetId(), id);
    }
    EXPECT_EQ(PlayedSounds(), c.found ? std::vector<int>{353} : std::vector<int>{});
    EXPECT_EQ(ComboTexts(),
              c.found ? std::vector<std::wstring>{L"10kV:7号杆塔(" + std::to_wstring(id) + L")"}
                      : std::vector<std::wstring>{});
    // The map keeps no selection of the check.
    const Gis_ObjPtr<ITF_IntArray> selected =
        TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetSelectedIds(out); });
    EXPECT_TRUE(!selected || selected->GetCount() == 0);
    const Gis_ObjPtr<ITF_VectorFeature> pole = TakeOut<ITF_VectorFeature>(
        [&](ITF_VectorFeature** out) { agent->GetFeature(int(id), out); });
    ASSERT_TRUE(pole);
    pole->Delete();
  }
}

TEST_F(ViewTimers, TheInspectionCheckFindsNothingWithoutItsLayerOrAFix) {
  const struct {
    const char* name;
    const wchar_t* layer;  // the defect store's
    bool layerRemoved;     // from the map, after the store took it
    int quality;
  } cases[] = {{"no layer", L"", false, 1},
               {"no fix", kPoleLayer, false, 0},
               {"layer gone", kPoleLayer, true, 1}};
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  SetFix(1);
  AddPole(FixPosition());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view->GetFaultStore().Init(c.layer, DefectWork::Inspection);
    if (c.layerRemoved) {
      ASSERT_TRUE(Workspace().RemoveLayer(kPoleLayer));
    }
    SetFix(c.quality);
    WorkButton()->setEnabled(true);
    FireTimer(CKel_MapperView::kTimerInspection);
    EXPECT_FALSE(WorkButton()->isEnabled());
    EXPECT_TRUE(view->GetNearbyFeatures().empty());
    EXPECT_TRUE(PlayedSounds().empty());
  }
}

TEST_F(ViewTimers, OutsideInspectionWorkTheCheckNeverTouchesTheWorkButton) {
  StartView();
  OpenProject(CKel_MapperView::kCollectionTask);
  SetFix(1);
  AddPole(FixPosition());
  ASSERT_TRUE(view->GetFaultStore().Init(kPoleLayer, DefectWork::Inspection));
  for (const bool enabled : {true, false}) {
    WorkButton()->setEnabled(enabled);
    FireTimer(CKel_MapperView::kTimerInspection);
    EXPECT_EQ(WorkButton()->isEnabled(), enabled);
    EXPECT_TRUE(view->GetNearbyFeatures().empty());
  }
  EXPECT_TRUE(PlayedSounds().empty());
}

}  // namespace
}  // namespace view_test

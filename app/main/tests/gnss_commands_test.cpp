// The frame's GNSS commands against the stand-in bridge: opening and
// closing the source with the GPS status that follows the live records
// (button images, sound cues, panes), what stops the command, and the
// tracking toggle.
#include <signal.h>

#include "gnss_frame_fixture.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui_pictures.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"
#include "workspace_fixture.h"

namespace program_test {
namespace {

class GnssCommands : public GnssFrameTest {};

TEST_F(GnssCommands, OpeningFollowsTheFixAndClosingAsksFirst) {
  CMainFrame& frame = StartWithReceiver();
  Tick(frame);
  EXPECT_EQ(frame.GetGpsState(), CMainFrame::kGpsClosed);
  EXPECT_EQ(GpsImage(frame), CMainFrame::kGpsImageClosed);

  frame.OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame.IsGnssSourceOpen());
  EXPECT_TRUE(Eventually([&] { return BridgeCommands().size() >= 2; }));
  EXPECT_EQ(BridgeCommands(), (std::vector<std::string>{"setconfig", "opengps"}));
  EXPECT_EQ(GpsImage(frame), CMainFrame::kGpsImageNoPosition);
  EXPECT_TRUE(BarButtonChecked(frame, ID_GPS_BUTTON));
  EXPECT_TRUE(frame.GetGpsStatusBar()->isVisible());
  EXPECT_EQ(PlayedSounds(), (std::vector<int>{350}));

  // Each step: the live records, then two ticks; a cue plays only on the
  // first tick of a new state.
  const struct {
    const char* name;
    int quality;
    int diffState;
    int state;
    int image;
    std::vector<int> sounds;  // since the step before
  } steps[] = {
      {"no fix yet", 0, 0, CMainFrame::kGpsClosed, CMainFrame::kGpsImageNoPosition, {}},
      {"fix", 1, 0, CMainFrame::kGpsPosition, CMainFrame::kGpsImagePosition, {351}},
      {"differential",
       4,
       1,
       CMainFrame::kGpsDifferential,
       CMainFrame::kGpsImageDifferential,
       {371}},
      {"differential no more",
       1,
       0,
       CMainFrame::kGpsPosition,
       CMainFrame::kGpsImagePosition,
       {372}},
      {"fix lost", 0, 0, CMainFrame::kGpsOpen, CMainFrame::kGpsImageNoPosition, {352}},
      {"differential fix at once",
       4,
       1,
       CMainFrame::kGpsDifferential,
       CMainFrame::kGpsImageDifferential,
       {351, 371}},
      {"lost from differential",
       0,
       1,
       CMainFrame::kGpsOpen,
       CMainFrame::kGpsImageNoPosition,
       {352}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    ClearPlayedSounds();
    SetFix(step.quality, 0.5, step.diffState);
    Tick(frame);
    Tick(frame);
    EXPECT_EQ(frame.GetGpsState(), step.state);
    EXPECT_EQ(GpsImage(frame), step.image);
    EXPECT_EQ(PlayedSounds(), step.sounds);
    if (step.quality == 0) {
      EXPECT_EQ(BandText(frame), L"N/A\n9-7");
      if (step.state == CMainFrame::kGpsOpen) {
        EXPECT_EQ(Panes(frame), (std::vector<std::wstring>{L"N/A", L"N/A", L"N/A"}));
      }
    }
  }

  // Declined: nothing changes.
  SetFix(1);
  Tick(frame);
  const int image = GpsImage(frame);
  QueueMessageBoxAnswer(IDNO);
  frame.OnCommand(ID_GPS_OPEN_CLOSE);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"是否真的要关闭GPS");
  EXPECT_TRUE(frame.IsGnssSourceOpen());
  EXPECT_EQ(GpsImage(frame), image);
  EXPECT_TRUE(Global().HasFix());

  QueueMessageBoxAnswer(IDYES);
  frame.OnCommand(ID_GPS_OPEN_CLOSE);
  EXPECT_FALSE(frame.IsGnssSourceOpen());
  EXPECT_FALSE(Global().HasFix());
  EXPECT_EQ(Global().GetGsv().satellitesInView, 0);
  EXPECT_EQ(GpsImage(frame), CMainFrame::kGpsImageClosed);
  EXPECT_FALSE(BarButtonChecked(frame, ID_GPS_BUTTON));
  EXPECT_FALSE(frame.GetGpsStatusBar()->isVisible());
  EXPECT_TRUE(Eventually([&] {
    const std::vector<std::string> words = BridgeCommands();
    return !words.empty() && words.back() == "svrexit";
  }));
  Tick(frame);
  EXPECT_EQ(frame.GetGpsState(), CMainFrame::kGpsClosed);
  EXPECT_EQ(Panes(frame), (std::vector<std::wstring>{L"N/A", L"N/A", L"N/A"}));
  EXPECT_EQ(BandText(frame), L"N/A\n 0-0");
}

TEST_F(GnssCommands, NothingHappensWhileACollectionIsBusy) {
  CMainFrame& frame = StartWithReceiver();
  CCollectStatus& collect = frame.GetView()->GetWorkspaceMgr()->GetCollectStatus();
  collect.SetCollecting(true);
  frame.OnCommand(ID_GPS_BUTTON);
  EXPECT_FALSE(frame.IsGnssSourceOpen());
  EXPECT_TRUE(PlayedSounds().empty());

  collect.SetCollecting(false);
  frame.OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame.IsGnssSourceOpen());
  collect.SetCollecting(true);
  frame.OnCommand(ID_GPS_BUTTON);
  EXPECT_TRUE(frame.IsGnssSourceOpen());
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_TRUE(frame.GetGpsStatusBar()->isVisible());
}

TEST_F(GnssCommands, AFailedOpenChangesNothing) {
  // No bridge to start, none listening: only the client's own notice.
  CMainFrame& frame = StartWithReceiver(QSize(240, 320), false);
  Tick(frame);
  frame.OnCommand(ID_GPS_BUTTON);
  EXPECT_FALSE(frame.IsGnssSourceOpen());
  EXPECT_EQ(GpsImage(frame), CMainFrame::kGpsImageClosed);
  EXPECT_FALSE(BarButtonChecked(frame, ID_GPS_BUTTON));
  EXPECT_FALSE(frame.GetGpsStatusBar()->isVisible());
  EXPECT_TRUE(PlayedSounds().empty());
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"天宝gps服务异常！");
  Tick(frame);
  EXPECT_EQ(frame.GetGpsState(), CMainFrame::kGpsClosed);
}

// The bridge killed while a line is collected from its stream: the status
// bar, the GPS button, the banner and the map's marker say the receiver is
// silent and its last fix is gone, so the line stops growing in plain
// sight. Pausing, GPS off and on start a working bridge, and the line
// grows again.
TEST_F(GnssCommands, ABridgeKilledWhileCollectingIsSeenAndGpsOffAndOnCollectsAgain) {
  std::string epochs;
  for (int second = 1; second <= 9; ++second) epochs += gnss_test::Epoch(second);
  gnss_test::InstallStandInBridge(folder.path(), epochs, {"--repeat", "1000"});
  CMainFrame& frame = StartWithReceiver(QSize(240, 320), false);
  CKel_MapperView* view = frame.GetView();
  CWorkspaceMgr& workspace = *view->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(workspace.CreateProject(L"P1", workspace_test::Gauss117(),
                                      {workspace_test::Item(L"线", 3)}, {}, errors));
  ASSERT_TRUE(Global().SetCollectSettings(5, 5, 1));
  CCollectStatus& collect = workspace.GetCollectStatus();
  const auto vertices = [&] { return collect.GetVertexCount(L"线"); };
  const auto startOrPause = [&] { view->OnCommand(ID_WORK_GPS_COLLECT); };
  // The stream's fixes are differential.
  const auto positioned = [&] { return frame.GetGpsState() == CMainFrame::kGpsDifferential; };

  frame.OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame.IsGnssSourceOpen());
  ASSERT_TRUE(Eventually(positioned));
  startOrPause();
  ASSERT_TRUE(collect.IsCollecting());
  ASSERT_TRUE(Eventually([&] { return vertices() >= 2; }));

  ASSERT_EQ(kill(CParseNMEA::GetInstance()->GetBridgeProcessId(), SIGKILL), 0);
  ASSERT_TRUE(Eventually([&] { return frame.GetGpsState() == CMainFrame::kGpsSilent; }));
  EXPECT_EQ(Panes(frame), (std::vector<std::wstring>{L"GPS无数据", L"N/A", L"N/A"}));
  // Whole in its pane on the small screen.
  const QLabel* pane = frame.GetGpsStatusBar()->GetPane(0);
  EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()),
            pane->contentsRect().width() - std::max(pane->indent(), 0));
  SaveUiPicture(frame.grab().toImage(), QStringLiteral("gps-silent-240x320"));
  EXPECT_EQ(BandText(frame), L"N/A\n 0-0");
  EXPECT_EQ(GpsImage(frame), CMainFrame::kGpsImageNoPosition);
  EXPECT_FALSE(Global().HasFix());
  EXPECT_FALSE(workspace.HasGpsFix());  // the marker leaves the last position
  const int collected = vertices();
  EXPECT_EQ(view->FormatCollectStatus(L"线", FeatureKindLine).toWString(),
            L" 采集点数: " + std::to_wstring(collected) + L" 状态: GPS无数据 ");
  EXPECT_TRUE(collect.IsCollecting());

  startOrPause();
  QueueMessageBoxAnswer(IDYES);
  frame.OnCommand(ID_GPS_OPEN_CLOSE);
  ASSERT_FALSE(frame.IsGnssSourceOpen());
  frame.OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame.IsGnssSourceOpen());
  ASSERT_TRUE(Eventually(positioned));
  EXPECT_EQ(view->FormatCollectStatus(L"线", FeatureKindLine).toWString().find(L"GPS无数据"),
            std::wstring::npos);
  startOrPause();
  ASSERT_TRUE(collect.IsCollecting());
  EXPECT_TRUE(Eventually([&] { return vertices() > collected; }));
  // The bridge started again was told its commands as the first was.
  const std::vector<std::string> words = BridgeCommands();
  EXPECT_EQ(std::count(words.begin(), words.end(), "opengps"), 2);
}

TEST_F(GnssCommands, TrackingTogglesTheViewAndItsButton) {
  CMainFrame& frame = StartWithReceiver();
  CKel_MapperView* view = frame.GetView();
  for (const bool tracking : {true, false}) {
    SCOPED_TRACE(tracking);
    view->OnCommand(ID_MEASURE_PERIMETER);
    frame.OnCommand(tracking ? ID_GPS_TRACKING_BUTTON : ID_GPS_TRACKING);
    EXPECT_EQ(view->IsTracking(), tracking);
    EXPECT_EQ(BarButtonChecked(frame, ID_GPS_TRACKING_BUTTON), tracking);
    EXPECT_EQ(frame.IsCommandChecked(ID_GPS_TRACKING), tracking);
    // Measuring ends.
    EXPECT_FALSE(view->GetMeasureTool().IsActive());
    EXPECT_TRUE(frame.GetStatusBar()->isHidden());
  }
}

}  // namespace
}  // namespace program_test

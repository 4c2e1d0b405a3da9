// Collection in the view: GNSS collection started and paused by 50016,
// timed vertices on the GNSS tick, points and inserted vertices averaged
// by the workspace's real worker, manual taps, saving through the
// attribute dialog and the sketches painted over the map.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sstream>

#include "device_sound.h"
#include "frame_test_access.h"
#include "geo_wgs84_text.h"
#include "geometry/geometry_points.h"
#include "itf_arrays.h"
#include "itf_fields.h"
#include "itf_vector_layer_agent.h"
#include "peer_program.h"
#include "resources/map_tool.h"
#include "resources/resource_ids.h"
#include "settings/collect_status.h"
#include "settings/config_file.h"
#include "ui/dialog.h"
#include "ui/screen_metrics.h"
#include "ui_pictures.h"
#include "view_fixture.h"
#include "workspace/average_clock.h"

namespace view_test {
namespace {

using workspace_test::Field;
using workspace_test::Item;

constexpr int kPointSound = 353;
constexpr int kToolSound = 354;
constexpr COLORREF kLive = 0xFF00FF;
constexpr COLORREF kEdit = 0x808000;
constexpr COLORREF kOther = 0x0085E1;

const wchar_t kLine[] = L"线";
const wchar_t kArea[] = L"面";
const wchar_t kPoint[] = L"点";
const wchar_t kMulti[] = L"多点";

// The averaging worker's clock: each pause waits until the test lets one
// more fix arrive, then publishes it (a new second) with the quality set.
class SteppedClock final : public AverageClock {
 public:
  void Start() override {}
  double Elapsed() override { return 0; }
  void Pause() override {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_allowed > 0 || m_done; });
    if (m_done) return;
    --m_allowed;
    CDataGPGGA gga = CGlobalData::GetInstance()->GetGga();
    gga.quality = m_quality;
    gga.second = ++m_second;
    CGlobalData::GetInstance()->SetGga(gga);
  }
  void Allow(int fixes, int quality = 1) {
    std::lock_guard lock(m_lock);
    m_allowed += fixes;
    m_quality = quality;
    m_changed.notify_all();
  }
  void Finish() {
    std::lock_guard lock(m_lock);
    m_done = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  int m_allowed = 0;
  int m_quality = 1;
  int m_second = 0;
  bool m_done = false;
};

class ViewCollect : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ClearPlayedSounds();
  }
  void TearDown() override {
    m_clock->Finish();
    ViewTest::TearDown();
  }
  // A collection project with a line, an area, a point and a multipoint
  // layer, `edit` the edit layer, the receiver open with a fix.
  void Start(const wchar_t* edit, QSize screen = QSize(480, 640)) {
    StartView(screen);
    OpenProjectWith(
        1, {Item(kLine, 3, {Field(L"长度", L"长度型"), Field(L"日期", L"日期型")}),
            Item(kArea, 4,
                 {Field(L"面积", L"面积型"), Field(L"周长", L"长度型"), Field(L"日期", L"日期型")}),
            Item(kPoint, 1, {Field(L"日期", L"日期型")}), Item(kMulti, 2)});
    ASSERT_TRUE(Workspace().SetEditLayerByName(edit));
    Workspace().SetAverageClock(m_clock);
    MainFrameTestAccess::SetGnssOpen(*frame, true);
    SetFix(1);
    ShowAround(FixPosition(), 240);
    ClearMessageBoxScript();
    ClearPlayedSounds();
  }
  std::vector<std::wstring> Messages() {
    std::vector<std::wstring> texts;
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  int Count(int sound) {
    const std::vector<int> played = PlayedSounds();
    return int(std::count(played.begin(), played.end(), sound));
  }
  // A GNSS tick that brings a new sentence.
  void Tick() {
    SignalGga();
    FireTimer(CKel_MapperView::kTimerGnss);
  }
  // Lets `fixes` more fixes reach the worker and handles what it posts
  // until `done` holds.
  template <class Done>
  void Feed(int fixes, Done done, int quality = 1) {
    m_clock->Allow(fixes, quality);
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20000) QCoreApplication::processEvents();
    ASSERT_TRUE(done());
  }
  std::vector<Gis_ObjPtr<ITF_VectorFeature>> Stored(const wchar_t* layer) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(Workspace().AttachLayerByName(layer, agent));
    std::vector<Gis_ObjPtr<ITF_VectorFeature>> features;
    if (!agent) return features;
    const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
    for (uint32_t i = 0; ids && i < ids->GetCount(); ++i) {
      int id = 0;
      ids->GetAt(i, &id);
      features.push_back(
          TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); }));
    }
    return features;
  }
  static std::string Text(ITF_VectorFeature* feature, uint32_t index) {
    return workspace_test::FieldText(feature, index);
  }
  static std::vector<Gis_PointXYZ> PointsOf(ITF_VectorFeature* feature) {
    const auto geometry =
        TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
    std::vector<Gis_PointXYZ> points;
    GetGeometryPoints(geometry.get(), points);
    return points;
  }
  void Tap(QPoint at) {
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  }
  // The map's own picture at `at`, without the overlay.
  QRgb MapPixel(const POINT& at) { return Picture().pixel(at.x, at.y); }
  void Sketch(const wchar_t* layer, const std::vector<Gis_PointXYZ>& points) {
    for (const Gis_PointXYZ& p : points) Collect().AddVertex(layer, {p.x, p.y, p.z});
  }
  static QPoint Between(POINT p, POINT q) { return QPoint((p.x + q.x) / 2, (p.y + q.y) / 2); }
  // A line between two points passes within a pixel of their middle.
  static bool NearColour(const QImage& picture, QPoint at, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (picture.pixel(at.x() + dx, at.y() + dy) == colour) return true;
      }
    }
    return false;
  }
  void CheckSketchPixels(QSize screen, const char* suffix);

  std::shared_ptr<SteppedClock> m_clock = std::make_shared<SteppedClock>();
};

TEST_F(ViewCollect, OnALineLayerStartAndPauseRunTimedVerticesEveryThirdTick) {
  Start(kLine);
  ASSERT_TRUE(Global().SetCollectSettings(5, 5, 3));
  SetFix(0);
  view->OnCommand(ID_WORK_GPS_COLLECT);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"采集失败，GPS未定位！"});
  EXPECT_FALSE(Collect().IsCollecting());
  EXPECT_FALSE(view->IsTracking());

  SetFix(1);
  view->OnCommand(ID_WORK_GPS_COLLECT);
  ASSERT_TRUE(Collect().IsCollecting());
  // Ticks: a vertex and a point sound on every third that brings a fix;
  // one without a fix, one without a sentence and one while a feature is
  // made count for nothing.
  const struct {
    const char* name;
    bool sentence;
    int quality;
    bool making;
    int vertices;
  } ticks[] = {
      {"1", true, 1, false, 0},      {"2", true, 1, false, 0},
      {"no fix", true, 0, false, 0}, {"no sentence", false, 1, false, 0},
      {"busy", true, 1, true, 0},    {"3", true, 1, false, 1},
      {"4", true, 1, false, 1},      {"5", true, 1, false, 1},
      {"6", true, 1, false, 2},
  };
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.name);
    SetFix(t.quality);
    Collect().SetBusy(t.making);
    Global().GetGgaEvent().waitFor(0);
    if (t.sentence) SignalGga();
    FireTimer(CKel_MapperView::kTimerGnss);
    Collect().SetBusy(false);
    EXPECT_EQ(Collect().GetVertexCount(kLine), t.vertices);
    EXPECT_EQ(Count(kPointSound), t.vertices);
  }
  view->OnCommand(ID_WORK_GPS_COLLECT);  // pause: no fix needed, the sketch stays
  EXPECT_FALSE(Collect().IsCollecting());
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(Collect().GetVertexCount(kLine), 2);
  view->OnCommand(ID_WORK_GPS_COLLECT);
  EXPECT_TRUE(Collect().IsCollecting());
  EXPECT_EQ(Collect().GetVertexCount(kLine), 2);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ViewCollect, APointIsAveragedWithTheBannerCountingAndMadeOnce) {
  Start(kPoint);
  ASSERT_TRUE(Global().SetCollectSettings(5, 5, 3));
  ScriptDialog(IDD_TAB_ATTRITUTE, [](CDialog& dialog) { dialog.OnOK(); });
  view->OnCommand(ID_WORK_GPS_COLLECT);
  ASSERT_TRUE(Collect().IsCollecting());
  // Each sample moves the count on; each line the dots.
  for (int samples = 2; samples <= 5; ++samples) {
    Feed(1, [&] { return Collect().GetSampleCount() == samples; });
    EXPECT_EQ(view->FormatCollectStatus(kPoint, FeatureKindPoint).toWString().substr(0, 8),
              L" 均值点数: " + std::to_wstring(samples));
    if (samples == 3) SaveUiPicture(Picture(), "averaging_banner_480x640");
  }
  std::set<std::wstring> forms;
  for (int i = 0; i < 4; ++i)
    forms.insert(view->FormatCollectStatus(kPoint, FeatureKindPoint).toWString().substr(8));
  EXPECT_EQ(forms.size(), 4u);
  EXPECT_TRUE(Stored(kPoint).empty());
  Feed(1, [&] { return !Collect().IsCollecting(); });
  const auto stored = Stored(kPoint);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(Count(kToolSound), 1);
  EXPECT_NEAR(PointsOf(stored[0].get())[0].x, FixPosition().x, 1e-6);
  EXPECT_FALSE(Text(stored[0].get(), 0).empty());  // the date
  EXPECT_TRUE(Messages().empty());
}

// The start button's picture follows: pause while averaging, start again
// once the failure ends it.
TEST_F(ViewCollect, AFixLostWhileAveragingMakesNothing) {
  Start(kPoint);
  ASSERT_TRUE(Global().SetCollectSettings(3, 3, 3));
  const auto startImage = [&] {
    return frame->GetCmdBands().GetCommandBar(0)->GetButtonImage(ID_WORK_GPS_COLLECT);
  };
  constexpr int kStart = 2, kPause = 10;
  EXPECT_EQ(startImage(), kStart);
  view->OnCommand(ID_WORK_GPS_COLLECT);
  EXPECT_EQ(startImage(), kPause);
  Feed(
      1, [&] { return !Collect().IsCollecting(); }, 0);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"采集失败，GPS未定位！"});
  EXPECT_FALSE(Collect().IsInserting());
  EXPECT_TRUE(Stored(kPoint).empty());
  EXPECT_TRUE(RunDialogIds().empty());
  EXPECT_EQ(startImage(), kStart);
}

// A collection project left without a work layer (none loads from a
// program folder that only reads): starting says why (without a fix, that
// first), and nothing shows a collection.
TEST_F(ViewCollect, WithoutAWorkLayerStartingSaysWhyAndShowsNoCollection) {
  Start(kPoint);
  std::vector<Geo_string> layers;
  ASSERT_TRUE(Workspace().GetWorkLayerNames(layers));
  for (const Geo_string& layer : layers) ASSERT_TRUE(Workspace().RemoveLayer(layer));
  ASSERT_EQ(Workspace().GetEditGeomType(), FeatureKindNone);
  const auto startImage = [&] {
    return frame->GetCmdBands().GetCommandBar(0)->GetButtonImage(ID_WORK_GPS_COLLECT);
  };
  constexpr int kStart = 2;
  const struct {
    int quality;
    const wchar_t* message;
  } cases[] = {{1, L"采集失败，没有可采集的图层！"}, {0, L"采集失败，GPS未定位！"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quality);
    SetFix(c.quality);
    ClearMessageBoxScript();
    view->OnCommand(ID_WORK_GPS_COLLECT);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{c.message});
    EXPECT_FALSE(Collect().IsBusy());
    EXPECT_EQ(startImage(), kStart);
    EXPECT_FALSE(view->IsTracking());
  }
}

TEST_F(ViewCollect, AnAveragedInsertAddsOneVertexWithoutASound) {
  Start(kLine);
  ASSERT_TRUE(Global().SetCollectSettings(5, 2, 3));
  SetFix(0);
  view->OnCommand(ID_WORK_INSERT_POINT);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"插点失败，GPS未定位！"});
  EXPECT_FALSE(Collect().IsInserting());

  SetFix(1);
  view->OnCommand(ID_WORK_INSERT_POINT);
  ASSERT_TRUE(Collect().IsInserting());
  EXPECT_EQ(view->FormatCollectStatus(kLine, FeatureKindLine).toWString().substr(0, 17),
            L" 均值点数: 0 状态: 线插点中");
  Feed(2, [&] { return !Collect().IsInserting(); });
  EXPECT_EQ(Collect().GetVertexCount(kLine), 1);
  // The worker's own sample cues only: the view adds none.
  EXPECT_EQ(Count(kToolSound), 0);
  EXPECT_EQ(Count(kPointSound), 2);
}

TEST_F(ViewCollect, SavingNeedsEnoughVerticesAndOffersTheFeature) {
  Start(kLine);
  const Gis_PointXYZ fix = FixPosition();
  const struct {
    const wchar_t* layer;
    int vertices;
    int answer;  // of the attribute dialog; 0 not shown
    const wchar_t* message;
    int stored;
    int left;  // vertices left in the sketch
  } cases[] = {
      {kLine, 1, 0, L"保存失败，线对象中至少包含两个点", 0, 1},
      {kArea, 2, 0, L"保存失败，面对象中至少包含三个点", 0, 2},
      {kPoint, 0, 0, nullptr, 0, 0},
      {kLine, 2, IDCANCEL, nullptr, 0, 0},
      {kLine, 3, IDOK, nullptr, 1, 0},
      {kArea, 3, IDOK, nullptr, 1, 0},
      {kMulti, 3, IDOK, nullptr, 1, 0},
  };
  CDataGPRMC rmc;  // the collection time the date fields take
  rmc.year = 2024;
  rmc.month = 3;
  rmc.day = 5;
  rmc.hour = 7;
  rmc.minute = 8;
  rmc.second = 9;
  Global().SetRmc(rmc);
  // Each row's figure lies apart from the others', away from the marker.
  double top = fix.y - 130;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << Geo_ToUTF8(c.layer) << " " << c.vertices << " " << c.answer);
    top += 35;
    ASSERT_TRUE(Workspace().SetEditLayerByName(c.layer));
    Collect().ClearSketch(c.layer);
    const std::vector<Gis_PointXYZ> corners{
        {fix.x - 80, top, 0}, {fix.x - 40, top, 0}, {fix.x - 40, top + 30, 0}};
    Sketch(c.layer, {corners.begin(), corners.begin() + c.vertices});
    ClearMessageBoxScript();
    ClearDialogScripts();
    if (c.answer == IDOK) ScriptDialog(IDD_TAB_ATTRITUTE, [](CDialog& dialog) { dialog.OnOK(); });
    if (c.answer == IDCANCEL) ScriptDialogResult(IDD_TAB_ATTRITUTE, IDCANCEL);
    const size_t before = Stored(c.layer).size();
    const POINT edge = Device(c.layer == kMulti ? corners[0] : Gis_PointXYZ{fix.x - 60, top, 0});
    const QRgb mapBefore = MapPixel(edge);
    view->OnCommand(ID_COLLECT_SAVE);
    EXPECT_EQ(RunDialogIds().size(), c.answer ? 1u : 0u);
    EXPECT_EQ(Messages(),
              c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
    EXPECT_EQ(Stored(c.layer).size() - before, size_t(c.stored));
    EXPECT_EQ(Collect().GetVertexCount(c.layer), c.left);
    if (!c.stored) continue;
    const auto feature = Stored(c.layer).back();
    EXPECT_EQ(PointsOf(feature.get()).size(), size_t(c.vertices) + (c.layer == kArea));
    // The new geometry shows at once, before the layers are drawn again.
    EXPECT_NE(Picture().pixel(edge.x, edge.y), mapBefore);
    if (c.layer == kMulti) continue;
    const uint32_t date = c.layer == kLine ? 1 : 2;
    EXPECT_GT(std::stod(Text(feature.get(), 0)), 0.0);  // length or area
    EXPECT_EQ(Text(feature.get(), date), "2024-03-05/07:08:09");
  }
}

// A line collected from fixes in a new project of the default system (WGS
// 84 longitude and latitude, the identity parameter text) is measured on
// the ground: fixes along a 100 m geodesic that GeographicLib's GeodSolve
// lays out store a length within 0.5 m of GeodSolve's own, and the
// attribute table shows that length.
TEST_F(ViewCollect, ALineOfTheDefaultSystemStoresItsLengthOnTheGround) {
  StartView();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(Workspace().CreateProject(
      L"W1", {kWgs84CoordSysTextW.data(), CConfigFile::kDefaultRefPara, 0},
      {Item(kLine, 3, {Field(L"长度", L"长度型")})}, {}, errors));
  ASSERT_TRUE(view->OpenProject(L"W1", errors));
  ASSERT_TRUE(Workspace().SetEditLayerByName(kLine));
  ASSERT_TRUE(Global().SetCollectSettings(5, 5, 1));
  MainFrameTestAccess::SetGnssOpen(*frame, true);

  // Three fixes on the geodesic from 31.2 N 121.45 E at azimuth 60.
  const ombrix_test::ProgramRun direct = ombrix_test::RunProgram({"GeodSolve", "-p", "9"},
                                                                 "31.2 121.45 60 0\n"
                                                                 "31.2 121.45 60 40\n"
                                                                 "31.2 121.45 60 100\n");
  ASSERT_EQ(direct.status, 0) << direct.errors;
  std::istringstream rows(direct.output);
  std::vector<std::pair<double, double>> fixes;  // latitude, longitude
  double lat = 0, lon = 0, azimuth = 0;
  while (rows >> lat >> lon >> azimuth) fixes.emplace_back(lat, lon);
  ASSERT_EQ(fixes.size(), 3u) << direct.output;
  std::ostringstream legs;
  legs.precision(12);
  for (size_t i = 1; i < fixes.size(); ++i)
    legs << fixes[i - 1].first << ' ' << fixes[i - 1].second << ' ' << fixes[i].first << ' '
         << fixes[i].second << '\n';
  const ombrix_test::ProgramRun inverse = ombrix_test::RunProgram({"GeodSolve", "-i"}, legs.str());
  ASSERT_EQ(inverse.status, 0) << inverse.errors;
  std::istringstream legRows(inverse.output);
  double reference = 0, azimuth1 = 0, azimuth2 = 0, distance = 0;
  while (legRows >> azimuth1 >> azimuth2 >> distance) reference += distance;
  ASSERT_NEAR(reference, 100.0, 0.01) << inverse.output;

  const auto setFix = [this](double latitude, double longitude) {
    CDataGPGGA gga;
    gga.quality = 1;
    gga.latitude = latitude;
    gga.longitude = longitude;
    gga.altitude = 8;
    gga.satellites = 9;
    Global().SetGga(gga);
  };
  setFix(fixes[0].first, fixes[0].second);
  view->OnCommand(ID_WORK_GPS_COLLECT);
  ASSERT_TRUE(Collect().IsCollecting());
  for (size_t i = 0; i < fixes.size(); ++i) {
    setFix(fixes[i].first, fixes[i].second);
    Tick();
    ASSERT_EQ(Collect().GetVertexCount(kLine), int(i + 1));
  }
  std::wstring shown;
  ScriptDialog(IDD_TAB_ATTRITUTE, [&shown](CDialog& dialog) {
    if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("50056")))
      shown = box->text().toStdWString();
    dialog.OnOK();
  });
  view->OnCommand(ID_COLLECT_SAVE);
  const auto stored = Stored(kLine);
  ASSERT_EQ(stored.size(), 1u);
  const double length = Geo_string(Text(stored[0].get(), 0)).toDouble();
  EXPECT_NEAR(length, reference, 0.5);
  Geo_string expected;
  expected.format(L"周长：%.2f m", length);
  EXPECT_EQ(shown, expected.toWString());
}

TEST_F(ViewCollect, ManualTapsOnAnAreaLayerMakeItsPolygon) {
  Start(kArea);
  view->OnCommand(ID_COLLECT_MANUAL);
  EXPECT_EQ(view->GetCurrentTool(), int(ToolTapArea));
  EXPECT_EQ(Collect().GetMode(), CCollectStatus::kCollectManual);
  view->OnCommand(ID_COLLECT_UNDO_ONE);  // an empty sketch: nothing
  EXPECT_TRUE(Collect().IsSketchEmpty(kArea));
  const QPoint taps[] = {{100, 200}, {300, 220}, {250, 400}};
  for (const QPoint& at : taps) Tap(at);
  ASSERT_EQ(Collect().GetVertexCount(kArea), 3);

  QueueMessageBoxAnswer(IDNO);
  view->OnCommand(ID_COLLECT_UNDO_ALL);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"是否真的要撤销所有编辑点"});
  EXPECT_EQ(Collect().GetVertexCount(kArea), 3);

  ScriptDialog(IDD_TAB_ATTRITUTE, [](CDialog& dialog) { dialog.OnOK(); });
  view->OnCommand(ID_COLLECT_SAVE);
  const auto stored = Stored(kArea);
  ASSERT_EQ(stored.size(), 1u);
  const std::vector<Gis_PointXYZ> ring = PointsOf(stored[0].get());
  ASSERT_EQ(ring.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    const Gis_PointXYZ tapped = MapAt(taps[i].x(), taps[i].y());
    EXPECT_DOUBLE_EQ(ring[i].x, tapped.x) << i;
    EXPECT_DOUBLE_EQ(ring[i].y, tapped.y) << i;
    EXPECT_EQ(ring[i].z, 0) << i;
  }
  EXPECT_TRUE(Collect().IsSketchEmpty(kArea));
}

TEST_F(ViewCollect, UndoAllAnsweredYesEmptiesTheSketchAndUndoOneDropsTheLast) {
  Start(kLine);
  const Gis_PointXYZ fix = FixPosition();
  Sketch(kLine, {{fix.x, fix.y, 0}, {fix.x + 10, fix.y, 0}});
  view->OnCommand(ID_COLLECT_UNDO_ONE);
  ASSERT_EQ(Collect().GetVertexCount(kLine), 1);
  EXPECT_EQ(Collect().GetSketch(kLine)[0].x, fix.x);
  Collect().SetCollecting(true);
  view->OnCommand(ID_COLLECT_UNDO_ALL);
  EXPECT_TRUE(Collect().IsSketchEmpty(kLine));
  EXPECT_FALSE(Collect().IsCollecting());
}

TEST_F(ViewCollect, WhatCannotBeMadeLeavesNothingHalfMade) {
  Start(kLine);
  const Gis_PointXYZ fix = FixPosition();
  EXPECT_FALSE(view->AddFeature({fix}));  // one vertex is no line
  EXPECT_TRUE(RunDialogIds().empty());

  // A point averaged while the project closes: its result makes nothing.
  ASSERT_TRUE(Workspace().SetEditLayerByName(kPoint));
  ASSERT_TRUE(Global().SetCollectSettings(1, 1, 3));
  view->OnCommand(ID_WORK_GPS_COLLECT);
  ASSERT_TRUE(Collect().IsCollecting());
  Workspace().CloseProject();
  Feed(1, [&] { return Collect().GetSampleCount() == 2; });
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 300) QCoreApplication::processEvents();
  // Without an edit layer a save does nothing either.
  view->OnCommand(ID_COLLECT_SAVE);
  EXPECT_TRUE(RunDialogIds().empty());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Count(kToolSound), 0);
}

// The sketches' pixels, read from the picture of the view.
void ViewCollect::CheckSketchPixels(QSize screen, const char* suffix) {
  Start(kArea, screen);
  const Gis_PointXYZ fix = FixPosition();
  const int w = view->width(), h = view->height();
  const int half = AssumedScreenHiRes() ? 6 : 3;  // of a vertex marker
  // Area sketch: two vertices 3 pixels apart (drawn as one), one far
  // right off the screen and one below the first.
  const Gis_PointXYZ a = MapAt(w / 4, h / 6), near = MapAt(w / 4 + 3, h / 6),
                     off = MapAt(w * 4, h / 6), below = MapAt(w / 4, h * 2 / 5),
                     otherFrom = MapAt(w / 4, h * 3 / 4), otherTo = MapAt(w / 2, h * 3 / 4);
  Sketch(kArea, {a, near, off, below});
  Sketch(kLine, {otherFrom, otherTo});  // not edited: orange
  Collect().SetMode(CCollectStatus::kCollectManual);
  view->RefreshOverlay();
  QImage picture = Picture();
  SaveUiPicture(picture, QString("sketch_") + suffix);
  const POINT da = Device(a);
  EXPECT_EQ(picture.pixel(da.x, da.y), Rgb(kEdit));
  // The near vertex has no marker of its own beside the first's.
  EXPECT_NE(picture.pixel(da.x + 3 + half - 1, da.y - 1), Rgb(kEdit));
  // The edge runs to the frame's edge, where no marker sits.
  EXPECT_EQ(picture.pixel(w - 2, da.y), Rgb(kEdit));
  EXPECT_NE(picture.pixel(w - 2, da.y - 1), Rgb(kEdit));
  EXPECT_EQ(picture.pixel(da.x, (da.y + Device(below).y) / 2), Rgb(kEdit));  // closing edge
  EXPECT_EQ(picture.pixel((Device(otherFrom).x + Device(otherTo).x) / 2, Device(otherFrom).y),
            Rgb(kOther));

  // GPS mode with the receiver open: magenta, a rubber band to the GNSS
  // point and from there back to the first vertex.
  Collect().SetMode(CCollectStatus::kCollectGnss);
  Collect().ClearSketch(kArea);
  Sketch(kArea, {a, below});
  SignalGga();
  FireTimer(CKel_MapperView::kTimerGnss);
  picture = Picture();
  SaveUiPicture(picture, QString("live_sketch_") + suffix);
  const POINT gnss = Device(fix), last = Device(below), first = Device(a);
  EXPECT_TRUE(NearColour(picture, Between(last, gnss), Rgb(kLive))) << "rubber band";
  EXPECT_TRUE(NearColour(picture, Between(gnss, first), Rgb(kLive))) << "back to the first";
}

TEST_F(ViewCollect, SketchesAreDrawnInsideTheFrameInTheirColours) {
  CheckSketchPixels(QSize(480, 640), "480x640");
}

TEST_F(ViewCollect, SketchesAreDrawnInsideTheSmallScreensFrame) {
  CheckSketchPixels(QSize(240, 320), "240x320");
}

}  // namespace
}  // namespace view_test

// The coordinate page over a real engine geometry of eleven vertices in
// projects of each kind: its paging and page texts, the project's plane,
// WGS 84 degrees in both angle forms, and a Mercator project's vertices
// brought to its plane. Pictures of the page on both screens.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "dialog_tidiness.h"
#include "features/dlg_position.h"
#include "geodesy/packed_angle.h"
#include "geodesy/text_formats.h"
#include "list_texts.h"
#include "satellite/tests/engine_geometry.h"
#include "screen_mode.h"
#include "ui/list_ctrl_cl.h"
#include "ui/spin_button_ctrl.h"
#include "ui_pictures.h"

namespace {

using namespace satellite_test;
using namespace workspace_test;

constexpr const wchar_t* kGeographic =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,";

// Eleven vertices in two paths: six and five.
std::vector<Vertices> ElevenVertices(double x0, double y0, double step) {
  std::vector<Vertices> paths(2);
  // The first path takes vertices 0 to 5 and the second 6 to 10, so the second page of five,
  // vertices 5 to 9, runs across the break between the paths. The elevation grows by one per
  // vertex and tells the rows apart.
  for (int i = 0; i < 11; ++i)
    paths[i < 6 ? 0 : 1].push_back(Gis_PointXYZ{x0 + i * step, y0 + i * step / 2, 40.0 + i});
  return paths;
}

// Joins the paths end to end, in the order the page lists them, so an index here is a vertex's
// place counted over all pages.
Vertices Flat(const std::vector<Vertices>& paths) {
  Vertices all;
  for (const Vertices& path : paths) all.insert(all.end(), path.begin(), path.end());
  return all;
}

Geo_string Fixed(const wchar_t* format, double value) {
  Geo_string text;
  text.format(format, value);
  return text;
}

// Keeps the page under test beside the workspace of the base fixture. A test calls Create before
// Open, because Open hands the manager to the page, and Open before the other helpers, because
// they look their controls up in the page.
class CoordinatePage : public WorkspaceTest {
 protected:
  void TearDown() override {
    // The page was given a bare pointer to the manager, so it goes before the base class takes the
    // workspace down.
    page.reset();
    WorkspaceTest::TearDown();
  }
  void Open(const std::vector<Vertices>& paths, QSize size = QSize(235, 269)) {
    page = std::make_unique<CDlgPosition>(nullptr);
    page->SetWorkspace(manager.get());
    auto geometry = Polyline(paths);
    // An empty list of paths gives the page a null geometry, while a list holding one empty path
    // still passes the object from Polyline. The test without vertices needs both cases.
    page->SetGeometry(paths.empty() ? nullptr : geometry.get());
    page->resize(size);
    page->show();
  }
  CListCtrlCl* List() { return Find<CListCtrlCl>(CDlgPosition::IDC_LIST); }
  template <class Control>
  Control* Find(int id) {
    // A missing id and a control of another class both end as null, and the failure then prints
    // the id.
    auto* control = dynamic_cast<Control*>(page->GetDlgItem(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  std::wstring PageText() {
    return Find<QLineEdit>(CDlgPosition::IDC_PAGE_TEXT)->text().toStdWString();
  }
  // A tap on the spin's lower arrow (the next page) or its upper one.
  void Step(bool next) {
    auto* spin = Find<CSpinButtonCtrl>(CDlgPosition::IDC_PAGE_SPIN);
    // Three quarters and one quarter of the height hit the middle of each arrow: 30 and 10 on a
    // spin 40 high.
    const QPoint at(spin->width() / 2, next ? spin->height() * 3 / 4 : spin->height() / 4);
    QTest::mouseClick(spin, Qt::LeftButton, {}, at);
  }
  std::vector<std::wstring> Row(int row) {
    return {List()->GetItemText(row, 0), List()->GetItemText(row, 1), List()->GetItemText(row, 2)};
  }
  // Asks for the control's own hidden flag, so the answer does not depend on whether its parents
  // are on screen.
  bool AngleFormatShown() { return !Find<QComboBox>(CDlgPosition::IDC_ANGLE_FORMAT)->isHidden(); }

  std::unique_ptr<CDlgPosition> page;
};

TEST_F(CoordinatePage, ElevenVerticesMakeThreePagesAndTheSpinStopsAtBothEnds) {
  ASSERT_TRUE(Create(L"P1", {Item(L"A", 3)}));
  const auto paths = ElevenVertices(500100.0, 4400200.0, 10.0);
  Open(paths);
  // With five rows to a page, eleven vertices need three pages, of 5, 5 and 1 rows.
  EXPECT_EQ(page->GetPageCount(), 3);
  EXPECT_EQ(page->GetPage(), 1);
  // The text on opening has no space before the bracket, unlike the text expected after a step
  // below.
  EXPECT_EQ(PageText(), L"第1页(共3页)");
  EXPECT_EQ(List()->GetItemCount(), 5);
  // The first vertex is (page - 1) * 5, so page 3 starts at vertex 10. The third and sixth entries
  // push against an end and expect no change; the entry after each must move at once, which shows
  // that surplus taps are not saved up.
  const struct {
    bool next;
    int page;
    int rows;
    int firstVertex;
  } steps[] = {{true, 2, 5, 5},  {true, 3, 1, 10}, {true, 3, 1, 10}, {false, 2, 5, 5},
               {false, 1, 5, 0}, {false, 1, 5, 0}, {true, 2, 5, 5}};
  const Vertices all = Flat(paths);
  for (const auto& s : steps) {
    Step(s.next);
    EXPECT_EQ(page->GetPage(), s.page);
    Geo_string text;
    text.format(L"第%d页 (共3页)", s.page);
    EXPECT_EQ(PageText(), text);
    ASSERT_EQ(List()->GetItemCount(), s.rows);
    const Gis_PointXYZ& v = all[size_t(s.firstVertex)];
    EXPECT_EQ(Row(0), (std::vector<std::wstring>{Fixed(L"%.3f", v.x), Fixed(L"%.3f", v.y),
                                                 Fixed(L"%.3f", v.z)}));
  }
}

TEST_F(CoordinatePage, UncheckingTheCurrentSystemShowsWgs84Degrees) {
  ASSERT_TRUE(Create(L"P1", {Item(L"A", 3)}));
  const auto paths = ElevenVertices(500100.0, 4400200.0, 10.0);
  Open(paths);
  auto* current = Find<QCheckBox>(CDlgPosition::IDC_CURRENT_SYSTEM);
  EXPECT_TRUE(current->isChecked());
  EXPECT_FALSE(AngleFormatShown());  // a projected project shows metres
  EXPECT_EQ(Find<QComboBox>(CDlgPosition::IDC_ANGLE_FORMAT)->currentText(),
            QStringLiteral("度点度"));

  QTest::mouseClick(current, Qt::LeftButton);
  ASSERT_FALSE(current->isChecked());
  EXPECT_TRUE(AngleFormatShown());
  const Vertices all = Flat(paths);
  for (int row = 0; row < 5; ++row) {
    double lon = 0, lat = 0, h = 0;
    // The expected degrees come from the project's own conversion. The check against 117 stands
    // apart from it: these eastings lie 100 to 140 m from the 500000 of the central meridian, less
    // than 0.002 degrees.
    ASSERT_TRUE(manager->PlaneToGeo(all[size_t(row)].x, all[size_t(row)].y, all[size_t(row)].z, lon,
                                    lat, h));
    EXPECT_NEAR(lon, 117.0, 0.01);
    EXPECT_EQ(Row(row), (std::vector<std::wstring>{Fixed(L"%.9f", lon), Fixed(L"%.9f", lat),
                                                   Fixed(L"%.3f", h)}))
        << row;
    // One row is enough for the second angle form. The combo goes back to index 0 at the end
    // because the rows still to come are compared in decimal degrees.
    if (row == 0) {
      Find<QComboBox>(CDlgPosition::IDC_ANGLE_FORMAT)->setCurrentIndex(1);  // "度分秒"
      Geo_string x, y;
      // The flag picks the closing letter: true gives E for a longitude, false gives N for a
      // latitude.
      FormatDms(x, DegreesToDms(lon), true);
      FormatDms(y, DegreesToDms(lat), false);
      EXPECT_EQ(Row(0), (std::vector<std::wstring>{x, y, Fixed(L"%.3f", h)}));
      EXPECT_EQ(x.back(), L'E');
      EXPECT_EQ(y.back(), L'N');
      Find<QComboBox>(CDlgPosition::IDC_ANGLE_FORMAT)->setCurrentIndex(0);
    }
  }
  // Checked again: the plane in metres, even with "度分秒" chosen.
  Find<QComboBox>(CDlgPosition::IDC_ANGLE_FORMAT)->setCurrentIndex(1);
  QTest::mouseClick(current, Qt::LeftButton);
  EXPECT_FALSE(AngleFormatShown());
  EXPECT_EQ(Row(0)[0], Fixed(L"%.3f", all[0].x));
  // The button rebuilds by the box as it stands.
  current->setChecked(false);
  QTest::mouseClick(Find<QPushButton>(CDlgPosition::IDC_RAW_LON_LAT), Qt::LeftButton);
  EXPECT_TRUE(AngleFormatShown());
  // Index 1 is still chosen from above, so the text ends in a letter and not in a digit.
  EXPECT_EQ(Row(0)[0].back(), L'E');
}

TEST_F(CoordinatePage, AGeographicProjectShowsDegreesInEitherForm) {
  // Has to be set before Create, which makes the project with it; the IsProjected check confirms
  // that it took effect.
  spatialValue = kGeographic;
  ASSERT_TRUE(Create(L"P1", {Item(L"A", 3)}));
  ASSERT_EQ(manager->IsProjected(), 0);
  const auto paths = ElevenVertices(116.3, 39.9, 0.001);
  Open(paths);
  EXPECT_TRUE(AngleFormatShown());
  // The vertices are degrees already, so the expected row takes them unconverted.
  const Gis_PointXYZ v = Flat(paths)[0];
  EXPECT_EQ(Row(0), (std::vector<std::wstring>{Fixed(L"%.9f", v.x), Fixed(L"%.9f", v.y),
                                               Fixed(L"%.3f", v.z)}));
  Find<QComboBox>(CDlgPosition::IDC_ANGLE_FORMAT)->setCurrentIndex(1);
  Geo_string x, y;
  FormatDms(x, DegreesToDms(v.x), true);
  FormatDms(y, DegreesToDms(v.y), false);
  EXPECT_EQ(Row(0), (std::vector<std::wstring>{x, y, Fixed(L"%.3f", v.z)}));
}

TEST_F(CoordinatePage, AMercatorProjectShowsItsPlane) {
  ASSERT_TRUE(Create(L"P1", {Item(L"A", 3)}, {}, 1));
  ASSERT_EQ(manager->GetCoordType(), 1);
  const auto paths = ElevenVertices(12957000.0, 4852000.0, 25.0);
  Open(paths);
  // A transform set up from the project's own reference and parameters works out the expected
  // plane apart from the page.
  CCoordTransform transform;
  Geo_string text;
  manager->GetSpatialReference(text);
  ASSERT_EQ(transform.SetSpatialReference(text), 1);
  manager->GetTransPara(text);
  ASSERT_EQ(transform.SetTransPara(text), 1);
  // Two steps lead to page 3, whose single row is vertex 10: x = 12957000 + 10 * 25 = 12957250
  // before the conversion.
  Step(true);
  Step(true);
  Gis_PointXYZ v = Flat(paths)[10];
  // Overwrites v in place, so the comparisons below read plane metres.
  ASSERT_TRUE(transform.MercatorToPlane(v.x, v.y, v.z));
  EXPECT_NEAR(v.x, 448575.0, 1.0);  // 116.4 degrees east, west of the meridian
  EXPECT_EQ(Row(0), (std::vector<std::wstring>{Fixed(L"%.3f", v.x), Fixed(L"%.3f", v.y),
                                               Fixed(L"%.3f", v.z)}));
}

TEST_F(CoordinatePage, AGeometryWithoutVerticesHasNoPages) {
  ASSERT_TRUE(Create(L"P1", {Item(L"A", 3)}));
  // No path at all, then one path with nothing in it: both must show page 0 of 0, and a step
  // either way must not leave page 0.
  for (const auto& paths : {std::vector<Vertices>{}, std::vector<Vertices>{{}}}) {
    Open(paths);
    EXPECT_EQ(page->GetPageCount(), 0);
    EXPECT_EQ(page->GetPage(), 0);
    EXPECT_EQ(PageText(), L"第0页(共0页)");
    EXPECT_EQ(List()->GetItemCount(), 0);
    Step(true);
    Step(false);
    EXPECT_EQ(page->GetPage(), 0);
    EXPECT_EQ(List()->GetItemCount(), 0);
  }
}

class CoordinatePagePictures : public CoordinatePage, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The mode starts before the base SetUp, so whatever that builds already meets the chosen
    // screen.
    mode.emplace(GetParam());
    CoordinatePage::SetUp();
  }
  // Back to the normal screen before the settings object goes.
  void TearDown() override {
    // The page goes first so that it does not outlive its screen mode; the reset in the base
    // TearDown then finds it empty and does nothing.
    page.reset();
    mode.reset();
    CoordinatePage::TearDown();
  }
  // Optional, so that it can start once the parameter is readable and end at a chosen point in
  // TearDown.
  std::optional<ScreenMode> mode;
};

TEST_P(CoordinatePagePictures, BothFormsAreTidy) {
  const bool hiRes = GetParam();
  ASSERT_TRUE(Create(L"P1", {Item(L"A", 3)}));
  Open(ElevenVertices(500100.0, 4400200.0, 10.0), hiRes ? QSize(475, 558) : QSize(235, 269));
  const QString resolution = Resolution(hiRes);
  SaveUiPicture(page->grab().toImage(), "coordinate-page-plane-" + resolution);
  QTest::mouseClick(Find<QCheckBox>(CDlgPosition::IDC_CURRENT_SYSTEM), Qt::LeftButton);
  Find<QComboBox>(CDlgPosition::IDC_ANGLE_FORMAT)->setCurrentIndex(1);
  SaveUiPicture(page->grab().toImage(), "coordinate-page-dms-" + resolution);

  // Counts direct children only, which leaves out the inner widgets of the list and the combo. The
  // box was unchecked above, so the angle combo is on show when the count is taken.
  QWidget* area = page->GetDlgItem(CDlgPosition::IDC_LIST)->parentWidget();
  int shown = 0;
  for (QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    shown += control->isVisible();
  EXPECT_EQ(shown, 6);
  ExpectTidy(*page, CDlgPosition::IDC_LIST);
  // East, north and the elevation side by side, none past the list's edge.
  EXPECT_EQ(ColumnsPastTheEdge(*List()), std::vector<int>{});
}

// The suffix names the screen in the test's name, where a bare index would stand otherwise.
INSTANTIATE_TEST_SUITE_P(Screens, CoordinatePagePictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace

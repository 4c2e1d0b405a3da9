// The pages of the coordinate-system dialog at work in the dialog: the
// target ellipsoid, the projection, the datum-shift parameters in both
// methods, the soft input panel and the scrolling of the taller pages.

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <bit>
#include <cstdint>

#include "comma_locale.h"
#include "coords/dlg_ellipsoid.h"
#include "coords/dlg_gps_emend.h"
#include "coords/dlg_projection.h"
#include "coords/dlg_seven_setting.h"
#include "geodesy/packed_angle.h"
#include "spacial_ref_fixture.h"
#include "stores/spatial_ref_db.h"
#include "ui/list_ctrl_cl.h"
#include "ui/soft_input_panel.h"

namespace coords_test {
namespace {

using Seven = CDlgSevenSetting;
using Projection = CDlgProjection;
// One arc-second in radians, pi / 648000: the boxes show rotations in seconds, the transformation
// holds radians.
constexpr double kRadiansPerSecond = 4.84813681109536e-6;
// Xian 1980 without a projection.
const wchar_t kXian[] =
    L"GCS_Xian_1980,D_Xian_1980,Xian_1980,6378140.0,298.257,0.0,Degree,0.0174532925199433,";
// Indexes into kFieldIds, not control ids. kRx belongs to the seven-parameter layout and the other
// three to the four-parameter one, which reuses the same boxes: index 3 is Rx in one and the ratio
// in the other.
constexpr int kRx = 3, kRotation = 2, kRatio = 3, kHeight = 4;

// Typed over the whole text, as a user replaces a field.
void Type(CDialog& page, int id, const QString& text) {
  // Real key events set the box's modified flag, which IsEdited reads; setText would clear it. The
  // selection makes the first key replace the old text.
  auto* box = Item<QLineEdit>(page, id);
  box->selectAll();
  // keyClicks with an empty text sends no key at all, so the selected text would stay; Delete
  // removes it.
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    QTest::keyClicks(box, text);
  // Catches a box that refuses a key or is rewritten while typing. ASSERT leaves only this helper,
  // so the calling test goes on after a failure.
  ASSERT_EQ(box->text(), text);
}

// isVisible() also needs every parent shown, so the parameter page must be the current tab or the
// list comes back empty.
QStringList ShownLabels(const Seven& page) {
  QStringList labels;
  for (int i = 0; i < Seven::kFieldCount; ++i)
    if (page.GetDlgItem(Seven::kFieldIds[i])->isVisible()) labels << page.GetFieldLabel(i);
  return labels;
}

using CoordPagesTest = SpacialRefTest;

// No row repeats the type before it, so each step is a real change of target. The source stays
// WGS84 throughout, and the axis and flattening boxes are read-only because the numbers follow
// from the chosen type.
TEST_F(CoordPagesTest, ChosenTargetEllipsoidShowsItsAxisAndFlattening) {
  const struct {
    int type;
    const char *a, *inverseFlattening;
  } cases[] = {{2, "6378140", "298.257"},
               {1, "6378245", "298.3"},
               {3, "6378137", "298.257222101"},
               {0, "6378137", "298.257223563"}};
  auto dialog = Open(1);
  CDlgEllipsoid& page = *dialog->GetEllipsoidPage();
  for (const auto& c : cases) {
    Activate(Item<QComboBox>(page, CDlgEllipsoid::IDC_COMBO_TARGET), c.type);
    EXPECT_EQ(dialog->GetTransform().GetTargetEllipsoid().type, c.type);
    EXPECT_EQ(TextOf(page, CDlgEllipsoid::IDC_EDIT_TARGET_A), c.a);
    EXPECT_EQ(TextOf(page, CDlgEllipsoid::IDC_EDIT_TARGET_F), c.inverseFlattening);
    EXPECT_EQ(TextOf(page, CDlgEllipsoid::IDC_COMBO_SOURCE), "WGS84");
    EXPECT_EQ(TextOf(page, CDlgEllipsoid::IDC_EDIT_SOURCE_A), "6378137");
    EXPECT_EQ(TextOf(page, CDlgEllipsoid::IDC_EDIT_SOURCE_F), "298.257223563");
    EXPECT_FALSE(Item(page, CDlgEllipsoid::IDC_COMBO_SOURCE)->isEnabled());
    for (int id : {CDlgEllipsoid::IDC_EDIT_TARGET_A, CDlgEllipsoid::IDC_EDIT_TARGET_F})
      EXPECT_TRUE(Item<QLineEdit>(page, id)->isReadOnly());
  }
}

TEST_F(CoordPagesTest, ProjectionKindEnablesItsFieldsAndRefillsTheCalibrationList) {
  {
    // The block ends this store object before the dialog, which holds a store of its own, is
    // opened.
    CSpatialRefDB store;
    ControlPoint point;
    point.name = L"甲";
    point.north = 4428000.5;
    ASSERT_TRUE(store.AddControlPoint(point));
  }
  auto dialog = Open(1, kXian, kSevenShift);
  CDlgProjection& page = *dialog->GetProjectionPage();
  dialog->SetCurPage(1);
  // The calibration tab is never made current in this test, so its rows must be refilled by the
  // change of projection itself.
  auto& list =
      *static_cast<CListCtrlCl*>(dialog->GetCalibrationPage()->GetDlgItem(CDlgGpsEmend::IDC_LIST));
  const int fields[] = {Projection::IDC_EDIT_ORIGIN_LAT, Projection::IDC_EDIT_CENTRAL_MERIDIAN,
                        Projection::IDC_EDIT_SCALE, Projection::IDC_EDIT_FALSE_EASTING,
                        Projection::IDC_EDIT_FALSE_NORTHING};
  // The system starts without a projection, so going to kind 1 and then back to 0 makes both steps
  // real changes. The unit decides the decimals of the list: three for metres, nine for degrees.
  const struct {
    int kind;
    const char* unit;
    const wchar_t* north;  // of the calibration list
  } steps[] = {{1, "Meter", L"4428000.500"}, {0, "Degree", L"4428000.500000000"}};
  EXPECT_EQ(TextOf(page, Projection::IDC_COMBO_KIND), QStringLiteral("无投影"));
  EXPECT_EQ(TextOf(page, Projection::IDC_EDIT_UNIT), "Degree");
  for (int id : fields) EXPECT_FALSE(Item(page, id)->isEnabled()) << id;
  for (const auto& step : steps) {
    Activate(Item<QComboBox>(page, Projection::IDC_COMBO_KIND), step.kind);
    ProjectionParam proj;
    dialog->GetTransform().GetProjParam(proj);
    EXPECT_EQ(proj.kind, step.kind);
    EXPECT_EQ(TextOf(page, Projection::IDC_EDIT_UNIT), step.unit);
    EXPECT_TRUE(Item<QLineEdit>(page, Projection::IDC_EDIT_UNIT)->isReadOnly());
    for (int id : fields) EXPECT_EQ(Item(page, id)->isEnabled(), step.kind == 1) << id;
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 1), step.north);
  }

  // A typed field goes into the projection; the others keep their values.
  Activate(Item<QComboBox>(page, Projection::IDC_COMBO_KIND), 1);
  // Typed as degrees and minutes: 117.3 means 117 degrees 30 minutes. The projection keeps 117.3
  // as typed, while the stored text checked below writes it in decimal degrees as 117.500000.
  Type(page, Projection::IDC_EDIT_CENTRAL_MERIDIAN, "117.3");
  Type(page, Projection::IDC_EDIT_FALSE_EASTING, "39500000.25");
  ProjectionParam proj;
  dialog->GetTransform().GetProjParam(proj);
  EXPECT_EQ(proj.centralMeridian, 117.3);
  EXPECT_EQ(proj.falseEasting, 39500000.25);
  EXPECT_EQ(proj.originLatitude, 0);
  EXPECT_EQ(proj.scaleFactor, 1);
  EXPECT_EQ(proj.falseNorthing, 0);
  EXPECT_NE(Read(*dialog).spatialValue.find(L"Gauss_Kruger,0.00,117.500000,1.00,39500000.25,0.00,"),
            Geo_string::npos);
}

TEST_F(CoordPagesTest, SevenParametersInSecondsAndAsAFactor) {
  auto dialog = Open(1);
  dialog->SetCurPage(2);
  Seven& page = *dialog->GetParameterPage();
  EXPECT_EQ(TextOf(page, Seven::IDC_COMBO_TYPE), QStringLiteral("七参数"));
  EXPECT_EQ(ShownLabels(page),
            (QStringList{"Dx:", "Dy:", "Dz:", "Rx(秒):", "Ry(秒):", "Rz(秒):", "尺度比:"}));
  EXPECT_EQ(TextOf(page, 1043), "120.5");
  EXPECT_EQ(TextOf(page, 1078), "1.00000219");
  Type(page, Seven::kFieldIds[kRx], "1");
  // Exact equality: 1 second times the radians of one second must give the constant itself, with
  // no rounding on the way.
  EXPECT_EQ(dialog->GetTransform().GetSevenParams().rx, 4.84813681109536e-6);
  Type(page, 1078, "0.999998");
  EXPECT_EQ(dialog->GetTransform().GetSevenParams().scale, 0.999998);
}

// After a fit every deviation goes with the first typed change, and the
// values not typed stay bit for bit, although their arc-second texts read
// back need not give the same radians.
TEST_F(CoordPagesTest, TypedSevenParameterClearsTheFitsDeviations) {
  // No projection, so the plane coordinates of the points below are degrees and not metres.
  auto dialog = Open(1, kXian, kSevenShift);
  CCoordTransform& trans = dialog->GetTransform();
  // Longitude and latitude in decimal degrees, then height. Four points give 12 equations for 7
  // unknowns, so the fit is overdetermined and the noise cannot be absorbed without residuals.
  const double places[][3] = {
      {116.39, 39.91, 44.5}, {118.8, 32.06, 12}, {114.5, 22.5, 830}, {104.06, 30.67, 500}};
  std::vector<ControlPoint> points;
  for (int i = 0; i < 4; ++i) {
    ControlPoint p;
    // Control points hold packed degrees, minutes and seconds, while GeographicToPlane takes
    // decimal degrees; the conversion is for the point only.
    p.L = DegreesToDms(places[i][0]);
    p.B = DegreesToDms(places[i][1]);
    p.H = places[i][2];
    double east, north, h;
    // The plane side is computed with the shift already loaded, so the fit has a true solution
    // close to it.
    ASSERT_TRUE(trans.GeographicToPlane(places[i][0], places[i][1], p.H, east, north, h));
    // A little noise, so that the fit has deviations.
    p.east = east + (i % 2 ? 1e-7 : -1e-7);
    p.north = north + (i < 2 ? 2e-7 : -1e-7);
    p.h = h + i * 0.05;
    points.push_back(p);
  }
  std::array<double, 7> sigmas{};
  std::vector<double> observationSigmas;
  ASSERT_EQ(trans.EstimateSevenParams(points, sigmas, observationSigmas), 1);
  // Without deviations above zero here, the check for zeros at the end would prove nothing.
  for (int i = 0; i < 7; ++i) ASSERT_GT(trans.GetSevenSigmas()[i], 0) << i;
  // A copy, not a reference: the typing below changes the transformation's own parameters.
  const SevenParams fitted = trans.GetSevenParams();

  // The page is brought up only after the fit, so that its boxes show the fitted values.
  dialog->SetCurPage(2);
  Type(*dialog->GetParameterPage(), 1043, "5");
  const SevenParams& now = trans.GetSevenParams();
  EXPECT_EQ(now.dx, 5);
  const double before[] = {fitted.dy, fitted.dz, fitted.rx, fitted.ry, fitted.rz, fitted.scale};
  const double after[] = {now.dy, now.dz, now.rx, now.ry, now.rz, now.scale};
  // Compares the bit patterns, since == on doubles would also accept -0 for 0. A page that read
  // all its boxes back from text could fail here in the last bit of a rotation.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(std::bit_cast<uint64_t>(after[i]), std::bit_cast<uint64_t>(before[i])) << i;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(trans.GetSevenSigmas()[i], 0) << i;
}

TEST_F(CoordPagesTest, FourParametersShowRotationRatioAndHeight) {
  auto dialog = Open(1);
  dialog->SetCurPage(2);
  Seven& page = *dialog->GetParameterPage();
  // Entry 1 of the box is the four-parameter method and entry 0 the seven-parameter one; the
  // checks go through the method constants, not through the entry index.
  Activate(Item<QComboBox>(page, Seven::IDC_COMBO_TYPE), 1);
  int32_t method = -1;
  dialog->GetTransform().GetTransMethod(method);
  EXPECT_EQ(method, kMethodFour);
  // Two of the seven boxes are hidden and the third to fifth take new labels; choosing the other
  // method must bring all seven back.
  EXPECT_EQ(ShownLabels(page), (QStringList{"Dx:", "Dy:", "旋转(秒):", "尺度比:", "高程"}));
  Activate(Item<QComboBox>(page, Seven::IDC_COMBO_TYPE), 0);
  dialog->GetTransform().GetTransMethod(method);
  EXPECT_EQ(method, kMethodSeven);
  EXPECT_EQ(ShownLabels(page).size(), 7);
}

// The stored a = b = 0 is no change: shown as ratio 1, and a rotation typed
// beside it keeps that scale.
TEST_F(CoordPagesTest, DefaultFourParametersShowRatioOne) {
  auto dialog = Open(1, kBeijing117, kDefaultRefPara);
  dialog->SetCurPage(2);
  Seven& page = *dialog->GetParameterPage();
  EXPECT_EQ(TextOf(page, Seven::IDC_COMBO_TYPE), QStringLiteral("四参数"));
  EXPECT_EQ(TextOf(page, Seven::kFieldIds[kRatio]), "1");
  EXPECT_EQ(TextOf(page, Seven::kFieldIds[kRotation]), "0");
  Type(page, Seven::kFieldIds[kRotation], "12");
  const FourParams& four = dialog->GetTransform().GetFourParams();
  // The expected form is the small-angle one: 12 seconds are about 5.82e-5 radians, which go into
  // b, while a stays exactly the ratio 1. A cosine would make a about 1 - 1.7e-9 and fail this
  // comparison.
  EXPECT_EQ(four.a, 1);
  EXPECT_EQ(four.b, 12 * kRadiansPerSecond);

  Type(page, Seven::kFieldIds[kHeight], "12.345");
  EXPECT_EQ(dialog->GetTransform().GetHeightOffset(), 12.345);
  const Geo_string refPara = Read(*dialog).refPara;
  // The height is the last field of the text, with a comma after it, and is written without
  // padding zeros; ",12.345," is the 8 characters compared.
  EXPECT_EQ(refPara.substr(refPara.size() - 8), L",12.345,");
  auto again = Open(1, kBeijing117, refPara.c_str());
  again->SetCurPage(2);
  EXPECT_EQ(TextOf(*again->GetParameterPage(), Seven::kFieldIds[kHeight]), "12.345");
}

// Rows: a value typed into a field, stored in the system's texts and shown
// again when the texts are opened: as typed, although the arc-seconds come
// back from radians kept to 13 decimals.
TEST_F(CoordPagesTest, StoredParametersShowAsTyped) {
  // Typing 1 second gives 4.84813681109536e-6 radians, stored as 0.0000048481368, which converts
  // back to about 0.9999999977 seconds. The box must round that to show "1" again.
  const struct {
    const wchar_t* refPara;
    // An index into kFieldIds, read in the layout of the row's own text: kSevenShift opens the
    // seven-parameter method and kDefaultRefPara the four-parameter one, so 3 is Rx in the first
    // row and the ratio in the fifth.
    int field;
    const char* typed;
  } cases[] = {
      {kSevenShift, kRx, "1"},
      {kSevenShift, kRx + 2, "-0.35"},
      {kSevenShift, 6, "1.0000025"},
      {kDefaultRefPara, kRotation, "12"},
      {kDefaultRefPara, kRatio, "0.99999871"},
      {kDefaultRefPara, kHeight, "-3.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto dialog = Open(1, kBeijing117, c.refPara);
    dialog->SetCurPage(2);
    Type(*dialog->GetParameterPage(), Seven::kFieldIds[c.field], c.typed);
    const System stored = Read(*dialog);
    auto again = Open(1, stored.spatialValue.c_str(), stored.refPara.c_str());
    again->SetCurPage(2);
    EXPECT_EQ(TextOf(*again->GetParameterPage(), Seven::kFieldIds[c.field]), c.typed);
  }
}

TEST_F(CoordPagesTest, Wgs84TargetNeedsNoParameters) {
  auto dialog = Open(1, kWgs84, kDefaultRefPara);
  dialog->SetCurPage(2);
  Seven& page = *dialog->GetParameterPage();
  auto* message = Item<QLabel>(page, Seven::IDC_STATIC_MESSAGE);
  EXPECT_FALSE(page.isEnabled());
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->text(), QStringLiteral("目标椭球为WGS84无需设置转换参数！"));
  EXPECT_EQ(message->font().family(), "Arial");
  EXPECT_EQ(message->font().pixelSize(), 26);
  EXPECT_TRUE(message->font().bold());
  EXPECT_EQ(message->geometry(), page.rect());
  auto* type = Item<QComboBox>(page, Seven::IDC_COMBO_TYPE);
  EXPECT_FALSE(type->isVisible());
  // Index -1 is an empty selection: with no shift to set, neither method is shown as chosen.
  EXPECT_EQ(type->currentIndex(), -1);
  EXPECT_EQ(ShownLabels(page), QStringList{});

  // The page follows a target chosen meanwhile on the ellipsoid page.
  dialog->SetCurPage(0);
  // Type 1 is the Beijing 1954 ellipsoid. The change is made while the parameter page is hidden,
  // so the page must look at the target again when it is next shown.
  Activate(Item<QComboBox>(*dialog->GetEllipsoidPage(), CDlgEllipsoid::IDC_COMBO_TARGET), 1);
  dialog->SetCurPage(2);
  EXPECT_TRUE(page.isEnabled());
  EXPECT_FALSE(message->isVisible());
  // The loaded text holds the four-parameter method, which therefore appears with its five fields
  // once a shift is needed.
  EXPECT_EQ(type->currentIndex(), 1);
  EXPECT_EQ(ShownLabels(page).size(), 5);
}

TEST_F(CoordPagesTest, PanelRisesForTheNumberBoxesOnly) {
  auto dialog = Open(1);
  // The origin latitude and the false northing count as non-typing here although they are edit
  // boxes: a tap on them must lower the panel, as a tap on the method box does.
  const struct {
    int page, id;
    bool typing;
  } taps[] = {
      {2, Seven::kFieldIds[0], true},
      {2, Seven::IDC_COMBO_TYPE, false},
      {2, Seven::kFieldIds[6], true},
      {1, Projection::IDC_EDIT_ORIGIN_LAT, false},
      {1, Projection::IDC_EDIT_CENTRAL_MERIDIAN, true},
      {1, Projection::IDC_EDIT_FALSE_NORTHING, false},
      {1, Projection::IDC_EDIT_SCALE, true},
      {1, Projection::IDC_EDIT_FALSE_EASTING, true},
  };
  // Indexed directly by the tab number; the first entry is only a placeholder, as no tap uses tab
  // 0.
  CDialog* pages[] = {nullptr, dialog->GetProjectionPage(), dialog->GetParameterPage()};
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.id);
    dialog->SetCurPage(tap.page);
    // The panel starts in the opposite of the expected state, so a tap that does nothing fails in
    // either direction.
    SipShowIM(tap.typing ? SIPF_OFF : SIPF_ON);
    QTest::mousePress(pages[tap.page]->GetDlgItem(tap.id), Qt::LeftButton);
    EXPECT_EQ(SipIsShown(), tap.typing);
  }
  SipShowIM(SIPF_OFF);
}

// Numbers are shown and read with a point whatever the locale: a comma
// would break the comma-separated texts.
TEST_F(CoordPagesTest, NumbersIgnoreADecimalCommaLocale) {
  CommaLocale comma;
  // The locale depends on the machine running the test; without one, the checks below would pass
  // without testing anything.
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma: " << comma.failure();
  auto dialog = Open(1);
  dialog->SetCurPage(2);
  Seven& page = *dialog->GetParameterPage();
  EXPECT_EQ(TextOf(page, 1043), "120.5");
  Type(page, 1056, "-40.125");
  EXPECT_EQ(dialog->GetTransform().GetSevenParams().dy, -40.125);
  // Rotations and shifts alike are written with 13 decimals. With a decimal comma this one value
  // would be read back as two fields, moving every later field by one.
  EXPECT_NE(Read(*dialog).refPara.find(L",-40.1250000000000,"), Geo_string::npos);
}

// On the small screen the parameter page is taller than its tab: a line is
// one step, a page five, within the range, and the bottom brings the last
// field into view.
TEST_F(CoordPagesTest, ParameterPageScrollsOnTheSmallScreen) {
  auto dialog = Open(1);
  dialog->SetCurPage(2);
  Seven& page = *dialog->GetParameterPage();
  QScrollBar* bar = page.GetScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const int range = bar->maximum();
  ASSERT_GT(range, 0);
  // Each value follows from the one before: 0 + 1 = 1, then 1 + 5 = 6, then 6 - 1 = 5, each held
  // within the range. The range depends on the layout, so the expectations use min and max instead
  // of fixed numbers. Steps past either end must leave the bar where it is.
  const struct {
    QAbstractSlider::SliderAction action;
    int value;
  } steps[] = {
      {QAbstractSlider::SliderSingleStepAdd, 1},
      {QAbstractSlider::SliderPageStepAdd, std::min(6, range)},
      {QAbstractSlider::SliderSingleStepSub, std::min(6, range) - 1},
      {QAbstractSlider::SliderToMaximum, range},
      {QAbstractSlider::SliderSingleStepAdd, range},
      {QAbstractSlider::SliderPageStepSub, std::max(0, range - 5)},
      {QAbstractSlider::SliderToMinimum, 0},
      {QAbstractSlider::SliderSingleStepSub, 0},
  };
  QWidget* last = page.GetDlgItem(1078);
  // The field's position with the page unscrolled. Scrolling down moves it up, so no step may
  // leave it lower than this.
  const int top = last->mapTo(&page, QPoint()).y();
  for (const auto& step : steps) {
    bar->triggerAction(step.action);
    EXPECT_EQ(bar->value(), step.value) << step.action;
    EXPECT_LE(last->mapTo(&page, QPoint()).y(), top);
  }
  // Moves the slider as a drag does, not by a step action; the page must follow this way too.
  bar->setSliderPosition(range);
  EXPECT_EQ(bar->value(), range);
  EXPECT_LE(last->mapTo(&page, QPoint(0, last->height())).y(), page.height());
  EXPECT_LT(last->mapTo(&page, QPoint()).y(), top);
}

}  // namespace
}  // namespace coords_test

// The calibration page over a control-point store in a temporary program
// folder, in a host double: the list, the enabling rules, the three fits
// against direct calls on the stored points, the row buttons, and the CSV
// and database files it reads and writes.

#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>

#include "coords/dlg_gps_emend.h"
#include "coords/dlg_input_pt.h"
#include "coords_fixture.h"
#include "geo_number_text.h"
#include "host_double.h"
#include "peer_program.h"
#include "program_folder.h"
#include "settings_test_files.h"
#include "target_transform.h"
#include "ui/ce_button_st.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "win/window_handle.h"
#include "win/window_messages.h"

namespace {

namespace fs = std::filesystem;
using namespace coords_test;
using settings_test::ReadBytes;
using settings_test::WriteBytes;
using Page = CDlgGpsEmend;

// Five points around 117 deg E, 39.5 deg N whose targets a known
// seven-parameter shift made: fits over them are well determined.
std::vector<ControlPoint> SurveyedPoints() {
  // The targets come from a known shift through the same class that does the fitting, so a fit
  // over four or five of these points has a real solution to find. Target() picks the ellipsoid
  // and projection; the seven parameters must be set before the first GeographicToPlane call.
  CCoordTransform truth = Target(kEllipsoidBeijing1954, kProjectionGauss);
  truth.SetSevenParams({-85.3, 120.7, 64.1, 2e-6, -1.5e-6, 3e-6, 1.000004});
  // Rows are longitude, latitude, height, the argument order of GeographicToPlane. A ControlPoint
  // keeps latitude in B and longitude in L, hence the crossed indices below.
  const double positions[][3] = {{116.9, 39.4, 40},
                                 {117.15, 39.45, 62.5},
                                 {117.05, 39.7, 35},
                                 {116.8, 39.65, 80.25},
                                 {117.3, 39.55, 55}};
  // One name is Chinese so that the encoding of names is exercised in the store, the list and the
  // CSV file.
  const wchar_t* names[] = {L"K1", L"甲", L"K3", L"K4", L"K5"};
  std::vector<ControlPoint> points;
  for (int i = 0; i < 5; ++i) {
    ControlPoint p;
    p.name = names[i];
    // EXPECT rather than ASSERT: a fatal assertion needs a void function, and this one returns the
    // points.
    EXPECT_TRUE(truth.GeographicToPlane(positions[i][0], positions[i][1], positions[i][2], p.east,
                                        p.north, p.h));
    // B and L are stored as packed degrees.minutes-seconds. Latitude 39.45 has 0.45 * 60 = 27
    // minutes and is stored as 39.27.
    p.B = DegreesToDms(positions[i][1]);
    p.L = DegreesToDms(positions[i][0]);
    p.H = positions[i][2];
    points.push_back(p);
  }
  return points;
}

// The bytes the CSV tests expect in an exported file, and one of the two encodings they feed to
// the import.
std::string Gbk(const std::wstring& text) { return Geo_string(text).toMultiByte(); }

// UTF-16LE after its byte-order mark.
std::string Utf16(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t c : text) {
    // Low byte first, as the mark FF FE announces. Each character gives exactly two bytes, so this
    // holds only for characters up to U+FFFF; there are no surrogate pairs here.
    bytes.push_back(char(c & 0xFF));
    bytes.push_back(char((c >> 8) & 0xFF));
  }
  return bytes;
}

// Ends in a line break, so rows can be appended to it directly.
const std::wstring kHeader = L"点名,目标北,目标东,高程,WGS84_B,WGS84_L,WGS84_H\n";

// The page reads its transformation and mode from m_host and its points from the store in the
// temporary folder. Tests usually fill the store with Store(), call Open(), drive the page by its
// control ids, then compare the store, the list, the host and the boxes shown. A test that changes
// m_host afterwards has to repaint the page with grab() before it relies on the enabling of a
// button.
class GpsEmend : public ::testing::Test {
 protected:
  // The scripts of answers and dialogs are reached through free functions, not through the
  // fixture, so they are cleared on both sides of a test to keep one test's leftovers from
  // answering another's boxes.
  void SetUp() override {
    ClearMessageBoxScript();
    ClearDialogScripts();
    ClearFileDialogScript();
    m_host.m_transform = Target(kEllipsoidBeijing1954, kProjectionGauss);
  }
  void TearDown() override {
    // The page goes first, while the host it was constructed on and the folder are still there.
    m_page.reset();
    ClearMessageBoxScript();
    ClearDialogScripts();
    ClearFileDialogScript();
  }

  // Call it after Store() when the test expects points in the list from the start.
  void Open() {
    m_page = std::make_unique<Page>(m_host);
    m_page->resize(360, 400);
    m_page->show();
  }
  CListCtrlCl& List() { return *Item<CListCtrlCl>(*m_page, Page::IDC_LIST); }
  void CheckRows(std::initializer_list<int> rows) {
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    for (int row : rows) ASSERT_TRUE(List().SetCheck(row, TRUE));
  }
  void PressButton(int id) { Press(*m_page, id); }
  // The row buttons act on the selected row, so the selection comes first. Button 0 deletes the
  // point and button 1 edits it.
  void PressRowButton(int row, int button) {
    List().SelectRow(row);
    QTest::mouseClick(List().GetRowButton(button), Qt::LeftButton);
  }
  std::wstring Cell(int row, int column) { return List().GetItemText(row, column); }
  // The texts of the boxes shown since the last call.
  std::vector<std::wstring> Messages() {
    std::vector<std::wstring> texts;
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
    ClearMessageBoxScript();
    return texts;
  }
  fs::path File(const char* name) const { return fs::path(m_folder.path()) / name; }

  // Members are destroyed in reverse order: page, host, folder. Keep the page last, since it is
  // built on the host.
  ombrix_test::ProgramFolder m_folder;
  HostDouble m_host;
  std::unique_ptr<Page> m_page;
};

// Compares doubles exactly. That is fair because the page and the test run the same computation on
// the same inputs; a page that fitted the rounded cell texts instead would differ in the last
// digits. The deviations are compared too, so leftovers of an earlier fit show up.
void ExpectSameSeven(const CCoordTransform& got, const CCoordTransform& expected) {
  const SevenParams& a = got.GetSevenParams();
  const SevenParams& b = expected.GetSevenParams();
  EXPECT_EQ(a.dx, b.dx);
  EXPECT_EQ(a.dy, b.dy);
  EXPECT_EQ(a.dz, b.dz);
  EXPECT_EQ(a.rx, b.rx);
  EXPECT_EQ(a.ry, b.ry);
  EXPECT_EQ(a.rz, b.rz);
  EXPECT_EQ(a.scale, b.scale);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(got.GetSevenSigmas()[i], expected.GetSevenSigmas()[i]);
}

// Compares the four parameters alone, neither the method nor the residuals, so it can be used
// after a test has switched the method.
void ExpectSameFour(const CCoordTransform& got, const CCoordTransform& expected) {
  const FourParams& a = got.GetFourParams();
  const FourParams& b = expected.GetFourParams();
  EXPECT_EQ(a.dx, b.dx);
  EXPECT_EQ(a.dy, b.dy);
  EXPECT_EQ(a.a, b.a);
  EXPECT_EQ(a.b, b.b);
}

// With a projection, north and east get three decimals and so do the heights, while the packed
// angles get nine: 4428000.12345 shows as 4428000.123.
TEST_F(GpsEmend, ListShowsTheStoredPointsInTheProjectionsFormat) {
  Store({Point(L"甲", 4428000.12345, 500100.5, 50.25, 39.593012345, 116.2530123, 42.1)});
  Open();
  ASSERT_EQ(List().GetItemCount(), 1);
  const wchar_t* shown[] = {L"甲",           L"4428000.123",   L"500100.500", L"50.250",
                            L"39.593012345", L"116.253012300", L"42.100"};
  for (int column = 0; column < 7; ++column) EXPECT_EQ(Cell(0, column), shown[column]) << column;
  EXPECT_FALSE(List().GetCheck(0));

  // Without a projection north and east are degrees.
  ProjectionParam none;
  // The list does not follow the host by itself: FillList() formats the cells again, now with nine
  // decimals for north and east and still three for the height.
  m_host.m_transform.SetProjParam(none);
  CheckRows({0});
  m_page->FillList();
  EXPECT_EQ(Cell(0, 1), L"4428000.123450000");
  EXPECT_EQ(Cell(0, 2), L"500100.500000000");
  EXPECT_EQ(Cell(0, 3), L"50.250");
  EXPECT_FALSE(List().GetCheck(0));  // refilling forgets the checks
}

// One-point and seven-parameter buttons go with the seven-parameter method, the four-parameter
// button with its own, and the prick button with mode 2. A WGS 84 target overrides these by
// disabling the whole page.
TEST_F(GpsEmend, EnablingFollowsTheTargetTheMethodAndTheMode) {
  struct Case {
    const char* what;
    int32_t ellipsoid;
    int32_t method;
    int mode;
    bool page, onePoint, seven, four, prick;
  };
  // In the WGS 84 row the four button columns are not compared, because the loop moves on once the
  // page is found disabled.
  const Case cases[] = {
      {"WGS 84 target", kEllipsoidWgs84, kMethodSeven, 2, false, true, true, false, true},
      {"four parameters, creating", kEllipsoidBeijing1954, kMethodFour, 0, true, false, false, true,
       false},
      {"seven parameters, editing", kEllipsoidXian1980, kMethodSeven, 1, true, true, true, false,
       false},
      {"current system", kEllipsoidCgcs2000, kMethodSeven, 2, true, true, true, false, true},
  };
  Open();
  auto* message = Item<QLabel>(*m_page, Page::IDC_MESSAGE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_host.m_transform.SetTargetEllipsoid(EllipsoidParam(c.ellipsoid));
    m_host.m_transform.SetTransMethod(c.method);
    m_host.m_mode = c.mode;
    m_page->grab();  // a paint sets the buttons
    EXPECT_EQ(m_page->isEnabled(), c.page);
    EXPECT_EQ(message->isVisible(), !c.page);
    if (!c.page) {
      EXPECT_EQ(message->text(), "当前目标椭球为WGS84,无需进行点校正！");
      EXPECT_TRUE(message->font().bold());
      // The message covers the whole area of its parent, not just a line of it.
      EXPECT_EQ(message->geometry(), message->parentWidget()->rect());
      continue;
    }
    EXPECT_EQ(m_page->GetDlgItem(Page::IDC_ONE_POINT)->isEnabled(), c.onePoint);
    EXPECT_EQ(m_page->GetDlgItem(Page::IDC_SEVEN)->isEnabled(), c.seven);
    EXPECT_EQ(m_page->GetDlgItem(Page::IDC_FOUR)->isEnabled(), c.four);
    EXPECT_EQ(m_page->GetDlgItem(Page::IDC_PRICK)->isEnabled(), c.prick);
  }
  // The last case left mode 2 and an enabled page behind, which this press depends on. The host
  // records the one cancel the button asks for.
  PressButton(Page::IDC_PRICK);
  EXPECT_EQ(m_host.m_cancels, 1);
}

// The counts sit just outside the limits: 0 where one point is needed, 2 where three are, 1 where
// two are, and 101 where 100 is the most. The points are copies of one another and could not be
// fitted anyway, so getting the count message and not the failure message shows that the count is
// checked before the fit.
TEST_F(GpsEmend, TooFewOrTooManyCheckedPointsAreRefused) {
  std::vector<ControlPoint> many(101, SurveyedPoints()[0]);
  Store(many);
  Open();
  const CCoordTransform before = m_host.m_transform;
  struct Case {
    int method;
    int button;
    int checked;
    const wchar_t* message;
  };
  const Case cases[] = {
      {kMethodSeven, Page::IDC_ONE_POINT, 0, L"请选择点"},
      {kMethodSeven, Page::IDC_SEVEN, 2, L"您选择的计算点少于三个"},
      {kMethodFour, Page::IDC_FOUR, 1, L"您选择的计算点少于两个"},
      {kMethodFour, Page::IDC_FOUR, 101, L"您选择的计算大于100个"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checked);
    // Refilling drops the checks of the previous case, so the count of checked rows starts from
    // zero.
    m_page->FillList();
    for (int row = 0; row < c.checked; ++row) CheckRows({row});
    m_host.m_transform.SetTransMethod(c.method);
    // The method has just changed; the paint enables the button that belongs to it before it is
    // pressed.
    m_page->grab();
    PressButton(c.button);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{c.message});
    // Still the initial -1: a refusal does not switch the host to the parameter tab.
    EXPECT_EQ(m_host.m_page, -1);
    ExpectSameSeven(m_host.m_transform, before);
    ExpectSameFour(m_host.m_transform, before);
  }
}

// The expected results come from calling the transformation directly on the points read back from
// the store. The three fits run one after another on the same host, and `expected` goes through
// the same fits in the same order, so both sides start each fit from the same state.
TEST_F(GpsEmend, FitsTakeTheStoredPointsOfTheCheckedRows) {
  Store(SurveyedPoints());
  Open();
  // An edit rounds the cells of the edited point to 2 and 8 decimals; the
  // fits must not see that. The edited point goes to the end of the store,
  // and so of the list.
  ScriptDialog(CDlgInputPt::IDD, [](CDialog& dialog) {
    SetText(dialog, CDlgInputPt::IDC_NORTH, "4373123.456789");
    SetText(dialog, CDlgInputPt::IDC_B, "39.451234567891");
    Press(dialog, IDOK);
  });
  // Row 1 is 甲. After the edit the store holds K1, K3, K4, K5, 甲, and the list follows that order.
  PressRowButton(1, 1);
  // The cell shows 4373123.46 while the store keeps 4373123.456789. This gap is what makes a fit
  // on cell texts detectable.
  EXPECT_EQ(Cell(4, 1), L"4373123.46");
  EXPECT_EQ(Cell(4, 4), Geo_string(Geo_FixedText(DegreesToDms(39.451234567891), 8)));
  ClearDialogScripts();

  std::vector<ControlPoint> stored = StoredPoints();
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[4].name, L"甲");
  // K5 in row 3 is left out, so a fit that ignored the checks and took the whole list would give
  // other parameters.
  const std::vector<ControlPoint> checked = {stored[0], stored[1], stored[2], stored[4]};
  CheckRows({0, 1, 2, 4});

  // Seven parameters.
  CCoordTransform expected = m_host.m_transform;
  std::array<double, 7> sigmas{};
  std::vector<double> observationSigmas;
  ASSERT_EQ(expected.EstimateSevenParams(checked, sigmas, observationSigmas), 1);
  PressButton(Page::IDC_SEVEN);
  EXPECT_EQ(m_host.m_page, Page::kParameterPage);
  ExpectSameSeven(m_host.m_transform, expected);
  // Four points give twelve equations for seven unknowns, so deviations exist, and the edited
  // north does not fit the others exactly. This also makes the zeros checked after the one-point
  // fit meaningful.
  EXPECT_GT(m_host.m_transform.GetSevenSigmas()[0], 0);

  // One point: the first checked row, the edited point, and no deviations
  // left over.
  m_host.m_page = -1;
  // Row 4 stays checked, so it becomes the first checked row; it is checked[3] on the direct side.
  for (int row : {0, 1, 2}) List().SetCheck(row, FALSE);
  ASSERT_EQ(expected.CalibrateOnePoint(checked[3]), 1);
  PressButton(Page::IDC_ONE_POINT);
  EXPECT_EQ(m_host.m_page, Page::kParameterPage);
  ExpectSameSeven(m_host.m_transform, expected);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(m_host.m_transform.GetSevenSigmas()[i], 0);

  // Four parameters, which the page offers under the four-parameter method.
  m_host.m_page = -1;
  m_host.m_transform.SetTransMethod(kMethodFour);
  // Together with row 4, still checked from before, these are rows 1, 2 and 4: the points of
  // checked without its first.
  CheckRows({1, 2});
  m_page->grab();
  std::vector<double> residuals;
  ASSERT_EQ(expected.EstimateParams(std::span(checked).subspan(1), residuals), kEstimateOk);
  PressButton(Page::IDC_FOUR);
  EXPECT_EQ(m_host.m_page, Page::kParameterPage);
  ExpectSameFour(m_host.m_transform, expected);
  EXPECT_TRUE(Messages().empty());
}

// Three points in one place determine nothing: the user is told, and the
// parameters stay.
TEST_F(GpsEmend, AFailedFitIsToldAndChangesNothing) {
  const ControlPoint point = SurveyedPoints()[0];
  // Three points satisfy the count checks of both methods, so the failure comes from the fit
  // itself.
  Store({point, point, point});
  Open();
  // Recognisable values, so that parameters reset or half written by the failed fit would not pass
  // for unchanged ones.
  m_host.m_transform.SetSevenParams({1, 2, 3, 0, 0, 0, 1});
  const CCoordTransform before = m_host.m_transform;
  CheckRows({0, 1, 2});
  PressButton(Page::IDC_SEVEN);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"参数计算失败！"});
  ExpectSameSeven(m_host.m_transform, before);
  EXPECT_EQ(m_host.m_page, -1);

  // The same three rows are still checked; only the method changes, and the paint enables the
  // other button.
  m_host.m_transform.SetTransMethod(kMethodFour);
  m_page->grab();
  PressButton(Page::IDC_FOUR);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"参数计算失败！"});
  ExpectSameFour(m_host.m_transform, before);
  EXPECT_EQ(m_host.m_page, -1);
}

// Answering No keeps the point, answering Yes removes it from the store and the list alike. The
// rows below move up, so row 0 is A for the first delete and B for the second.
TEST_F(GpsEmend, DeleteAsksAndRemovesByName) {
  Store({Point(L"A", 1, 2, 3, 39.3, 117.3, 4), Point(L"B", 5, 6, 7, 39.4, 117.4, 8)});
  Open();
  QueueMessageBoxAnswer(IDNO);
  PressRowButton(0, 0);
  EXPECT_EQ(StoredPoints().size(), 2u);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"确定删除当前选择控制点？");
  // The low four bits of a message box type hold its set of buttons; the icon and default-button
  // flags lie above them.
  EXPECT_EQ(ShownMessageBoxes()[0].type & 0xF, unsigned(MB_YESNO));
  ClearMessageBoxScript();

  PressRowButton(0, 0);  // the empty queue answers Yes
  ASSERT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(Cell(0, 0), L"B");
  ASSERT_EQ(StoredPoints().size(), 1u);
  EXPECT_EQ(StoredPoints()[0].name, L"B");
  PressRowButton(0, 0);
  EXPECT_EQ(List().GetItemCount(), 0);
  // With the last row gone there is nothing for the row buttons to act on, and they are hidden.
  EXPECT_FALSE(List().GetRowButton(0)->isVisible());
  EXPECT_TRUE(StoredPoints().empty());

  // A delete with no row selected.
  ClearMessageBoxScript();
  // Sent straight to the page because the hidden button cannot be clicked. The last argument, 0,
  // is the index of the delete button.
  SendMessage(m_page->GetSafeHwnd(), WM_LIST_ROW_BUTTON, WPARAM(Page::IDC_LIST), 0);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"请选择需要删除的控制点！"});
}

// The dialog works in decimal degrees and the store in packed ones: 39.3 means 39 degrees 30
// minutes and appears as 39.5. An edit converts there and back, and the fields left alone must
// still compare equal afterwards.
TEST_F(GpsEmend, EditShowsTheRowAndReplacesItUnderTheOldName) {
  Store({Point(L"A", 4419000.5, 449000.25, 50, 39.3, 117.153, 44.5),
         Point(L"B", 5, 6, 7, 39.4, 117.4, 8)});
  Open();
  ScriptDialog(CDlgInputPt::IDD, [](CDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, CDlgInputPt::IDC_NAME), "A");
    // The stored value in its shortest form, not the cell text with its fixed decimals.
    EXPECT_EQ(TextOf(dialog, CDlgInputPt::IDC_NORTH), "4419000.5");
    // Decimal degrees from packed 39.3, every digit of them.
    EXPECT_EQ(TextOf(dialog, CDlgInputPt::IDC_B).toStdString(),
              Geo_ShortestText(DmsToDegrees(39.3)));
    SetText(dialog, CDlgInputPt::IDC_NAME, "A2");
    SetText(dialog, CDlgInputPt::IDC_H, "45.126");
    Press(dialog, IDOK);
  });
  PressRowButton(0, 1);
  const std::vector<ControlPoint> stored = StoredPoints();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, L"B");
  // The height is stored as typed, 45.126, although the cell of the edited row shows 45.13.
  EXPECT_TRUE(SamePoint(stored[1], Point(L"A2", 4419000.5, 449000.25, 50, 39.3, 117.153, 45.126)));
  // The list follows the store: the replaced point comes last.
  ASSERT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(Cell(0, 0), L"B");
  // A row just edited shows two decimals for metres and eight for angles, unlike the three and
  // nine of rows filled from the store.
  const wchar_t* shown[] = {L"A2",          L"4419000.50",   L"449000.25", L"50.00",
                            L"39.30000000", L"117.15300000", L"45.13"};
  for (int column = 0; column < 7; ++column) EXPECT_EQ(Cell(1, column), shown[column]) << column;
  EXPECT_TRUE(Messages().empty());
}

// A name is one point. Adding or renaming to a name the store holds is
// refused with a message; a delete or an edit acts on every stored point of
// the row's name (an older store may hold a name twice), and the list
// shows what is stored afterwards. The store starts as K, K, B, C.
TEST_F(GpsEmend, ANameIsOnePointAndTheListShowsTheStore) {
  const wchar_t kTaken[] = L"控制点：B\n点名已存在！";
  // Each case gives the action, the boxes expected and the names left in the store in order.
  // Editing either K removes both and appends one, so K, K, B, C becomes B, C, K. Editing C under
  // its own name leaves the order alone because C was last already.
  const struct {
    const char* name;
    const char* typed;  // the name the point input dialog gives, if it opens
    int button;         // a row button on `row`, else "添加"
    int row;
    std::vector<std::wstring> messages;
    std::vector<std::wstring> stored;
  } cases[] = {
      {"add a taken name", "B", -1, -1, {kTaken}, {L"K", L"K", L"B", L"C"}},
      {"rename to a taken name", "B", 1, 3, {kTaken}, {L"K", L"K", L"B", L"C"}},
      {"delete a name stored twice", nullptr, 0, 0, {L"确定删除当前选择控制点？"}, {L"B", L"C"}},
      {"edit a name stored twice", "K", 1, 1, {}, {L"B", L"C", L"K"}},
      {"edit keeping its own name", "C", 1, 3, {}, {L"K", L"K", L"B", L"C"}},
      {"add a free name", "D", -1, -1, {}, {L"K", L"K", L"B", L"C", L"D"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass begins without a store file, so that its four points are the whole store.
    ASSERT_TRUE(!fs::exists(File("ctrPoints.cpt")) || fs::remove(File("ctrPoints.cpt")));
    // Store() writes past the page's check for taken names, which is how the name K gets in twice.
    Store({Point(L"K", 1, 2, 3, 39.3, 117.3, 4), Point(L"K", 5, 6, 7, 39.4, 117.4, 8),
           Point(L"B", 9, 10, 11, 39.5, 117.5, 12), Point(L"C", 13, 14, 15, 39.6, 117.6, 16)});
    Open();
    ClearMessageBoxScript();
    const std::string typed = c.typed ? c.typed : "";
    // Scripted in every pass, though the delete case opens no dialog. The driver refers to
    // `typed`, which has to live until the button press below is over.
    ScriptDialog(CDlgInputPt::IDD, [&typed](CDialog& dialog) {
      SetText(dialog, CDlgInputPt::IDC_NAME, QString::fromStdString(typed));
      SetText(dialog, CDlgInputPt::IDC_B, "39.5");
      SetText(dialog, CDlgInputPt::IDC_L, "117.25");
      Press(dialog, IDOK);
    });
    if (c.button < 0)
      PressButton(Page::IDC_ADD);
    else
      PressRowButton(c.row, c.button);
    // In the delete case this is the question itself. No answer is queued, so it counts as Yes.
    EXPECT_EQ(Messages(), c.messages);
    std::vector<std::wstring> stored, listed;
    for (const ControlPoint& point : StoredPoints()) stored.push_back(point.name.toWString());
    for (int row = 0; row < List().GetItemCount(); ++row) listed.push_back(Cell(row, 0));
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(listed, c.stored);
    // Closes the page before the next pass removes the store file under it.
    m_page.reset();
  }
}

// The second name is Hangul, which the store cannot take: the user is told, and the point stored
// before it stays alone.
TEST_F(GpsEmend, AddStoresThePointPackedAndRefusesWhatTheStoreCannotHold) {
  Open();
  struct Case {
    const char* name;
    std::vector<std::wstring> messages;
  };
  const Case cases[] = {{"K9", {}}, {"한국", {L"控制点：한국\n添加失败！"}}};
  for (const Case& c : cases) {
    ScriptDialog(CDlgInputPt::IDD, [&](CDialog& dialog) {
      SetText(dialog, CDlgInputPt::IDC_NAME, QString::fromUtf8(c.name));
      SetText(dialog, CDlgInputPt::IDC_B, "39.5");
      SetText(dialog, CDlgInputPt::IDC_L, "117.25");
      Press(dialog, IDOK);
    });
    PressButton(Page::IDC_ADD);
    EXPECT_EQ(Messages(), c.messages) << c.name;
  }
  const std::vector<ControlPoint> stored = StoredPoints();
  ASSERT_EQ(stored.size(), 1u);
  // Typed 39.5 and 117.25 are packed on the way in: half a degree is 30 minutes, a quarter is 15.
  // Fields not typed are stored as zero.
  EXPECT_TRUE(SamePoint(stored[0], Point(L"K9", 0, 0, 0, 39.3, 117.15, 0)));
  ASSERT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(Cell(0, 4), L"39.300000000");

  // Cancel stores nothing.
  ScriptDialogResult(CDlgInputPt::IDD, IDCANCEL);
  PressButton(Page::IDC_ADD);
  EXPECT_EQ(StoredPoints().size(), 1u);
}

// The expected file is built from the cell texts, so the export is held to the rounded values on
// display and not to the stored digits. Checked rows are written in list order.
TEST_F(GpsEmend, CsvExportWritesTheCheckedRowsAsShownWithoutAHeader) {
  Store(SurveyedPoints());
  Open();
  PressButton(Page::IDC_EXPORT);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"请选择需要导出的控制点！"});
  // The check for an empty selection comes before the file dialog, so no dialog is recorded.
  EXPECT_TRUE(ShownFileDialogs().empty());

  PressButton(Page::IDC_SELECT_ALL);
  for (int row = 0; row < 5; ++row) EXPECT_TRUE(List().GetCheck(row)) << row;
  for (int row : {0, 2, 3}) List().SetCheck(row, FALSE);
  const fs::path csv = File("out.csv");
  QueueFileDialogChoice(csv.wstring());
  PressButton(Page::IDC_EXPORT);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"导出控制点成功"});
  ASSERT_EQ(ShownFileDialogs().size(), 1u);
  EXPECT_FALSE(ShownFileDialogs()[0].open);
  std::wstring lines;
  for (int row : {1, 4}) {
    for (int column = 0; column < 7; ++column) lines += (column ? L"," : L"") + Cell(row, column);
    lines += L"\n";
  }
  EXPECT_EQ(ReadBytes(csv), Gbk(lines));
  // The file starts with the two GBK bytes of 甲: neither a byte-order mark nor a header comes
  // before the first name.
  EXPECT_EQ(ReadBytes(csv).substr(0, 2), Gbk(L"甲"));

  // The exported file has no header: importing it is refused.
  QueueFileDialogChoice(csv.wstring());
  PressButton(Page::IDC_IMPORT);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{
                            L"请检查文件格式:\n[点名,目标北,目标东,高程,WGS84_B,WGS84_L,WGS84_H]"});
  EXPECT_EQ(StoredPoints().size(), 5u);

  // With the header it imports as the points the list showed.
  const fs::path withHeader = File("with-header.CSV");
  WriteBytes(withHeader, Gbk(kHeader + lines));
  QueueFileDialogChoice(withHeader.wstring());
  PressButton(Page::IDC_IMPORT);
  EXPECT_TRUE(Messages().empty());
  // Five points and two imported ones. Both names are in the store already; unlike the add button,
  // the import appends them again without a message.
  ASSERT_EQ(List().GetItemCount(), 7);
  const std::vector<ControlPoint> stored = StoredPoints();
  for (int imported = 5; imported < 7; ++imported) {
    // Imported points 5 and 6 came from the rows checked for the export, 1 and 4.
    const int shownRow = imported == 5 ? 1 : 4;
    const ControlPoint& point = stored[size_t(imported)];
    EXPECT_EQ(point.name, Cell(shownRow, 0));
    const double values[] = {point.north, point.east, point.h, point.B, point.L, point.H};
    for (int column = 1; column < 7; ++column)
      EXPECT_EQ(values[column - 1], Geo_TextToDouble(Cell(shownRow, column))) << column;
  }
}

TEST_F(GpsEmend, CsvImportChecksTheHeaderAndEveryLine) {
  Open();
  // Writes the file, queues it as the choice of the next file dialog and presses the import
  // button, so the checks can follow at once.
  const auto import = [&](const fs::path& file, const std::string& bytes) {
    WriteBytes(file, bytes);
    QueueFileDialogChoice(file.wstring());
    PressButton(Page::IDC_IMPORT);
  };
  const std::wstring format = L"请检查文件格式:\n[点名,目标北,目标东,高程,WGS84_B,WGS84_L,WGS84_H]";

  import(File("swapped.csv"),
         Gbk(L"点名,目标东,目标北,高程,WGS84_B,WGS84_L,WGS84_H\nA,1,2,3,4,5,6\n"));
  // Target north and east have changed places in this header. The match is on the order of the
  // columns, and the data line below a wrong header is not read into the store.
  EXPECT_EQ(Messages(), std::vector<std::wstring>{format});
  import(File("empty.csv"), "");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{format});
  EXPECT_TRUE(StoredPoints().empty());

  // Not a .csv name: nothing at all.
  import(File("points.txt"), Gbk(kHeader + L"A,1,2,3,4,5,6\n"));
  // The content would import; it is the extension that is turned away, silently.
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(StoredPoints().empty());

  // Six fields: skipped. Eight: the first seven. A number that is none,
  // or a name the store cannot hold: told, and the import goes on.
  import(File("lines.csv"), Utf16(kHeader + L"\r\nSIX,1,2,3,4,5\r\n"
                                            L"EIGHT,4419000.5,449000.25,50,39.3,117.15,44.5,x\r\n"
                                            L"한국,1,2,3,4,5,6\r\n"
                                            L"BAD,1,2,abc,4,5,6\r\n"
                                            L"LAST,-1.5,2e3,0,-39.3,-117.15,-2\r\n"));
  // UTF-16 is needed here because GBK cannot write the Hangul name. The blank line, the short line
  // and the long line cause no box; the two bad lines cause one each, in file order, and LAST
  // after them is still imported.
  EXPECT_EQ(Messages(),
            (std::vector<std::wstring>{L"控制点：한국\n添加失败！", L"控制点：BAD\n添加失败！"}));
  const std::vector<ControlPoint> stored = StoredPoints();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_TRUE(SamePoint(stored[0], Point(L"EIGHT", 4419000.5, 449000.25, 50, 39.3, 117.15, 44.5)));
  // Signs and exponents are read as numbers: 2e3 is 2000. The carriage return after the final
  // field does not spoil it.
  EXPECT_TRUE(SamePoint(stored[1], Point(L"LAST", -1.5, 2000, 0, -39.3, -117.15, -2)));
  EXPECT_EQ(List().GetItemCount(), 2);
}

// The file is read back with the sqlite3 command-line program, which the machine running the test
// must have.
TEST_F(GpsEmend, DatabaseExportWritesTheCheckedPoints) {
  Store({Point(L"甲", 4419000.125, 449000.25, 50.5, 39.542512345, 117.153, 44.5),
         Point(L"B", 1, 2, 3, 4, 5, 6),
         Point(L"C", 4420000.0005, 449100.75, 51.25, 39.55, 117.16, 45.75)});
  Open();
  CheckRows({0, 2});
  const fs::path db = File("points.DB");
  QueueFileDialogChoice(db.wstring());
  PressButton(Page::IDC_EXPORT);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"导出控制点成功"});
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"sqlite3", "-batch", db.string(), "select hex(PointName),* from ControlPointsTable"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // The hex column shows the bytes of the name: BCD7 is 甲 in GBK and 43 is C. North 4420000.0005
  // arrives as 4420000.001, with the three decimals of the list, and B is missing because its row
  // was not checked.
  EXPECT_EQ(run.output, "BCD7|" + Gbk(L"甲") +
                            "|4419000.125|449000.25|50.5|39.542512345|117.153|44.5\n"
                            "43|C|4420000.001|449100.75|51.25|39.55|117.16|45.75\n");

  // The table is there now: SQLite says so, and the export fails.
  QueueFileDialogChoice(db.wstring());
  PressButton(Page::IDC_EXPORT);
  // Kept in a variable since Messages() empties the record. SQLite's own text comes first, then
  // the page's verdict; the first is searched for a phrase because the rest of its wording is not
  // fixed here.
  const std::vector<std::wstring> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find(L"table ControlPointsTable already exists"), std::wstring::npos);
  EXPECT_EQ(messages[1], L"导出控制点失败！");

  // A file that cannot be made.
  QueueFileDialogChoice(File("no-such-folder/points.csv").wstring());
  PressButton(Page::IDC_EXPORT);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"导出控制点失败！"});
  // Another extension: nothing.
  QueueFileDialogChoice(File("points.txt").wstring());
  PressButton(Page::IDC_EXPORT);
  EXPECT_TRUE(Messages().empty());
  // The ignored choice must not leave even an empty file behind.
  EXPECT_FALSE(fs::exists(File("points.txt")));
}

}  // namespace

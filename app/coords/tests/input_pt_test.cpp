// The point input dialog: its name checks, the degree-minute-second form
// of B and L, "获取" through the averaging worker of a real project fed by
// scripted fixes, and "反算" through the project's own transformation.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <atomic>

#include "coords/dlg_input_pt.h"
#include "coords_fixture.h"
#include "geo_number_text.h"
#include "gga_fixes.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "workspace_fixture.h"

namespace {

using namespace coords_test;
using namespace workspace_test;
using Input = CDlgInputPt;

// The averaging worker's time: every pause is a tenth of a second, and
// each whole second publishes the next fix. Only the worker calls it.
class FixPerSecondClock final : public AverageClock {
 public:
  // Restarts the time but not the count of fixes, so a second average on the same clock would go
  // on with later fixes.
  void Start() override { m_tenths = 0; }
  // Time is counted in whole tenths and divided only here, so ten pauses are exactly 1.0 and the
  // test for a whole second in Pause() cannot drift.
  double Elapsed() override { return m_tenths / 10.0; }
  void Pause() override {
    // The count is raised before use, so the first fix published is Fix(1), at the tenth pause.
    // Fix(0) is left for the tests to publish themselves.
    if (++m_tenths % 10 == 0) Publish(Fix(++m_published));
  }

 private:
  std::atomic<int> m_tenths = 0;
  std::atomic<int> m_published = 0;
};

double FieldValue(CDialog& dialog, int id) {
  return Geo_TextToDouble(TextOf(dialog, id).toStdWString());
}

// Tests pass Run() a driver that plays the user, and read the outcome from its result and from
// m_dialog, which outlives the modal loop.
class InputPoint : public WorkspaceTest {
 protected:
  void TearDown() override {
    ClearDialogScripts();
    ClearMessageBoxScript();
    WorkspaceTest::TearDown();
  }

  // Runs the dialog with `driver`; its result.
  int Run(const DialogDriver& driver, CWorkspaceMgr* workspace = nullptr,
          const ControlPoint& point = {}) {
    // The driver has to be in place before DoModal(), which would otherwise find nothing to play
    // the user. A driver that returns with the dialog still open ends it with IDCANCEL, as the
    // refused cases below show.
    ScriptDialog(Input::IDD, driver);
    m_dialog = std::make_unique<Input>();
    m_dialog->SetWorkspace(workspace);
    m_dialog->SetPoint(point);
    return m_dialog->DoModal();
  }

  // A project of `coordType` whose worker averages `samples` fixes.
  void OpenProject(int samples, int coordType = 0) {
    ASSERT_TRUE(Create(L"P1", {Item(L"A")}, {}, coordType));
    int points, linePoints, interval;
    // Read first so that only the number of samples changes and the other two settings are written
    // back as they were.
    CGlobalData::GetInstance()->GetCollectSettings(points, linePoints, interval);
    ASSERT_TRUE(CGlobalData::GetInstance()->SetCollectSettings(samples, linePoints, interval));
    // Simulated time: averaging three fixes does not wait for three real seconds.
    manager->SetAverageClock(std::make_shared<FixPerSecondClock>());
  }

  std::unique_ptr<Input> m_dialog;
};

TEST_F(InputPoint, OkChecksTheNameAndTheNumbers) {
  struct Case {
    const char* name;
    const char* north;
    const wchar_t* message;  // null: the dialog closes with OK
  };
  // A refusal gives one box and leaves the dialog open. A comma is neither allowed in a name nor
  // taken as a decimal point, an empty number field is not read as zero, and spaces around a
  // number are ignored.
  const Case cases[] = {
      {"", "1", L"点名不能为空"},
      {"K1,2", "1", L"点名不能包含逗号！"},
      {"K1", "4419000,5", L"请输入一个数字。"},
      {"K1", "", L"请输入一个数字。"},
      {"K1", " 4419000.5 ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + c.north);
    ClearMessageBoxScript();
    const int result = Run([&](CDialog& dialog) {
      SetText(dialog, Input::IDC_NAME, QString::fromUtf8(c.name));
      SetText(dialog, Input::IDC_NORTH, c.north);
      Press(dialog, IDOK);
      // Refused: still open, for the user to mend.
      EXPECT_EQ(dialog.isVisible(), c.message != nullptr);
    });
    const auto& shown = ShownMessageBoxes();
    if (c.message) {
      // The driver stopped after the refused OK, so the dialog ended without being accepted.
      EXPECT_EQ(result, IDCANCEL);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, c.message);
    } else {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(m_dialog->GetPoint().name, L"K1");
      EXPECT_EQ(m_dialog->GetPoint().north, 4419000.5);
    }
  }
}

// Fields not typed into must come back as given, and a negative longitude is accepted.
TEST_F(InputPoint, TheFieldsShowThePointGivenAndGiveBackWhatWasTyped) {
  const ControlPoint given = Point(L"甲", 4419000.5, 449000.25, 50.125, 39.907, 116.391, 44.5);
  ASSERT_EQ(Run(
                [](CDialog& dialog) {
                  EXPECT_EQ(TextOf(dialog, Input::IDC_NAME), "甲");
                  EXPECT_EQ(TextOf(dialog, Input::IDC_NORTH), "4419000.5");
                  EXPECT_EQ(TextOf(dialog, Input::IDC_B), "39.907");
                  EXPECT_EQ(TextOf(dialog, Input::IDC_H), "44.5");
                  SetText(dialog, Input::IDC_EAST, "449001");
                  SetText(dialog, Input::IDC_L, "-116.5");
                  Press(dialog, IDOK);
                },
                nullptr, given),
            IDOK);
  ControlPoint expected = given;
  expected.east = 449001;
  expected.L = -116.5;
  EXPECT_TRUE(SamePoint(m_dialog->GetPoint(), expected));
}

TEST_F(InputPoint, DegreesMinutesAndSeconds) {
  struct Case {
    double degrees;
    const char* shown[3];
  };
  // 116.391 has 0.391 * 60 = 23.46 minutes, and 0.46 * 60 = 27.6 seconds. For -0.5 the degrees are
  // 0 and cannot carry the sign, so the minutes do. 39.99999999 is 0.000036 seconds short of 40;
  // its seconds round to 60 and carry through the minutes into the degrees.
  const Case cases[] = {
      {39.5, {"39", "30", "0"}},
      {116.391, {"116", "23", "27.6"}},
      {-0.5, {"0", "-30", "0"}},
      {39.99999999, {"40", "0", "0"}},  // a thousandth of a second carries over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Run([&](CDialog& dialog) {
      SetText(dialog, Input::IDC_B, QString::fromStdString(Geo_ShortestText(c.degrees)));
      // Ticking the box converts the decimal field into three fields and swaps which of them are
      // visible.
      Item<QCheckBox>(dialog, Input::IDC_DMS)->click();
      EXPECT_FALSE(dialog.GetDlgItem(Input::IDC_B)->isVisible());
      const int parts[] = {Input::IDC_B_DEGREES, Input::IDC_B_MINUTES, Input::IDC_B_SECONDS};
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(dialog.GetDlgItem(parts[i])->isVisible());
        EXPECT_EQ(TextOf(dialog, parts[i]), c.shown[i]) << i;
      }
    });
  }

  // Changing the minutes to 45 and back to decimal degrees: 39.75; OK
  // takes the degree fields while they are shown.
  Run([](CDialog& dialog) {
    SetText(dialog, Input::IDC_NAME, "K1");
    SetText(dialog, Input::IDC_B, "39.5");
    auto* dms = Item<QCheckBox>(dialog, Input::IDC_DMS);
    dms->click();
    SetText(dialog, Input::IDC_B_MINUTES, "45");
    dms->click();
    EXPECT_TRUE(dialog.GetDlgItem(Input::IDC_B)->isVisible());
    EXPECT_FALSE(dialog.GetDlgItem(Input::IDC_B_MINUTES)->isVisible());
    EXPECT_EQ(TextOf(dialog, Input::IDC_B), "39.75");
    dms->click();
    // The minutes of L stay 0, so 117 degrees and 36 seconds give 117 + 36 / 3600 = 117.01.
    SetText(dialog, Input::IDC_L_DEGREES, "117");
    SetText(dialog, Input::IDC_L_SECONDS, "36");
    Press(dialog, IDOK);
  });
  EXPECT_EQ(m_dialog->GetPoint().B, 39.75);
  EXPECT_EQ(m_dialog->GetPoint().L, 117.01);

  // A minute that is not whole is refused, the degree fields kept.
  ClearMessageBoxScript();
  Run([](CDialog& dialog) {
    auto* dms = Item<QCheckBox>(dialog, Input::IDC_DMS);
    dms->click();
    SetText(dialog, Input::IDC_B_MINUTES, "1.5");
    // Unticking would convert back to decimal degrees; 1.5 minutes stops that, so the box stays
    // ticked and the typed value stays in view.
    dms->click();
    EXPECT_TRUE(dms->isChecked());
    EXPECT_TRUE(dialog.GetDlgItem(Input::IDC_B_MINUTES)->isVisible());
  });
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"请输入一个整数。");
}

TEST_F(InputPoint, FetchFillsTheMeanOfTheFixes) {
  OpenProject(3);
  // A fix is present before the fetch starts but does not belong to the mean, which covers fixes 1
  // to 3 from the clock.
  Publish(Fix(0));
  Run(
      [](CDialog& dialog) {
        SetText(dialog, Input::IDC_NORTH, "12.5");
        // Ticked before the fetch, so the result has to reach the degree fields as well as the
        // decimal ones.
        Item<QCheckBox>(dialog, Input::IDC_DMS)->click();
        Press(dialog, Input::IDC_FETCH);
        // The worker's result arrives later as a message. The height leaving its initial "0" marks
        // its arrival, which works because the mean altitude is not zero.
        ASSERT_TRUE(DeliverUntil([&] { return TextOf(dialog, Input::IDC_H) != "0"; }));
        double lat = 0, lon = 0, h = 0;
        for (int k = 1; k <= 3; ++k) {
          lat += Fix(k).latitude / 3;
          lon += Fix(k).longitude / 3;
          h += Fix(k).altitude / 3;
        }
        // A tolerance, since the worker may add and divide in another order than this loop.
        EXPECT_NEAR(FieldValue(dialog, Input::IDC_B), lat, 1e-9);
        EXPECT_NEAR(FieldValue(dialog, Input::IDC_L), lon, 1e-9);
        EXPECT_NEAR(FieldValue(dialog, Input::IDC_H), h, 1e-9);
        EXPECT_EQ(TextOf(dialog, Input::IDC_NORTH), "12.5");
        // The degree fields follow.
        EXPECT_EQ(TextOf(dialog, Input::IDC_B_DEGREES), "31");
        EXPECT_EQ(TextOf(dialog, Input::IDC_L_DEGREES), "117");
      },
      manager.get());
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(InputPoint, FetchWithoutAFixTellsAndKeepsTheFields) {
  OpenProject(3);
  // The second argument makes this a fix without a position solution.
  Publish(Fix(0, 0));
  Run(
      [](CDialog& dialog) {
        SetText(dialog, Input::IDC_B, "39.5");
        Press(dialog, Input::IDC_FETCH);
        // The refusal also arrives through delivered messages, so the test waits for the box
        // before it looks at the fields.
        ASSERT_TRUE(DeliverUntil([] { return !ShownMessageBoxes().empty(); }));
        EXPECT_EQ(ShownMessageBoxes()[0].text, L"GPS未定位！");
        EXPECT_EQ(TextOf(dialog, Input::IDC_B), "39.5");
        EXPECT_EQ(TextOf(dialog, Input::IDC_L), "0");
        EXPECT_EQ(TextOf(dialog, Input::IDC_H), "0");
      },
      manager.get());
}

// A web-map project averages into Mercator metres; the dialog still shows
// degrees.
TEST_F(InputPoint, FetchInAWebMapProjectGivesDegrees) {
  // One sample, so the mean is Fix(1) itself, and coordinate type 1 for the web-map project.
  OpenProject(1, 1);
  Publish(Fix(0));
  Run(
      [](CDialog& dialog) {
        Press(dialog, Input::IDC_FETCH);
        ASSERT_TRUE(DeliverUntil([&] { return TextOf(dialog, Input::IDC_H) != "0"; }));
        // To the millimetre the Mercator round trip keeps.
        EXPECT_NEAR(FieldValue(dialog, Input::IDC_B), Fix(1).latitude, 1e-7);
        EXPECT_NEAR(FieldValue(dialog, Input::IDC_L), Fix(1).longitude, 1e-7);
      },
      manager.get());
}

TEST_F(InputPoint, InverseGivesWhatTheProjectsPlaneToGeoGives) {
  // Set before Create(), so that the project is made with this system; the transformation
  // parameters are applied once it is open.
  spatialValue = kBeijing117;
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  ASSERT_TRUE(manager->ApplyTransPara(kShifted));
  double lon = 0, lat = 0, H = 0;
  // Takes east before north and returns longitude before latitude, the reverse of the order in
  // which the dialog's fields are filled below.
  ASSERT_TRUE(manager->PlaneToGeo(449000.25, 4419000.5, 50, lon, lat, H));
  Run(
      [&](CDialog& dialog) {
        SetText(dialog, Input::IDC_NORTH, "4419000.5");
        SetText(dialog, Input::IDC_EAST, "449000.25");
        SetText(dialog, Input::IDC_HEIGHT, "50");
        Press(dialog, Input::IDC_INVERSE);
        // Exact equality: the field text has to keep every digit of the result for it to read back
        // as the same double.
        EXPECT_EQ(FieldValue(dialog, Input::IDC_B), lat);
        EXPECT_EQ(FieldValue(dialog, Input::IDC_L), lon);
        EXPECT_EQ(FieldValue(dialog, Input::IDC_H), H);
      },
      manager.get());
  // Guards against both sides agreeing on zeros. An east of 449000 is less than the usual false
  // easting of 500000, so the point lies west of the 117 degree meridian.
  EXPECT_GT(lat, 39);
  EXPECT_LT(lon, 117);

  // Without an open project the button does nothing.
  ASSERT_TRUE(manager->CloseProject());
  // The manager is still handed over; it is the closed project that leaves the button without
  // effect, and B keeps its initial 0.
  Run(
      [](CDialog& dialog) {
        SetText(dialog, Input::IDC_NORTH, "4419000.5");
        Press(dialog, Input::IDC_INVERSE);
        EXPECT_EQ(TextOf(dialog, Input::IDC_B), "0");
      },
      manager.get());
}

}  // namespace

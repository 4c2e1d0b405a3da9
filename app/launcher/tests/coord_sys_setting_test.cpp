// The launcher's coordinate-system command against a real project: edits
// of the parameters in the coordinate-system dialog, the question each
// kind of change asks, and what Yes applies to the project, its layers and
// the default system.
#include "coords/dlg_spacial_ref.h"
#include "geodesy/coord_transform.h"
#include "launcher/dlg_main.h"
#include "launcher/transform_change.h"
#include "launcher_fixture.h"

namespace launcher_test {
namespace {

// The cases answered No compare the project's parameter text with this string character for
// character, so it has to be written exactly as GetTransPara gives it back, trailing comma
// included.
const wchar_t kSevenText[] =
    L"0,120.5,-40.25,60,0.0000048481368,-0.0000024240684,0.0000012120342,1.00000219,0,0,0,0,0,";
const wchar_t kFourText[] = L"1,0,0,0,0,0,0,1,3.5,-2.25,0.00001,1.000001,12.345,";

const wchar_t kSevenQuestion[] = L"七参数配置改变\n是否应用配置！";
const wchar_t kFourQuestion[] = L"四参数配置已经修改\n是否应用？";
const wchar_t kMethodQuestion[] = L"参数类型改变\n是否应用配置！";

using Edit = std::function<void(CCoordTransform&)>;

// Nudges every seven-parameter value by less than the tolerance, within
// the decimals the parameter text keeps.
void NudgeSevenBelowTolerance(CCoordTransform& trans) {
  SevenParams p = trans.GetSevenParams();
  // All seven values move at once on purpose. Added up, the nudges come to 7 * 4e-12 = 2.8e-11,
  // more than the 2e-11 used further down as a change that counts, so the case also shows that
  // differences are judged value by value and not as a sum.
  for (double* value : {&p.dx, &p.dy, &p.dz, &p.rx, &p.ry, &p.rz, &p.scale}) *value += 4e-12;
  trans.SetSevenParams(p);
}

// Changes one parameter by 1e-6, well above the tolerance.
Edit Shift(double SevenParams::*value) {
  // The member pointer is captured by value, so the edit stays usable from the case table after
  // Shift has returned.
  return [value](CCoordTransform& trans) {
    SevenParams p = trans.GetSevenParams();
    p.*value += 1e-6;
    trans.SetSevenParams(p);
  };
}
Edit Shift(double FourParams::*value) {
  return [value](CCoordTransform& trans) {
    FourParams p = trans.GetFourParams();
    p.*value += 1e-6;
    trans.SetFourParams(p);
  };
}

// Drives the coordinate-system command from the button press to the stored result. CreateProject
// makes a project with two layers and a known parameter text, Run presses the button and edits the
// dialog, and ExpectApplied checks each place that must then hold the text Run returned.
class CoordSysSettingTest : public PageTest {
 public:
  void CreateProject(const wchar_t* refPara) {
    CGlobalData::GetInstance();  // writes the default configuration
    const ProjectCoordSys coordSys{kBeijing117, refPara, 0};
    ASSERT_TRUE(manager->CreateProject(L"P1", coordSys, {Item(L"A"), Item(L"B", 3)}, {}, errors));
  }

  // Runs the launcher's coordinate button with the dialog worked by `edit`
  // and left with `dialogResult`; the parameter text the dialog gave back.
  Geo_string Run(const Edit& edit, int dialogResult = IDOK) {
    Geo_string newRefPara;
    // Both scripts have to be in place before DoModal below, which returns only once the page has
    // ended. The first presses the button on the page, and the second works the dialog which that
    // press opens, filling newRefPara on the way.
    ScriptDialog(CDlgMain::IDD, [](CDialog& page) { Press(page, CDlgMain::IDC_BUTTON_COORD_SYS); });
    ScriptDialog(CDlgSpacialRef::IDD, [&](CDialog& dialog) {
      auto& system = dynamic_cast<CDlgSpacialRef&>(dialog);
      // The edit changes the dialog's own transform, so it must come before GetSpatialRef for the
      // returned text to include it.
      edit(system.GetTransform());
      Geo_string name, spatialValue;
      system.GetSpatialRef(name, spatialValue, newRefPara);
      if (dialogResult == IDOK) {
        system.OnOK();
      } else {
        system.EndDialog(dialogResult);
      }
    });
    CDlgMain page(nullptr, map.get(), manager.get(), nullptr);
    // The page ends with this code whether the dialog is accepted or cancelled and whether the
    // question is answered Yes or No.
    EXPECT_EQ(page.DoModal(), kMenuCoordSys);
    return newRefPara;
  }

  std::string ConfigFile() const { return (folder / "config.xml").string(); }

  void ExpectApplied(const Geo_string& refPara) {
    Geo_string text;
    manager->GetTransPara(text);
    EXPECT_EQ(Utf8(text), Utf8(refPara));
    EXPECT_EQ(XPath("string(//gps_TransPara)"), Utf8(refPara));
    for (const wchar_t* name : {L"A", L"B"}) {
      Gis_ObjPtr<ITF_VectorLayerAgent> agent;
      ASSERT_TRUE(manager->AttachLayerByName(name, agent));
      EXPECT_EQ(Utf8(agent->GetLayerNoteText()), Utf8(refPara)) << Utf8(name);
    }
    // The whole section is compared, so an extra key or a different key order fails as well as a
    // wrong value.
    EXPECT_EQ(SectionKeys(ConfigFile(), "VeltoLSRef_Config"),
              " SpatialValue=" + Utf8(kBeijing117) + "\n RefPara=" + Utf8(refPara) + "\n");
  }
};

TEST_F(CoordSysSettingTest, EachKindOfChangeAsksItsQuestionAndYesApplies) {
  struct Case {
    const char* what;
    const wchar_t* project;
    Edit edit;
    int answer;
    const wchar_t* question;  // null: nothing asked
  } cases[] = {
      {"seven, every value below the tolerance", kSevenText, NudgeSevenBelowTolerance, IDYES,
       nullptr},
      {"seven, one value", kSevenText, Shift(&SevenParams::dy), IDYES, kSevenQuestion},
      {"seven, answered No", kSevenText, Shift(&SevenParams::rz), IDNO, kSevenQuestion},
      {"four, one value", kFourText, Shift(&FourParams::dx), IDYES, kFourQuestion},
      {"four, the height offset", kFourText,
       [](CCoordTransform& t) { t.SetHeightOffset(t.GetHeightOffset() + 0.5); }, IDYES,
       kFourQuestion},
      {"four, answered No", kFourText, Shift(&FourParams::a), IDNO, kFourQuestion},
      {"seven to four, values alike", kSevenText,
       [](CCoordTransform& t) { t.SetTransMethod(kMethodFour); }, IDYES, kMethodQuestion},
      {"four to seven, answered No", kFourText,
       [](CCoordTransform& t) { t.SetTransMethod(kMethodSeven); }, IDNO, kMethodQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CreateProject(c.project);
    // Starts each case afresh, so that the box count below covers this run alone. The first case,
    // for one, queues an answer that no question should use up.
    ClearMessageBoxScript();
    // Taken after the project is created and before the command runs, so a byte difference later
    // can only come from the command.
    const std::string projectBefore = ReadBytes(ProjectFile());
    const std::string configBefore = ReadBytes(ConfigFile());
    QueueMessageBoxAnswer(c.answer);
    const Geo_string refPara = Run(c.edit);
    const std::vector<Geo_MessageBoxRecord> boxes = ShownMessageBoxes();
    if (!c.question) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.question);
      // The low four bits of a message box type hold its button set; the mask leaves the icon and
      // default button out of the comparison.
      EXPECT_EQ(boxes[0].type & 0xF, UINT(MB_YESNO));
    }
    if (c.question && c.answer == IDYES) {
      ExpectApplied(refPara);
    } else {
      // Covers both a No and a change too small to ask about: neither may touch the files or the
      // project in memory.
      EXPECT_EQ(ReadBytes(ProjectFile()), projectBefore);
      EXPECT_EQ(ReadBytes(ConfigFile()), configBefore);
      Geo_string text;
      manager->GetTransPara(text);
      EXPECT_EQ(Utf8(text), Utf8(c.project));
    }
  }
}

TEST_F(CoordSysSettingTest, CancelOfTheDialogEndsTheCommand) {
  CreateProject(kSevenText);
  const std::string projectBefore = ReadBytes(ProjectFile());
  const std::string configBefore = ReadBytes(ConfigFile());
  // With OK this same edit would raise the method question, so the absence of a box shows that
  // cancelling stops the command before the comparison matters. No answer is queued because none
  // should be needed.
  Run([](CCoordTransform& t) { t.SetTransMethod(kMethodFour); }, IDCANCEL);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(ReadBytes(ProjectFile()), projectBefore);
  EXPECT_EQ(ReadBytes(ConfigFile()), configBefore);
}

// The comparison itself at the edge of the tolerance, on each value.
TEST(TransformChange, ADifferenceCountsOnlyAboveTheTolerance) {
  CCoordTransform base;
  base.SetTransPara(kSevenText);
  for (int field = 0; field < 7; ++field) {
    for (double delta : {0.5e-11, 2e-11}) {
      // A fresh copy for each step keeps exactly one value different from the base. Even at 120.5
      // neighbouring doubles lie only about 1.4e-14 apart, so a delta of 0.5e-11 is not lost in
      // the addition.
      CCoordTransform edited = base;
      SevenParams p = edited.GetSevenParams();
      double* values[] = {&p.dx, &p.dy, &p.dz, &p.rx, &p.ry, &p.rz, &p.scale};
      *values[field] += delta;
      edited.SetSevenParams(p);
      const wchar_t* question = TransformChangeQuestion(base, edited);
      EXPECT_EQ(question != nullptr, delta > kParamTolerance) << field << " " << delta;
    }
  }
}

}  // namespace
}  // namespace launcher_test

// The coordinate-system dialog: its modes, the name check, loading and
// reading back a system, and storing it with "导出" in a real store.

#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <functional>

#include "coords/dlg_ellipsoid.h"
#include "coords/dlg_gps_emend.h"
#include "coords/dlg_projection.h"
#include "coords/dlg_seven_setting.h"
#include "settings_test_files.h"
#include "spacial_ref_fixture.h"
#include "stores/spatial_ref_db.h"
#include "ui/dlg_input.h"
#include "ui/soft_input_panel.h"
#include "ui/tab_sheet.h"

namespace coords_test {
namespace {

using Dlg = CDlgSpacialRef;
using settings_test::SqliteRows;
using settings_test::Utf8OfGbk;

// Expected controls by mode. The name label is shown with a different text in mode 2, where no
// name is edited.
TEST_F(SpacialRefTest, ModesShowTheirControls) {
  struct Case {
    int mode;
    const char* label;
    bool nameShown, cancelShown, exportShown, geometryEditable;
  } cases[] = {
      {0, "坐标系统名称：", true, true, false, true},
      {1, "坐标系统名称：", true, true, false, true},
      {2, "当前坐标系统", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto dialog = Open(c.mode);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("坐标系统设置"));
    EXPECT_EQ(Item<QLabel>(*dialog, Dlg::IDC_STATIC_NAME)->text(), QString::fromUtf8(c.label));
    EXPECT_EQ(Item(*dialog, Dlg::IDC_EDIT_NAME)->isVisible(), c.nameShown);
    EXPECT_EQ(Item(*dialog, IDCANCEL)->isVisible(), c.cancelShown);
    EXPECT_EQ(Item(*dialog, Dlg::IDC_BUTTON_EXPORT)->isVisible(), c.exportShown);
    EXPECT_TRUE(Item(*dialog, IDOK)->isVisible());
    if (c.nameShown) {
      EXPECT_EQ(TextOf(*dialog, Dlg::IDC_EDIT_NAME), QStringLiteral("北京54"));
    }

    CTabSheet* sheet = dialog->GetTabSheet();
    ASSERT_EQ(sheet->GetPageCount(), 4);
    const char* titles[] = {"椭球", "投影", "参数", "校正"};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(sheet->GetTabBar()->tabText(i), QString::fromUtf8(titles[i]));
    EXPECT_TRUE(dialog->GetEllipsoidPage()->isVisible());
    EXPECT_FALSE(dialog->GetProjectionPage()->isVisible());

    // The ellipsoid and the projection are fixed for the current system;
    // the parameters and the calibration stay open.
    CDlgEllipsoid& ellipsoid = *dialog->GetEllipsoidPage();
    // The source ellipsoid is fixed in every mode, unlike the target, which depends on the mode.
    EXPECT_FALSE(Item(ellipsoid, CDlgEllipsoid::IDC_COMBO_SOURCE)->isEnabled());
    EXPECT_EQ(Item(ellipsoid, CDlgEllipsoid::IDC_COMBO_TARGET)->isEnabled(), c.geometryEditable);
    CDlgProjection& projection = *dialog->GetProjectionPage();
    // These fields can be enabled only because the opened system has a Gauss projection; for a
    // system without one they are disabled in every mode.
    for (int id : {CDlgProjection::IDC_COMBO_KIND, CDlgProjection::IDC_EDIT_ORIGIN_LAT,
                   CDlgProjection::IDC_EDIT_CENTRAL_MERIDIAN, CDlgProjection::IDC_EDIT_SCALE,
                   CDlgProjection::IDC_EDIT_FALSE_EASTING, CDlgProjection::IDC_EDIT_FALSE_NORTHING})
      EXPECT_EQ(Item(projection, id)->isEnabled(), c.geometryEditable) << id;
    dialog->SetCurPage(2);
    CDlgSevenSetting& parameters = *dialog->GetParameterPage();
    EXPECT_TRUE(parameters.isEnabled());
    for (int id : CDlgSevenSetting::kFieldIds) {
      EXPECT_TRUE(Item(parameters, id)->isEnabled()) << id;
      // Checked besides isEnabled(), since a read-only box counts as enabled and still cannot be
      // typed into.
      EXPECT_FALSE(Item<QLineEdit>(parameters, id)->isReadOnly()) << id;
    }
    dialog->SetCurPage(3);
    CDlgGpsEmend& calibration = *dialog->GetCalibrationPage();
    // Called directly so that the enabled states are up to date when they are read below.
    calibration.UpdateEnabling();
    EXPECT_TRUE(calibration.isEnabled());
    EXPECT_TRUE(Item(calibration, CDlgGpsEmend::IDC_ADD)->isEnabled());
  }
}

// The texts read back after OK are those the transformation writes for
// the same system, byte for byte.
TEST_F(SpacialRefTest, SystemLoadedThenReadBackAfterOk) {
  // The reference is built through the setters and not from the texts, so that the dialog's
  // reading and writing are compared with an independent result.
  CCoordTransform same;
  same.SetTargetEllipsoid(EllipsoidParam(kEllipsoidBeijing1954));
  ProjectionParam gauss;
  gauss.kind = kProjectionGauss;
  same.SetProjParam(gauss);
  constexpr double kSecond = 4.84813681109536e-6;
  // Three shifts, three rotations in radians and the scale factor; -0.5 * kSecond is half an
  // arc-second the other way.
  same.SetSevenParams({120.5, -40.25, 60, kSecond, -0.5 * kSecond, 0.25 * kSecond, 1.00000219});
  Geo_string spatialValue, refPara;
  same.GetSpatialReference(spatialValue);
  same.GetTransPara(refPara);
  // Ties the reference to the text constant the other tests load, so that a mistake in either
  // stops the test here.
  ASSERT_EQ(spatialValue, kBeijing117);

  Dlg dialog(nullptr);
  ASSERT_EQ(
      Run(
          dialog, 1, [](CDialog& d) { Press(d, IDOK); }, spatialValue.c_str(), refPara.c_str()),
      IDOK);
  const System back = Read(dialog);
  EXPECT_EQ(back.name, L"北京54");
  EXPECT_EQ(back.spatialValue, spatialValue);
  EXPECT_EQ(back.refPara, refPara);
}

// OK ends with IDOK; "取消" and the calibration page's cancel through the
// host end with IDCANCEL, the latter in mode 2 too, where "取消" is hidden.
TEST_F(SpacialRefTest, EndsAsItsButtonsAndThePagesSay) {
  const struct {
    int mode;
    std::function<void(Dlg&)> end;
    int result;
  } cases[] = {
      {1, [](Dlg& d) { Press(d, IDOK); }, IDOK},
      {1, [](Dlg& d) { Press(d, IDCANCEL); }, IDCANCEL},
      {2, [](Dlg& d) { Press(d, IDOK); }, IDOK},
      {2, [](Dlg& d) { d.CancelDialog(); }, IDCANCEL},
  };
  for (const auto& c : cases) {
    Dlg dialog(nullptr);
    EXPECT_EQ(Run(dialog, c.mode, [&](CDialog& d) { c.end(static_cast<Dlg&>(d)); }), c.result)
        << c.mode;
  }
}

// A text either reader refuses leaves the dialog as it was, and says so.
TEST_F(SpacialRefTest, UnreadableTextsAreRefusedWhole) {
  // Stops after the origin latitude: the central meridian, scale, false easting and false northing
  // that a Gauss projection needs are missing.
  const wchar_t tenFields[] =
      L"GCS_Beijing_1954,D_Beijing_1954,Krasovsky_1940,6378245.0,298.3,"
      L"0.0,Degree,0.017453292519943295,Gauss_Kruger,0.00,";
  const struct {
    const wchar_t* spatialValue;
    const wchar_t* refPara;
  } refused[] = {
      {tenFields, kSevenShift},
      {L"", kSevenShift},
      {kBeijing117, L""},
      {kBeijing117, L"2,0,0,0,0,0,0,1,0,0,0,0,"},
  };
  for (const auto& c : refused) {
    Dlg dialog(nullptr);
    // A successful load of a different system comes first, so that anything taken over from the
    // refused one shows in the name or in either text.
    ASSERT_TRUE(dialog.SetSpatialRef(L"西安80", kWgs84, kDefaultRefPara));
    EXPECT_FALSE(dialog.SetSpatialRef(L"北京54", c.spatialValue, c.refPara));
    const System kept = Read(dialog);
    EXPECT_EQ(kept.name, L"西安80");
    EXPECT_EQ(kept.spatialValue, kWgs84);
    EXPECT_EQ(kept.refPara, kDefaultRefPara);
  }
}

TEST_F(SpacialRefTest, NameCheckRefusesEmptyAndReservedNames) {
  const struct {
    const char* typed;
    const wchar_t* message;  // null: taken
  } cases[] = {
      {"", L"坐标系统的名称不能为空"},
      {"上一次", L"与系统命名重复，请重新命名!"},
      {"西安80", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto dialog = Open(0);
    SetText(*dialog, Dlg::IDC_EDIT_NAME, QString::fromUtf8(c.typed));
    // The name is checked when the box loses the focus. Sending the event directly does not depend
    // on the window being active during the test.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(Item(*dialog, Dlg::IDC_EDIT_NAME), &focusOut);
    const Geo_string name = Read(*dialog).name;
    if (c.message) {
      EXPECT_EQ(TakeMessages(), Messages{c.message});
      // After a refusal both the box and the dialog's name must be back at the old value; a box
      // left with the refused text would be checked again on OK.
      EXPECT_EQ(TextOf(*dialog, Dlg::IDC_EDIT_NAME), QStringLiteral("北京54"));
      EXPECT_EQ(name, L"北京54");
    } else {
      EXPECT_EQ(TakeMessages(), Messages{});
      EXPECT_EQ(name, Geo_string(QString::fromUtf8(c.typed).toStdWString()));
    }
  }
}

// OK from the title strip leaves the focus in the name box: the name typed
// is checked and taken all the same.
TEST_F(SpacialRefTest, OkTakesANameStillInTheBox) {
  for (const char* typed : {"西安80", ""}) {
    Dlg dialog(nullptr);
    EXPECT_EQ(Run(dialog, 1,
                  [&](CDialog& d) {
                    SetText(d, Dlg::IDC_EDIT_NAME, QString::fromUtf8(typed));
                    // The command is sent without a press on the button, so the box gets no
                    // focus-out first and OnOK has to check the name by itself.
                    d.OnCommand(IDOK);
                  }),
              IDOK);
    const Geo_string name = Read(dialog).name;
    // An empty name does not stop OK: the refusal is told once, the old name is kept and the
    // dialog still ends with IDOK.
    EXPECT_EQ(name, *typed ? L"西安80" : L"北京54");
    EXPECT_EQ(TakeMessages().size(), *typed ? 0u : 1u);
  }
}

TEST_F(SpacialRefTest, TapIntoTheNameRaisesThePanel) {
  auto dialog = Open(0);
  // Lowered first, so that the panel can only be up because of the tap.
  SipShowIM(SIPF_OFF);
  QTest::mousePress(Item(*dialog, Dlg::IDC_EDIT_NAME), Qt::LeftButton);
  EXPECT_TRUE(SipIsShown());
  SipShowIM(SIPF_OFF);
}

class ExportTest : public SpacialRefTest {
 protected:
  std::filesystem::path Systems() const {
    return std::filesystem::path(m_folder.path()) / "spatialRef.sp";
  }
  // The name column is stored in GBK, so the rows are converted to UTF-8 before they are compared
  // with the texts Row builds.
  std::string Rows() const {
    return Utf8OfGbk(SqliteRows(Systems(), "select * from SpatialRefTable"));
  }
  // "导出" of the current system (Beijing 1954 with its shift), the name
  // typed into the input dialog; an empty name cancels it.
  void Export(const QString& name) {
    // The answer is scripted before the button is pressed, because the press does not return until
    // the input dialog has closed.
    ScriptDialog(CDlgInput::IDD, [name](CDialog& input) {
      if (name.isEmpty()) return;
      Item<QComboBox>(input, CDlgInput::IDC_COMBO_INPUT)->setEditText(name);
      Press(input, IDOK);
    });
    auto dialog = Open(2);
    Press(*dialog, Dlg::IDC_BUTTON_EXPORT);
  }
  // One table row as SqliteRows returns it: the columns joined by "|" and ended by a line break.
  std::string Row(const char* name, const wchar_t* spatialValue, const wchar_t* refPara) const {
    return std::string(name) + "|" + Geo_ToUTF8(spatialValue) + "|" + Geo_ToUTF8(refPara) + "\n";
  }
};

TEST_F(ExportTest, NewNameIsStoredWithBothTexts) {
  {
    CSpatialRefDB store;
    ControlPoint point;
    point.name = L"控制点A";
    ASSERT_TRUE(store.AddControlPoint(point));
  }
  QStringList choices;
  ScriptDialog(CDlgInput::IDD, [&](CDialog& input) {
    // Taken while the input dialog is open, as its entries cannot be read after it closes.
    choices = EntriesOf(input, CDlgInput::IDC_COMBO_INPUT);
    Item<QComboBox>(input, CDlgInput::IDC_COMBO_INPUT)->setEditText(QStringLiteral("工地坐标"));
    Press(input, IDOK);
  });
  auto dialog = Open(2);
  Press(*dialog, Dlg::IDC_BUTTON_EXPORT);
  // The names offered are those of the stored control points. The point itself must not appear
  // among the systems compared next.
  EXPECT_EQ(choices, QStringList{QStringLiteral("控制点A")});
  EXPECT_EQ(Rows(), Row("工地坐标", kBeijing117, kSevenShift));
  EXPECT_EQ(TakeMessages(), Messages{});
}

TEST_F(ExportTest, ExistingNameIsReplacedOnlyOnYes) {
  {
    CSpatialRefDB store;
    // Stored with other texts than the exported system, so that a kept row and a replaced one can
    // be told apart.
    ASSERT_TRUE(store.AddSpatialRef(L"工地坐标", kWgs84, kDefaultRefPara));
  }
  QueueMessageBoxAnswer(IDNO);
  Export(QStringLiteral("工地坐标"));
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"该坐标系统已经存在，是否覆盖？");
  // The low four bits of a message box type hold its button set; the mask leaves out the icon and
  // other flags.
  EXPECT_EQ(ShownMessageBoxes()[0].type & 0xF, MB_YESNO);
  EXPECT_EQ(Rows(), Row("工地坐标", kWgs84, kDefaultRefPara));

  // Also drops the box recorded above, so that the count below is that of the second export alone.
  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDYES);
  Export(QStringLiteral("工地坐标"));
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);
  // Exactly one row is expected: the old one is replaced, not joined by a second of the same name.
  EXPECT_EQ(Rows(), Row("工地坐标", kBeijing117, kSevenShift));
}

TEST_F(ExportTest, CancelledInputStoresNothing) {
  Export(QString());
  EXPECT_EQ(Rows(), "");
  EXPECT_EQ(TakeMessages(), Messages{});
}

// The store refuses a name it cannot keep in its code page, and a file that
// is no database; either is told, and nothing is stored.
TEST_F(ExportTest, RefusedExportIsTold) {
  // GBK has no Hangul syllables, so this name cannot be converted.
  Export(QStringLiteral("한국"));
  EXPECT_EQ(TakeMessages(), Messages{L"坐标系统导出失败！"});
  EXPECT_EQ(Rows(), "");

  // The temporary stream closes at the end of the statement, so the 4096 bytes are on disk before
  // the next export opens the file. The dialog of the first export is already gone, and its store
  // with it.
  std::ofstream(Systems(), std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  Export(QStringLiteral("工地坐标"));
  EXPECT_EQ(TakeMessages(), Messages{L"坐标系统导出失败！"});
  // The refused file must stay byte for byte as it was, neither emptied nor replaced by a new
  // database.
  EXPECT_EQ(settings_test::ReadBytes(Systems()), std::string(4096, 'x'));
}

}  // namespace
}  // namespace coords_test

// The tools page: only the export is offered, with its library picture,
// and it runs the export dialog (the real one, registered as the program
// registers it).
#include "launcher/dlg_tools.h"

#include "launcher_fixture.h"
#include "layer_export/dlg_export_data_to_csv.h"
#include "layer_export/layer_export_dialogs.h"
#include "resources/resource_ids.h"
#include "screen_mode.h"
#include "ui/screen_metrics.h"

namespace launcher_test {
namespace {

// PageTest::SetUp runs before the library is copied into the fixture's `folder`, and
// PageTest::TearDown frees the handle, so no test here frees `library`. A failed load is a fatal
// failure during SetUp, and googletest then skips the test body.
class ToolsPageTest : public PageTest {
 public:
  void SetUp() override {
    PageTest::SetUp();
    LoadIconLibrary();
  }
};

constexpr int kToolButtons[] = {CDlgTools::IDC_BUTTON_EXPORT, CDlgTools::IDC_BUTTON_ALTIMETER,
                                CDlgTools::IDC_BUTTON_COMPASS, CDlgTools::IDC_BUTTON_RFID};

TEST_F(ToolsPageTest, OnlyTheExportIsOfferedWithItsPicture) {
  struct Case {
    bool withLibrary, hiRes;
    UINT icon;
    QSize size;
  } cases[] = {
      {true, false, 1023, {72, 97}}, {true, true, 1046, {144, 194}}, {false, false, 0, {72, 97}}};
  for (const Case& c : cases) {
    // Built before the page and destroyed after it, so the mode holds for the page's whole life.
    ScreenMode screen(c.hiRes);
    CDlgTools page(nullptr, c.withLibrary ? library : nullptr);
    page.show();
    for (int id : kToolButtons) {
      const bool offered = id == CDlgTools::IDC_BUTTON_EXPORT;
      EXPECT_EQ(ButtonOf(page, id)->isVisible(), offered) << id;
    }
    EXPECT_FALSE(ButtonOf(page, CDlgTools::IDC_BUTTON_ALTIMETER)->isEnabled());
    EXPECT_FALSE(ButtonOf(page, CDlgTools::IDC_BUTTON_COMPASS)->isEnabled());
    CLauncherButton* exportButton = ButtonOf(page, CDlgTools::IDC_BUTTON_EXPORT);
    EXPECT_TRUE(exportButton->isEnabled());
    // The fixture's own library stays loaded in the third case too, so 0 there means the button
    // matches none of the real pictures, not that there was nothing to compare with.
    EXPECT_EQ(ShownIcon(exportButton, c.size), c.icon) << c.hiRes;
    const QRect content(0, TitleStripHeight(), page.width(), page.height() - TitleStripHeight());
    EXPECT_TRUE(
        content.contains(QRect(exportButton->mapTo(&page, QPoint(0, 0)), exportButton->size())));
    if (c.withLibrary)
      SaveUiPicture(page.grab().toImage(), c.hiRes ? "tools-480x640" : "tools-240x320");
  }
}

TEST_F(ToolsPageTest, ExportRunsItsDialogAndEndsWithZero) {
  // Takes the place of the plain CDialog that PageTest registered for the same id.
  RegisterLayerExportDialog();
  for (HMODULE icons : {library, HMODULE(nullptr)}) {
    ClearDialogScripts();
    ScriptDialog(CDlgTools::IDD, [](CDialog& page) { Press(page, CDlgTools::IDC_BUTTON_EXPORT); });
    // Stays false both when the export dialog never runs and when the plain double runs instead,
    // so one check covers both.
    bool real = false;
    ScriptDialog(IDD_EXPORT_DATA_TO_CSV,
                 [&real](CDialog& dialog) { real = dynamic_cast<CDlgExportDataToCSV*>(&dialog); });
    CDlgTools page(nullptr, icons);
    EXPECT_EQ(page.DoModal(), 0);
    EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{CDlgTools::IDD, IDD_EXPORT_DATA_TO_CSV}));
    EXPECT_TRUE(real);
  }
}

// The hidden buttons' commands still open their dialogs, should a build
// offer them.
TEST_F(ToolsPageTest, HiddenToolsKeepTheirCommands) {
  struct Case {
    int button;
    UINT dialog;
    int result;
  } cases[] = {{CDlgTools::IDC_BUTTON_ALTIMETER, 627, 0},
               {CDlgTools::IDC_BUTTON_COMPASS, IDD_ELEC_COMPASS, 2},
               {CDlgTools::IDC_BUTTON_RFID, IDD_RFID, 3}};
  for (const Case& c : cases) {
    ClearDialogScripts();
    // The command is sent straight to the page because a hidden button cannot be pressed.
    // Capturing `c` by reference is enough, as the script runs inside DoModal in the same pass.
    ScriptDialog(CDlgTools::IDD, [&c](CDialog& page) { page.OnCommand(c.button); });
    CDlgTools page(nullptr, library);
    EXPECT_EQ(page.DoModal(), c.result) << c.button;
    EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{CDlgTools::IDD, c.dialog})) << c.button;
  }
}

}  // namespace
}  // namespace launcher_test

// Modal runs in test mode (drivers, fixed results, the default) and the
// registry of dialogs run by template id.
#include <gtest/gtest.h>

#include <QTest>

#include "ad_screen_dlg.h"
#include "dialog_registry.h"
#include "modal_run.h"

namespace {

constexpr UINT kCompass = 249;
constexpr UINT kTaskChooser = 550;

TEST(ModalRun, TheScriptOfTheTemplateDecidesTheResult) {
  ScriptDialogResult(kCompass, IDOK);
  ScriptDialog(kTaskChooser, [](CDialog& dialog) {
    EXPECT_TRUE(dialog.isVisible());
    dialog.EndDialog(7);
  });
  CAdScreenDlg compass(kCompass, nullptr);
  CAdScreenDlg chooser(kTaskChooser, nullptr);
  CAdScreenDlg unscripted(473, nullptr);
  EXPECT_EQ(compass.DoModal(), IDOK);
  EXPECT_EQ(chooser.DoModal(), 7);
  EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
  EXPECT_EQ(compass.DoModal(), IDOK);  // scripts hold for every run
  EXPECT_FALSE(compass.isVisible());
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{kCompass, kTaskChooser, 473, kCompass}));
}

TEST(ModalRun, ADialogLeftOpenByItsDriverEndsWithCancel) {
  bool driven = false;
  ScriptDialog(kCompass, [&](CDialog&) { driven = true; });
  CAdScreenDlg compass(kCompass, nullptr);
  EXPECT_EQ(compass.DoModal(), IDCANCEL);
  EXPECT_TRUE(driven);
  EXPECT_FALSE(compass.isVisible());
}

TEST(DialogRegistry, RunsTheRegisteredDialogAndAnswersMinusOneForAnUnknownId) {
  int made = 0;
  RegisterDialog(kTaskChooser, [&made](QWidget* parent) {
    ++made;
    return std::make_unique<CAdScreenDlg>(kTaskChooser, parent);
  });
  ScriptDialogResult(kTaskChooser, IDOK);
  QWidget frame;

  EXPECT_EQ(RunDialog(kTaskChooser, &frame), IDOK);
  EXPECT_EQ(RunDialog(kTaskChooser, &frame), IDOK);
  EXPECT_EQ(made, 2);  // a fresh dialog every run
  EXPECT_TRUE(frame.findChildren<CDialog*>().isEmpty());

  EXPECT_EQ(RunDialog(kCompass, &frame), -1);
  RegisterDialog(kCompass, [](QWidget*) { return std::unique_ptr<CDialog>(); });
  EXPECT_EQ(RunDialog(kCompass, &frame), -1);
  RegisterDialog(kTaskChooser, nullptr);
  EXPECT_EQ(RunDialog(kTaskChooser, &frame), -1);
  RegisterDialog(kCompass, nullptr);

  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{kTaskChooser, kTaskChooser}));
  EXPECT_EQ(made, 2);
}

TEST(DialogRegistry, MakesTheRegisteredDialogWithoutRunningIt) {
  QWidget frame;
  EXPECT_EQ(MakeDialog(kCompass, &frame), nullptr);
  RegisterDialog(kCompass,
                 [](QWidget* parent) { return std::make_unique<CAdScreenDlg>(kCompass, parent); });
  const std::unique_ptr<CDialog> compass = MakeDialog(kCompass, &frame);
  RegisterDialog(kCompass, nullptr);
  ASSERT_NE(compass, nullptr);
  EXPECT_EQ(compass->GetTemplateId(), kCompass);
  EXPECT_EQ(compass->parentWidget(), &frame);
  EXPECT_FALSE(compass->isVisible());
  EXPECT_TRUE(RunDialogIds().empty());
}

}  // namespace

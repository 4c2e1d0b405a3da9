// Modal runs in test mode (drivers, fixed results, the default) and the
// registry of dialogs run by template id.
#include <gtest/gtest.h>

#include <QTest>

#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"
#include "ui/dialog_registry.h"
#include "ui/modal_run.h"

namespace {

// Modal runs are driven by scripts kept per template id: a fixed result, or a driver called while
// the dialog is visible. DoModal returns what the script decides, or IDCANCEL without one, and
// each run adds its id to RunDialogIds. The registry maps ids to factories: RunDialog makes a
// dialog, runs it and destroys it, while MakeDialog hands it to the caller.
TEST(ModalRun, TheScriptOfTheTemplateDecidesTheResult) {
  ScriptDialogResult(IDD_COM_PASS, IDOK);
  ScriptDialog(IDD_CHOSE_PROJ, [](CDialog& dialog) {
    EXPECT_TRUE(dialog.isVisible());
    dialog.EndDialog(7);
  });
  CAdScreenDlg compass(IDD_COM_PASS, nullptr);
  CAdScreenDlg chooser(IDD_CHOSE_PROJ, nullptr);
  CAdScreenDlg unscripted(IDD_LOGIN, nullptr);
  EXPECT_EQ(compass.DoModal(), IDOK);
  EXPECT_EQ(chooser.DoModal(), 7);
  EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
  EXPECT_EQ(compass.DoModal(), IDOK);  // scripts hold for every run
  EXPECT_FALSE(compass.isVisible());
  EXPECT_EQ(RunDialogIds(),
            (std::vector<UINT>{IDD_COM_PASS, IDD_CHOSE_PROJ, IDD_LOGIN, IDD_COM_PASS}));
}

TEST(ModalRun, ADialogLeftOpenByItsDriverEndsWithCancel) {
  bool driven = false;
  // The driver returns without calling EndDialog, so the run itself has to close the dialog.
  ScriptDialog(IDD_COM_PASS, [&](CDialog&) { driven = true; });
  CAdScreenDlg compass(IDD_COM_PASS, nullptr);
  EXPECT_EQ(compass.DoModal(), IDCANCEL);
  EXPECT_TRUE(driven);
  EXPECT_FALSE(compass.isVisible());
}

TEST(DialogRegistry, RunsTheRegisteredDialogAndAnswersMinusOneForAnUnknownId) {
  int made = 0;
  RegisterDialog(IDD_CHOSE_PROJ, [&made](QWidget* parent) {
    ++made;
    return std::make_unique<CAdScreenDlg>(IDD_CHOSE_PROJ, parent);
  });
  ScriptDialogResult(IDD_CHOSE_PROJ, IDOK);
  QWidget frame;

  EXPECT_EQ(RunDialog(IDD_CHOSE_PROJ, &frame), IDOK);
  EXPECT_EQ(RunDialog(IDD_CHOSE_PROJ, &frame), IDOK);
  EXPECT_EQ(made, 2);  // a fresh dialog every run
  // The parent must not keep finished dialogs alive.
  EXPECT_TRUE(frame.findChildren<CDialog*>().isEmpty());

  // Three cases answer -1: an id never registered, a factory that returns null, and a registration
  // removed with nullptr. None counts as a run.
  EXPECT_EQ(RunDialog(IDD_COM_PASS, &frame), -1);
  RegisterDialog(IDD_COM_PASS, [](QWidget*) { return std::unique_ptr<CDialog>(); });
  EXPECT_EQ(RunDialog(IDD_COM_PASS, &frame), -1);
  RegisterDialog(IDD_CHOSE_PROJ, nullptr);
  EXPECT_EQ(RunDialog(IDD_CHOSE_PROJ, &frame), -1);
  // Registrations outlast a test, and the next one expects this id to be unknown.
  RegisterDialog(IDD_COM_PASS, nullptr);

  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{IDD_CHOSE_PROJ, IDD_CHOSE_PROJ}));
  EXPECT_EQ(made, 2);
}

TEST(DialogRegistry, MakesTheRegisteredDialogWithoutRunningIt) {
  QWidget frame;
  EXPECT_EQ(MakeDialog(IDD_COM_PASS, &frame), nullptr);
  RegisterDialog(IDD_COM_PASS, [](QWidget* parent) {
    return std::make_unique<CAdScreenDlg>(IDD_COM_PASS, parent);
  });
  // Declared after frame, so it is destroyed first and the parent never deletes it a second time.
  const std::unique_ptr<CDialog> compass = MakeDialog(IDD_COM_PASS, &frame);
  RegisterDialog(IDD_COM_PASS, nullptr);
  ASSERT_NE(compass, nullptr);
  EXPECT_EQ(compass->GetTemplateId(), IDD_COM_PASS);
  EXPECT_EQ(compass->parentWidget(), &frame);
  EXPECT_FALSE(compass->isVisible());
  EXPECT_TRUE(RunDialogIds().empty());
}

}  // namespace

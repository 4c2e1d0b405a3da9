/*
 * Holds the UI mode as one process-wide flag and passes message boxes from the hook to the kit's
 * own. The flag is set before the hook, so a box raised through it finds the mode chosen.
 */
#include "ui/ui_services.h"

#include <atomic>

#include "geo_message_box.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui/popup_menu.h"
#include "ui/screen_style.h"

namespace {

std::atomic<bool> g_testMode{false};

// The hook's signature carries no window, so the box gets no owner.
int HookedMessageBox(const wchar_t* text, const wchar_t* caption, unsigned int type) {
  return MessageBox(nullptr, text, caption, type);
}

}  // namespace

void InstallUiServices(UiMode mode) {
  g_testMode = mode == UiMode::Test;
  InstallScreenStyle();
  Geo_SetMessageBoxHook(HookedMessageBox);
}

bool IsUiTestMode() { return g_testMode; }

void ResetUiTestScripts() {
  ClearMessageBoxScript();
  ClearDialogScripts();
  ClearFileDialogScript();
  ClearPopupScript();
}

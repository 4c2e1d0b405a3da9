#pragma once
// The UI kit's services (message boxes, modal dialog runs, file dialogs,
// popup menus) show real windows, or in test mode answer from the scripts
// that tests set and record what they were asked to show. Tests reach
// their scripts through each service's header.

enum class UiMode { Real, Test };

// At start-up, once the QApplication exists: chooses the mode, installs
// the message-box service into the hook of the libraries without Qt and
// the widget style of the handheld's screen.
void InstallUiServices(UiMode mode);
bool IsUiTestMode();

// Drops the scripts and records of every service.
void ResetUiTestScripts();

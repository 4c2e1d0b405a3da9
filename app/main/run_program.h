#pragma once
// The program's life from its command line to its end: the QApplication,
// the handheld screen chosen on the command line, by the setting or by the
// display's size (screen_choice.h), the UI services, the application
// object's start, the event loop and the object's end.

#include <functional>

class CKel_MapperApp;

// The exit status of the program: 2 for a screen the command line or the
// setting names wrongly, 0 when `app` does not start, else the event
// loop's. `beforeFirstScreen` runs once the application and its UI services
// exist, before `app` shows its first screen.
int RunProgram(CKel_MapperApp& app, int argc, char** argv,
               const std::function<void()>& beforeFirstScreen = {});

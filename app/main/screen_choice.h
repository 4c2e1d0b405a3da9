#pragma once
// The handheld screen the main window stands for: 240 x 320 or 480 x 640.
// The command line's "--screen 240x320" (or "--screen=480x640") decides,
// else the setting OMBRIX_SCREEN in the same form, else 480 x 640 unless
// the display is smaller, which gets 240 x 320.

#include <QSize>
#include <QStringList>
#include <optional>
#include <string>

// One of the two sizes written "<width>x<height>"; none for anything else.
std::optional<QSize> ParseScreenSize(const QString& text);

struct ScreenChoice {
  QSize size;         // valid when error is empty
  std::string error;  // what was wrong with the command line or the setting
};

// `arguments` as QCoreApplication::arguments() gives them (the program
// first); `display` is the size of the display the window shows on.
ScreenChoice ChooseScreen(const QStringList& arguments, QSize display);

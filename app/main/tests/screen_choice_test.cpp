// The handheld screen the program stands for: the command line first, the
// setting next, else the display's size decides.
#include <gtest/gtest.h>

#include <cstdlib>

#include "main/screen_choice.h"

namespace {

// Runs ChooseScreen over a table of argument lists, OMBRIX_SCREEN values and display sizes, and
// checks the size or the error it returns. The setting travels through the process environment, so
// each row sets or clears it before the call.
TEST(ScreenChoice, CommandLineSettingThenDisplay) {
  const QSize small(240, 320), large(480, 640);
  const struct {
    QStringList arguments;
    const char* setting;  // null: unset
    // Large needs both sides to reach 480x640: 479x1000 falls short in width and 800x600 in
    // height, so both expect small, as does an invalid QSize().
    QSize display;
    QSize expected;  // invalid: refused
  } cases[] = {
      {{"Ombrix"}, nullptr, QSize(1920, 1080), large},
      {{"Ombrix"}, nullptr, QSize(480, 640), large},
      {{"Ombrix"}, nullptr, QSize(479, 1000), small},
      {{"Ombrix"}, nullptr, QSize(800, 600), small},
      {{"Ombrix"}, nullptr, QSize(240, 320), small},
      {{"Ombrix"}, nullptr, QSize(), small},
      {{"Ombrix", "--screen", "240x320"}, nullptr, QSize(1920, 1080), small},
      {{"Ombrix", "--screen=480x640"}, nullptr, QSize(240, 320), large},
      {{"Ombrix", "--screen", "480x640"}, "240x320", QSize(1920, 1080), large},
      {{"Ombrix"}, "240x320", QSize(1920, 1080), small},
      {{"Ombrix"}, "480x640", QSize(240, 320), large},
      {{"Ombrix"}, "", QSize(240, 320), small},
      {{"Ombrix"}, "320x240", QSize(1920, 1080), QSize()},
      {{"Ombrix", "--screen", "640x480"}, nullptr, QSize(1920, 1080), QSize()},
      {{"Ombrix", "--screen"}, nullptr, QSize(1920, 1080), QSize()},
      {{"Ombrix", "--screen", " 240x320"}, nullptr, QSize(1920, 1080), QSize()},
      {{"Ombrix", "extra"}, nullptr, QSize(1920, 1080), QSize()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString() + " / " + (c.setting ? c.setting : "unset"));
    if (c.setting) {
      setenv("OMBRIX_SCREEN", c.setting, 1);
    } else {
      // Without this, a row with a null setting would inherit the value an earlier row left
      // behind.
      unsetenv("OMBRIX_SCREEN");
    }
    const ScreenChoice choice = ChooseScreen(c.arguments, c.display);
    if (c.expected.isValid()) {
      EXPECT_EQ(choice.error, "");
      EXPECT_EQ(choice.size, c.expected);
    } else {
      // A refused row must give some error; its wording and the returned size are not checked.
      EXPECT_NE(choice.error, "");
    }
  }
  // Keeps the setting from reaching later tests in this process, whichever row comes last.
  unsetenv("OMBRIX_SCREEN");
}

}  // namespace

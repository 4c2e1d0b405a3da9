// The program's application object under a German locale: making the
// QApplication takes the locale from the environment, after which numbers
// are printed with "." again. The locale is compiled into a temporary
// LOCPATH with localedef, so the machine needs no German locale installed.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "geo_string.h"
#include "main/program_application.h"
#include "peer_program.h"
#include "temp_folder.h"

namespace {

std::string Printed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

TEST(ProgramLocale, NumbersKeepTheirPointUnderAGermanLocale) {
  const ombrix_test::TempFolder locales;
  const std::string german = locales.join("de_DE.UTF-8");
  const ombrix_test::ProgramRun made =
      ombrix_test::RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", german});
  ASSERT_EQ(made.status, 0) << made.errors;
  setenv("LOCPATH", locales.path().c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  // What the environment gives the C library: a decimal comma.
  ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
  EXPECT_EQ(Printed(0.5), "0,5");
  std::setlocale(LC_ALL, "C");

  int argc = 1;
  char name[] = "Ombrix";
  char* argv[] = {name, nullptr};
  const std::unique_ptr<QApplication> application = MakeProgramApplication(argc, argv);
  EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), "de_DE.UTF-8");
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C");
  EXPECT_EQ(Printed(0.5), "0.5");
  EXPECT_EQ(Geo_string(0.5, 1), L"0.5");
}

}  // namespace

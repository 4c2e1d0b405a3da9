// Ombrix: the field program. One application object, one main window of
// the handheld screen chosen on the command line, by the setting or by the
// display's size (screen_choice.h), the event loop.
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cstdio>

#include "main/command_tour.h"
#include "main/kel_mapper_app.h"
#include "main/program_application.h"
#include "main/screen_choice.h"
#include "ui/ui_services.h"

namespace {

CKel_MapperApp theApp;

}  // namespace

int main(int argc, char** argv) {
  const std::unique_ptr<QApplication> application = MakeProgramApplication(argc, argv);
  // What Qt leaves of the command line once it took its own options.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const QScreen* display = QGuiApplication::primaryScreen();
  const ScreenChoice screen = ChooseScreen(arguments, display ? display->size() : QSize());
  if (!screen.error.empty()) {
    std::fprintf(stderr, "Ombrix: %s\n", screen.error.c_str());
    return 2;
  }
  InstallUiServices(UiMode::Real);
  StartCommandTourFromSetting(theApp);
  if (!theApp.InitInstance(screen.size)) return 0;
  const int result = application->exec();
  theApp.ExitInstance();
  return result;
}

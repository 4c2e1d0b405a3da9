/*
 * Runs the program from command line to exit code: Qt first, then the screen choice, the UI
 * services, the app's start and the event loop. A screen error returns 2; a failed InitInstance
 * returns 0 and skips ExitInstance.
 */
#include "main/run_program.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cstdio>

#include "main/kel_mapper_app.h"
#include "main/program_application.h"
#include "main/screen_choice.h"
#include "ui/ui_services.h"

int RunProgram(CKel_MapperApp& app, int argc, char** argv,
               const std::function<void()>& beforeFirstScreen) {
  // Qt lowers this function's own argc through the reference, which shortens the loop below.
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
  if (beforeFirstScreen) beforeFirstScreen();
  if (!app.InitInstance(screen.size)) return 0;
  const int result = application->exec();
  app.ExitInstance();
  return result;
}

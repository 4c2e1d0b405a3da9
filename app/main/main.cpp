// Ombrix: the field program. One application object, one main window of
// the handheld's high-resolution screen, the event loop.
#include <QSize>

#include "kel_mapper_app.h"
#include "program_application.h"
#include "ui_services.h"

namespace {

CKel_MapperApp theApp;

}  // namespace

int main(int argc, char** argv) {
  const std::unique_ptr<QApplication> application = MakeProgramApplication(argc, argv);
  InstallUiServices(UiMode::Real);
  if (!theApp.InitInstance(QSize(480, 640))) return 0;
  const int result = application->exec();
  theApp.ExitInstance();
  return result;
}

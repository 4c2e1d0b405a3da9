/*
 * Builds the Qt application before setting LC_NUMERIC, because its constructor would overwrite the
 * setting.
 */
#include "main/program_application.h"

#include <clocale>

std::unique_ptr<QApplication> MakeProgramApplication(int& argc, char** argv) {
  auto application = std::make_unique<QApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return application;
}

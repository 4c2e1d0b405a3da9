#pragma once
// The program's QApplication. Making it sets the process locale from the
// environment; numbers are printed and read with "." whatever the user's
// language (config.xml, the status texts), so LC_NUMERIC goes back to "C"
// right after.

#include <QApplication>
#include <memory>

std::unique_ptr<QApplication> MakeProgramApplication(int& argc, char** argv);

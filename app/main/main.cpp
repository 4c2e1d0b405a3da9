// Ombrix: the field program. One application object, one main window of
// the handheld screen the program is started for, the event loop
// (run_program.h).
#include "main/kel_mapper_app.h"
#include "main/run_program.h"

namespace {

CKel_MapperApp theApp;

}  // namespace

int main(int argc, char** argv) { return RunProgram(theApp, argc, argv); }

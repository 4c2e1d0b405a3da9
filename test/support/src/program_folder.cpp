/*
 * Points OMBRIX_PROGRAM_DIR at this object's folder while the object lives.
 */
#include "program_folder.h"

#include <stdlib.h>

namespace ombrix_test {

ProgramFolder::ProgramFolder() { setenv("OMBRIX_PROGRAM_DIR", path().c_str(), 1); }

ProgramFolder::~ProgramFolder() { unsetenv("OMBRIX_PROGRAM_DIR"); }

}  // namespace ombrix_test

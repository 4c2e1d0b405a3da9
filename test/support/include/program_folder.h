#pragma once
// A temporary folder that the code under test takes as its program folder
// (OMBRIX_PROGRAM_DIR) while the object lives.

#include "temp_folder.h"

namespace ombrix_test {

class ProgramFolder : public TempFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
};

}  // namespace ombrix_test

// The real engine library, copied into a program folder of the test
// program's own and loaded from there once, before the first test: the
// engine keeps thread-local data that a library freed and loaded again for
// every test would strand.

#include <stdlib.h>

#include <filesystem>

#include "engine_binding/engine_binding.h"
#include "gtest/gtest.h"
#include "temp_folder.h"

namespace {

class EngineFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(OMBRIX_BIN_DIR) / "libcarto_ce.so",
                               m_folder.join("libcarto_ce.so"));
    setenv("OMBRIX_PROGRAM_DIR", m_folder.path().c_str(), 1);
    EngineBinding::Load();
    unsetenv("OMBRIX_PROGRAM_DIR");
  }

 private:
  ombrix_test::TempFolder m_folder;
};

::testing::Environment* const kEngineFolder = ::testing::AddGlobalTestEnvironment(new EngineFolder);

}  // namespace

#pragma once
// A program folder of the benchmark run's own, with a link to the engine
// library built beside the benchmark: the program's settings, data root and
// temporary files stay out of the build, and the engine loads from there.

#include <cstdlib>
#include <filesystem>

#include "engine_binding/engine_binding.h"
#include "temp_folder.h"

namespace ombrix_bench {

class EngineProgramFolder {
 public:
  EngineProgramFolder() {
    const std::filesystem::path engine =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libcarto_ce.so";
    std::filesystem::create_symlink(engine, m_folder.join("libcarto_ce.so"));
    setenv("OMBRIX_PROGRAM_DIR", m_folder.path().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EngineBinding::Load();
  }

 private:
  ombrix_test::TempFolder m_folder;
};

}  // namespace ombrix_bench

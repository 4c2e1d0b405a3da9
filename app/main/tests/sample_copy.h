#pragma once
// The build's sample program folder copied for a test (cp -a), made the
// program's folder, and the checksums of every file of a folder, to show
// what a program run changed in it.

#include <QCryptographicHash>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "geo_path.h"
#include "peer_program.h"
#include "settings/global_data.h"
#include "temp_folder.h"

namespace program_test {

// The program's start-up and the rest of the test in `folder`.
inline void UseProgramFolder(const std::filesystem::path& folder) {
  setenv("OMBRIX_PROGRAM_DIR", folder.c_str(), 1);
  CGlobalData::DestroyInstance();
}

// The build's sample folder copied to `folder`, its data root written
// there as the sample's maker writes it: the sample as if made there.
inline void MakeSample(const std::filesystem::path& folder) {
  const std::filesystem::path sample = std::filesystem::path(OMBRIX_BIN_DIR).parent_path() / "demo";
  ASSERT_EQ(ombrix_test::RunProgram({"cp", "-a", sample.string(), folder.string()}).status, 0);
  UseProgramFolder(folder);
  ASSERT_TRUE(CGlobalData::GetInstance()->ChangeDataRoot(
      Geo_PathFromNative((folder / "VMapData").string()), CGlobalData::kDirInProgramFolder));
  CGlobalData::DestroyInstance();
}

using Checksums = std::map<std::filesystem::path, std::string>;
// The files whose checksums differ, or that came or went.
inline std::vector<std::string> Changed(const Checksums& before, const Checksums& after) {
  std::vector<std::string> changed;
  for (const auto& [file, sum] : before)
    if (!after.count(file) || after.at(file) != sum) changed.push_back(file.string());
  for (const auto& [file, sum] : after)
    if (!before.count(file)) changed.push_back(file.string());
  return changed;
}

// The SHA-256 of every file below the folder, by its path in the folder;
// links (the program's files) are not followed.
inline Checksums ChecksumsOf(const std::filesystem::path& folder) {
  Checksums sums;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    QFile file(QString::fromStdString(entry.path().string()));
    if (!file.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << entry.path();
      continue;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    sums[std::filesystem::relative(entry.path(), folder)] = hash.result().toHex().toStdString();
  }
  return sums;
}

// A program folder copied as a crew copies one: the build's sample made
// in a fresh folder as `original`, copied beside it with cp -a as `copy`;
// `before` the checksums of the original's files.
struct CopiedSample {
  ombrix_test::TempFolder run;
  std::filesystem::path original = std::filesystem::path(run.path()) / "demo";
  std::filesystem::path copy = std::filesystem::path(run.path()) / "copy";
  Checksums before;
};

inline void MakeCopiedSample(CopiedSample& sample) {
  ASSERT_NO_FATAL_FAILURE(MakeSample(sample.original));
  ASSERT_EQ(
      ombrix_test::RunProgram({"cp", "-a", sample.original.string(), sample.copy.string()}).status,
      0);
  sample.before = ChecksumsOf(sample.original);
  ASSERT_FALSE(sample.before.empty());
}

}  // namespace program_test

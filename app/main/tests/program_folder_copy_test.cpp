// A sample program folder, as the build makes it, copied with cp -a:
// the program started in the copy collects a pole there, and every file of
// the original keeps its checksum. The copy's configuration names the
// original's data root, as every configuration file names its root.

#include <QCryptographicHash>
#include <QFile>
#include <map>
#include <string>
#include <vector>

#include "geo_path.h"
#include "peer_program.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "ui/modal_run.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

namespace program_test {
namespace {

using Checksums = std::map<fs::path, std::string>;

// The files whose checksums differ, or that came or went.
std::vector<std::string> Changed(const Checksums& before, const Checksums& after) {
  std::vector<std::string> changed;
  for (const auto& [file, sum] : before)
    if (!after.count(file) || after.at(file) != sum) changed.push_back(file.string());
  for (const auto& [file, sum] : after)
    if (!before.count(file)) changed.push_back(file.string());
  return changed;
}

// The SHA-256 of every file below the folder, by its path in the folder;
// links (the program's files) are not followed.
Checksums ChecksumsOf(const fs::path& folder) {
  Checksums sums;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    QFile file(QString::fromStdString(entry.path().string()));
    if (!file.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << entry.path();
      continue;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    sums[fs::relative(entry.path(), folder)] = hash.result().toHex().toStdString();
  }
  return sums;
}

class ProgramFolderCopy : public ProgramTest {
 protected:
  // The program's start-up and the rest of the test in `folder`.
  void UseProgramFolder(const fs::path& folder) {
    setenv("OMBRIX_PROGRAM_DIR", folder.c_str(), 1);
    CGlobalData::DestroyInstance();
  }
  // The build's sample folder copied to `folder`, its data root written
  // there as the sample's maker writes it: the sample as if made there.
  void MakeSample(const fs::path& folder) {
    const fs::path sample = fs::path(OMBRIX_BIN_DIR).parent_path() / "demo";
    ASSERT_EQ(ombrix_test::RunProgram({"cp", "-a", sample.string(), folder.string()}).status, 0);
    UseProgramFolder(folder);
    ASSERT_TRUE(CGlobalData::GetInstance()->ChangeDataRoot(
        Geo_PathFromNative((folder / "VMapData").string()), CGlobalData::kDirInProgramFolder));
    CGlobalData::DestroyInstance();
  }
};

TEST_F(ProgramFolderCopy, CollectingInACopyLeavesEveryFileOfTheOriginalUnchanged) {
  const ombrix_test::TempFolder run;
  const fs::path original = fs::path(run.path()) / "demo";
  const fs::path copy = fs::path(run.path()) / "copy";
  MakeSample(original);
  ASSERT_EQ(ombrix_test::RunProgram({"cp", "-a", original.string(), copy.string()}).status, 0);
  const Checksums before = ChecksumsOf(original);
  ASSERT_FALSE(before.empty());

  UseProgramFolder(copy);
  ScriptDialog(IDD_WORK_INIT, [](CDialog& dialog) { dialog.EndDialog(IDOK); });
  CKel_MapperView* view = Start(QSize(480, 640)).GetView();
  ASSERT_NE(view, nullptr);
  std::vector<Geo_string> errors;
  ASSERT_TRUE(view->OpenProject(L"示例工程", errors));
  CWorkspaceMgr& workspace = *view->GetWorkspaceMgr();
  ASSERT_TRUE(workspace.SetEditLayerByName(L"电杆"));
  double centre[2] = {0, 0};
  workspace.GetDisplayTrans()->GetCenter(centre);
  ScriptDialog(IDD_TAB_ATTRITUTE, [](CDialog& dialog) { dialog.OnOK(); });
  ASSERT_TRUE(view->AddFeature({{centre[0], centre[1], 0}}));
  app.reset();
  CGlobalData::DestroyInstance();

  EXPECT_EQ(Changed(before, ChecksumsOf(original)), std::vector<std::string>());
  // The pole went into the copy's own layer.
  const fs::path poles = fs::path("VMapData") / "Project" / "示例工程" / "电杆.db";
  ASSERT_EQ(before.count(poles), 1u);
  EXPECT_NE(ChecksumsOf(copy).at(poles), before.at(poles));
}

}  // namespace
}  // namespace program_test

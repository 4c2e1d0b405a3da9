#pragma once
// The frame's upload queue on a project of the frame's view, and the
// sqlite3 tool on the project's backup database.

#include <filesystem>
#include <string>

#include "main/main_frame.h"
#include "peer_program.h"
#include "server_fixture.h"

namespace program_test {

// Creates project `name` of that task type, opens it in the view's
// workspace and in the frame's upload queue; the backup database's path,
// empty when something failed.
inline std::filesystem::path OpenBackupProject(CMainFrame& frame, const wchar_t* name,
                                               int taskType) {
  if (!CreateProject(frame, name)) return {};
  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspaceMgr();
  Geo_string projects;
  workspace->GetProjectsFolder(projects);
  const std::filesystem::path folder = std::filesystem::path(projects.toWString()) / name;
  const std::string file = (folder / (std::wstring(name) + L".xml")).string();
  const ombrix_test::ProgramRun edit = ombrix_test::RunProgram(
      {"/usr/bin/python3",
       std::string(OMBRIX_SOURCE_DIR) + "/test/support/project_xml/project_xml_edit.py", file,
       "task_type", std::to_string(taskType)});
  std::vector<Geo_string> errors;
  if (edit.status != 0 || !workspace->OpenProject(name, errors)) return {};
  frame.GetUploadQueue().Open(workspace);
  return folder / (std::wstring(name) + L".bak");
}

// What the sqlite3 tool prints for `sql`, its last line break taken off.
inline std::string BackupSql(const std::filesystem::path& file, const std::string& sql) {
  std::string out = ombrix_test::RunProgram({"sqlite3", file.string(), sql}).output;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace program_test

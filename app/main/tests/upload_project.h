#pragma once
// A collection project for the frame's upload queue: P1 with the line layer
// 线路 (a remark and a photo field), its features each with a photo of its
// own in the project folder, queued for upload.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine_binding/engine_out.h"
#include "features/dlg_tab_attritute.h"
#include "frame_backup.h"
#include "itf_arrays.h"
#include "itf_paths.h"
#include "itf_polys.h"
#include "main/kel_mapper_app.h"
#include "upload/server_requests.h"
#include "upload/upload_operation.h"
#include "view/kel_mapper_view.h"
#include "workspace_fixture.h"

namespace program_test {

inline const wchar_t* const kUploadLayer = L"线路";

// Creates and opens the project `name` of 线路 in the frame's workspace
// and upload queue; its backup database's path, empty when something
// failed.
inline std::filesystem::path OpenLineProject(CMainFrame& frame, const wchar_t* name) {
  using namespace workspace_test;
  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  if (!workspace->CreateProject(
          name, Gauss117(),
          {Item(kUploadLayer, 3, {Field(L"备注", L"字符型"), Field(L"照片", L"字符型")})}, {},
          errors) ||
      !workspace->OpenProject(name, errors))
    return {};
  frame.GetUploadQueue().Open(workspace);
  Geo_string projects;
  workspace->GetProjectsFolder(projects);
  return std::filesystem::path(projects.toWString()) / name / (std::wstring(name) + L".bak");
}

// OpenLineProject of P1.
inline std::filesystem::path OpenUploadProject(CMainFrame& frame) {
  return OpenLineProject(frame, L"P1");
}

// Whether every collected feature queued in the frame's upload queue was
// confirmed: none left in the backup database `backup`, none pending.
inline bool AllGatherRecordsConfirmed(CMainFrame& frame, const std::filesystem::path& backup) {
  return BackupSql(backup, "select count(*) from BACKUP_GATHER") == "0" &&
         frame.GetUploadQueue().Pending().empty();
}

// A photo named `name` of `bytes` bytes beside the backup database.
inline std::filesystem::path WriteUploadPhoto(const std::filesystem::path& backup,
                                              const std::string& name, std::size_t bytes) {
  const std::filesystem::path path = backup.parent_path() / name;
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < bytes; ++i) out.put(static_cast<char>((i * 7 + name[1]) ^ (i >> 9)));
  return path;
}

// The line from (offset, 0) to (offset, 10).
inline korvath_map::Gis_ObjPtr<korvath_map::ITF_Polyline> UploadLine(double offset) {
  using namespace workspace_test;
  auto path = NewObject<ITF_Path>(L"Gis_Path", L"ITF_Path");
  for (const Gis_PointXYZ& point : {Gis_PointXYZ{offset, 0, 0}, Gis_PointXYZ{offset, 10, 0}})
    path->AddPoint(&point, 0);
  auto line = NewObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
  line->AddPart(path.get());
  return line;
}

// A new feature of 线路 holding UploadLine(offset), not stored; null when
// the layer makes none.
inline korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> NewUploadLine(
    CWorkspaceMgr& workspace, double offset) {
  using namespace korvath_map;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  ITF_VectorFeature* raw = nullptr;
  if (!workspace.AttachLayerByName(kUploadLayer, agent) || agent->CreateFeature(&raw) != 1)
    return {};
  Gis_ObjPtr<ITF_VectorFeature> feature;
  feature.Adopt(raw);
  feature->SetGeometry(UploadLine(offset).get());
  return feature;
}

// A new line of 线路 with remark `remark`, saved through the attribute
// dialog's OK as the collection saves it; its id, 0 while it has none.
inline std::uint32_t SaveUploadLine(CMainFrame& frame, const std::string& remark, double offset) {
  CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
  const korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> feature =
      NewUploadLine(workspace, offset);
  if (!feature) return 0;
  feature->SetValueText(0, remark.c_str());
  CDlgTabAttritute dialog(nullptr, &workspace, &frame.GetUploadQueue());
  dialog.SetLayerName(kUploadLayer);
  dialog.SetFeature(feature);
  dialog.OnInitDialog();
  dialog.OnOK();
  return feature->GetId();
}

// The remark and line of feature `id` of 线路 changed in the order the
// attribute dialog and the vertex edit follow: the edit noted, the layer
// written, the record queued; false when a step refused.
inline bool ModifyUploadLine(CMainFrame& frame, std::uint32_t id, const std::string& remark,
                             double offset) {
  using namespace korvath_map;
  CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace.AttachLayerByName(kUploadLayer, agent)) return false;
  const auto feature = TakeOut<ITF_VectorFeature>(
      [&](ITF_VectorFeature** out) { agent->GetFeature(static_cast<int>(id), out); });
  if (!feature) return false;
  CDataBackupSender& queue = frame.GetUploadQueue();
  const std::uint32_t fixTime = CGlobalData::GetInstance()->GetGnssSeconds();
  if (!queue.NoteGatherEdit(kUploadLayer, feature, kOperationModify, fixTime)) return false;
  feature->SetGeometry(UploadLine(offset).get());
  feature->SetValueText(0, remark.c_str());
  if (feature->Store() != 1) {
    queue.DropEditNote(kUploadLayer);
    return false;
  }
  return queue.QueueGatherFeature(feature, kOperationModify, 0, fixTime);
}

// Feature `id` of 线路 deleted as the view deletes its selection.
inline bool DeleteUploadLine(CMainFrame& frame, std::uint32_t id) {
  using namespace korvath_map;
  CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
  CWorkspaceMgr::Layer layer;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace.FindLayer(kUploadLayer, layer) ||
      !workspace.AttachLayerByName(kUploadLayer, agent))
    return false;
  auto ids = workspace_test::NewObject<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
  ids->Add(static_cast<int>(id));
  agent->SelectByIds(ids.get(), 0);
  return frame.GetView()->DeleteSelectedFeatures(layer) == 1;
}

// A feature of 线路 as the layer gives it back.
struct HeldUploadLine {
  int id = 0;
  std::string remark;
  bool whole = false;  // its geometry and its remark read back
};
struct HeldUploadLines {
  std::vector<HeldUploadLine> lines;  // in the layer's order of ids
  int featureCount = 0;               // as the layer counts them
};
// Every feature of 线路; none when the layer or its ids cannot be read.
inline std::optional<HeldUploadLines> ReadUploadLines(CWorkspaceMgr& workspace) {
  using namespace korvath_map;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace.AttachLayerByName(kUploadLayer, agent)) return std::nullopt;
  const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
  if (!ids) return std::nullopt;
  HeldUploadLines held{{}, agent->GetFeatureCount()};
  for (std::uint32_t i = 0; i < ids->GetCount(); ++i) {
    HeldUploadLine line;
    if (!ids->GetAt(i, &line.id)) return std::nullopt;
    const auto feature = TakeOut<ITF_VectorFeature>(
        [&](ITF_VectorFeature** out) { agent->GetFeature(line.id, out); });
    const auto geometry =
        feature ? TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); })
                : Gis_ObjPtr<ITF_Geometry>();
    const auto value =
        feature ? TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(0, out); })
                : Gis_ObjPtr<ITF_FieldValue>();
    line.whole = geometry && value;
    line.remark = value && value->GetString() ? value->GetString() : "";
    held.lines.push_back(std::move(line));
  }
  return held;
}

// A line feature of 线路 carrying the photo `photoName`, stored and queued
// for upload as a new feature; its id, 0 when that failed.
inline std::uint32_t QueueUploadFeature(CMainFrame& frame, const std::string& photoName,
                                        double offset) {
  const korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> feature =
      NewUploadLine(*frame.GetView()->GetWorkspaceMgr(), offset);
  if (!feature) return 0;
  feature->SetValueText(1, photoName.c_str());
  if (feature->Store() != 1) return 0;
  const std::uint32_t id = feature->GetId();
  return frame.GetUploadQueue().QueueGatherFeature(feature, 0, 0, 1700000000) ? id : 0;
}

// In a child process: the program started on the program folder `folder`;
// null when it did not start.
inline CMainFrame* StartChildProgram(CKel_MapperApp& app, const char* folder) {
  setenv("OMBRIX_PROGRAM_DIR", folder, 1);
  CGlobalData::DestroyInstance();
  if (!app.InitInstance(QSize(240, 320))) return nullptr;
  return app.GetMainWnd();
}

// The frame connected to the server at `port` and logging in; false when
// the connection failed.
inline bool LogInToServer(CMainFrame& frame, int port) {
  frame.SetServerAddress(L"127.0.0.1", port);
  if (!frame.GetServerLink().connSvr(L"127.0.0.1", std::uint16_t(port), false)) return false;
  constexpr std::uint16_t kLoginType = 1;
  SendLoginData(&frame.GetServerLink(), kCommServerId, kLoginType,
                LoginRecord(L"survey01", L"field-pass"));
  return true;
}

// In a child process that a test kills: the program started on the
// program folder `folder`, where `project` is, with it open in its
// workspace and upload queue, connected to the server at `port` and
// logging in; null when a step failed.
inline CMainFrame* StartUploadingChild(CKel_MapperApp& app, const char* folder, int port,
                                       const wchar_t* project = L"P1") {
  CMainFrame* frame = StartChildProgram(app, folder);
  if (!frame) return nullptr;
  CWorkspaceMgr* workspace = frame->GetView()->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  if (!workspace->OpenProject(project, errors)) return nullptr;
  frame->GetUploadQueue().Open(workspace);
  return LogInToServer(*frame, port) ? frame : nullptr;
}

}  // namespace program_test

#pragma once
// What the map view's tests share: the program started off screen at
// 480 x 640 in a temporary program folder, its view with a real project of
// vector layers, the live GNSS records set through CGlobalData, the view's
// timers fired by id and its picture read at the device points the display
// transformation gives.

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_binding/engine_out.h"
#include "itf_points.h"
#include "main/main_frame.h"
#include "main/pane_status_bar.h"
#include "peer_program.h"
#include "program_fixture.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "view/kel_mapper_view.h"
#include "win/testing/fire_timer.h"
#include "workspace/workspace_mgr.h"
#include "workspace_fixture.h"

namespace view_test {

using namespace korvath_map;
using program_test::ProgramTest;
namespace fs = std::filesystem;

inline constexpr const wchar_t* kPoleLayer = L"杆塔";
inline constexpr double kLongitude = 117.25;
inline constexpr double kLatitude = 31.5;
// WGS 84 longitude and latitude, without projection.
inline constexpr const wchar_t* kGeographic =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,";

inline QRgb Rgb(COLORREF colour) {
  return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

class ViewTest : public ProgramTest {
 protected:
  // The program on a screen of `screen`, its start-up dialogs forgotten.
  void StartView(QSize screen = QSize(480, 640)) {
    frame = &Start(screen);
    // The pictures and taps of these tests were measured on the view's
    // size without the frame's menu bar: at some sizes the transformation's
    // truncation brings a pixel back as its neighbour.
    frame->GetMenuBar()->hide();
    QCoreApplication::processEvents();
    view = frame->GetView();
    ASSERT_TRUE(view->IsReady());
    ClearMessageBoxScript();
    ClearDialogScripts();
  }
  // A collection project on the Gauss-Krüger plane, shown 240 map units
  // across round the fix.
  void StartInProject(QSize screen = QSize(480, 640)) {
    StartView(screen);
    OpenProject();
    SetFix(1);
    ShowAround(FixPosition(), 240);
  }
  CGlobalData& Global() { return *CGlobalData::GetInstance(); }
  CWorkspaceMgr& Workspace() { return *view->GetWorkspaceMgr(); }
  CCollectStatus& Collect() { return Workspace().GetCollectStatus(); }

  // The receiver's position at the test's place (quality 0: no fix) and
  // its course over ground.
  void SetFix(int quality, double course = 0) {
    CDataGPGGA gga;
    gga.quality = quality;
    gga.longitude = quality ? kLongitude : 0.0;
    gga.latitude = quality ? kLatitude : 0.0;
    gga.altitude = 12.5;
    gga.satellites = 7;
    Global().SetGga(gga);
    CDataGPRMC rmc;
    rmc.course = course;
    Global().SetRmc(rmc);
  }
  // What the GNSS reader does after every GGA sentence.
  void SignalGga() { Global().GetGgaEvent().set(); }
  void FireTimer(UINT_PTR id) { ASSERT_TRUE(FireTimerForTest(view->GetSafeHwnd(), id)); }

  // Creates P1 with the given further layers of geometry kind `otherKind`
  // (1 point, 3 line) and the point layer 杆塔 (five text fields), sets its
  // task type and opens it in the view.
  void OpenProject(int taskType = 1, const std::vector<const wchar_t*>& others = {},
                   int otherKind = 1) {
    using workspace_test::Item;
    std::vector<LayerItem> layers;
    for (const wchar_t* name : others) layers.push_back(Item(name, otherKind));
    OpenProjectWith(taskType, std::move(layers));
  }
  // OpenProject with the work layers `layers` before 杆塔 in the map, 杆塔
  // the edit layer, and the base-map layers `baseLayers` of files in the
  // base-map folder.
  void OpenProjectWith(int taskType, std::vector<LayerItem> layers,
                       const std::vector<LayerItem>& baseLayers = {}) {
    using workspace_test::Field;
    using workspace_test::Item;
    layers.push_back(
        Item(kPoleLayer, 1,
             {Field(L"线路", L"字符型"), Field(L"备注", L"字符型"), Field(L"类型", L"字符型"),
              Field(L"材质", L"字符型"), Field(L"杆号", L"字符型")}));
    // Each layer made goes on top and becomes the edit layer.
    std::reverse(layers.begin(), layers.end());
    std::vector<Geo_string> errors;
    ASSERT_TRUE(
        Workspace().CreateProject(L"P1", workspace_test::Gauss117(), layers, baseLayers, errors));
    ASSERT_TRUE(Workspace().SetEditLayerByName(kPoleLayer));
    Geo_string projects;
    Workspace().GetProjectsFolder(projects);
    const std::string file = (fs::path(projects.toWString()) / "P1" / "P1.xml").string();
    const ombrix_test::ProgramRun edit = ombrix_test::RunProgram(
        {"/usr/bin/python3",
         std::string(OMBRIX_SOURCE_DIR) + "/test/support/project_xml/project_xml_edit.py", file,
         "task_type", std::to_string(taskType)});
    ASSERT_EQ(edit.status, 0) << edit.errors;
    ASSERT_TRUE(view->OpenProject(L"P1", errors));
  }
  // A new project of the pole layer in `coordSys`, opened in the view.
  void OpenIn(const wchar_t* name, const ProjectCoordSys& coordSys) {
    std::vector<Geo_string> errors;
    ASSERT_TRUE(
        Workspace().CreateProject(name, coordSys, {workspace_test::Item(kPoleLayer)}, {}, errors));
    ASSERT_TRUE(view->OpenProject(name, errors));
  }
  // The open project closed and its folder removed, then P1 made afresh as
  // OpenProject makes it.
  void ReopenProject(int taskType, const std::vector<const wchar_t*>& others = {}) {
    if (!Workspace().IsProjectClosed()) {
      Geo_string name, projects;
      Workspace().GetProjectName(name);
      Workspace().GetProjectsFolder(projects);
      Workspace().CloseProject();
      fs::remove_all(fs::path(projects.toWString()) / name.toWString());
    }
    OpenProject(taskType, others);
  }
  // A pole of 杆塔 at `at` with the values given, stored; its id.
  uint32_t AddPole(const Gis_PointXYZ& at, const std::vector<std::wstring>& values = {}) {
    return AddPoint(kPoleLayer, at, values);
  }
  // A point feature of `layer` at `at` with the values given, stored; its
  // id.
  uint32_t AddPoint(const wchar_t* layer, const Gis_PointXYZ& at,
                    const std::vector<std::wstring>& values = {}) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(Workspace().AttachLayerByName(layer, agent));
    if (!agent) return 0;
    ITF_VectorFeature* raw = nullptr;
    EXPECT_EQ(agent->CreateFeature(&raw), 1);
    Gis_ObjPtr<ITF_VectorFeature> feature;
    feature.Adopt(raw);
    auto point = workspace_test::NewObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
    point->SetCoords(&at);
    feature->SetGeometry(point.get());
    // Feature values hold text in the system code page.
    for (size_t i = 0; i < values.size(); ++i)
      feature->SetValueText(uint32_t(i), Geo_string(values[i].c_str()).toMultiByte().c_str());
    EXPECT_EQ(feature->Store(), 1);
    return feature->GetId();
  }
  // Where the fix of SetFix lies in the open project.
  Gis_PointXYZ FixPosition() {
    Gis_PointXYZ at{};
    EXPECT_TRUE(Workspace().GetGpsMapPosition(at.x, at.y, at.z));
    return at;
  }
  // The map shows `width` map units across, centred on `centre`.
  void ShowAround(const Gis_PointXYZ& centre, double width) {
    const Gis_EnvelopeRect extent{centre.x - width / 2, centre.y + width / 2, centre.x + width / 2,
                                  centre.y - width / 2};
    view->GetDisplayTrans()->SetVisibleExtent(&extent);
    view->Refresh();
  }
  POINT Device(const Gis_PointXYZ& at) {
    const double xy[2] = {at.x, at.y};
    POINT device{};
    view->GetDisplayTrans()->MapPointToDevice(xy, &device);
    return device;
  }
  // The map point shown in the middle of the view.
  Gis_PointXYZ MapCentre() {
    double xy[2] = {};
    view->GetDisplayTrans()->GetCenter(xy);
    return {xy[0], xy[1], 0};
  }
  // The map point shown at device point (x, y).
  Gis_PointXYZ MapAt(int x, int y) {
    const POINT device{x, y};
    double xy[2] = {};
    view->GetDisplayTrans()->DevicePointToMap(&device, xy);
    return {xy[0], xy[1], 0};
  }
  QImage Picture() const { return view->GetImage().copy(); }
  // The texts of the boxes shown since the last call, oldest first.
  static std::vector<std::wstring> Messages() {
    std::vector<std::wstring> texts;
    for (const auto& box : ShownMessageBoxes()) texts.push_back(box.text);
    ClearMessageBoxScript();
    return texts;
  }
  // The colour of the layer's symbol; -1 without one.
  COLORREF SymbolColour(const wchar_t* layer) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    if (!Workspace().AttachLayerByName(layer, agent)) return COLORREF(-1);
    const auto symbol = TakeOut<ITF_Symbol>([&](ITF_Symbol** out) { agent->GetLayerSymbol(out); });
    COLORREF colour = 0;
    return symbol && symbol->GetColor(&colour) ? colour : COLORREF(-1);
  }
  // Empty without an edit layer.
  Geo_string EditLayerName() {
    CWorkspaceMgr::Layer layer;
    return Workspace().GetEditLayer(layer) ? Geo_string(layer->GetName()) : Geo_string();
  }

  // The entries of band 0's combo box, and the selected one's text.
  QComboBox* Combo() const { return frame->findChild<QComboBox*>("3"); }
  std::vector<std::wstring> ComboTexts() const {
    std::vector<std::wstring> texts;
    for (int i = 0; i < Combo()->count(); ++i) texts.push_back(Combo()->itemText(i).toStdWString());
    return texts;
  }
  std::wstring ComboText() const { return frame->GetCmdBands().GetComboText(); }

  // The frame's status bar, where the view shows what it measures: whether
  // it is shown, and its first pane's text.
  bool StatusBarShown() const { return !frame->GetStatusBar()->isHidden(); }
  QString StatusText() const { return frame->GetStatusBar()->GetPane(0)->text(); }

  CMainFrame* frame = nullptr;
  CKel_MapperView* view = nullptr;
};

// A view whose web base map asks for tiles only of a closed port on this
// machine.
class OfflineViewTest : public ViewTest {
 protected:
  void SetUp() override {
    setenv("OMBRIX_TILE_HOSTS", "127.0.0.1:9", 1);
    ViewTest::SetUp();
  }
  void TearDown() override {
    ViewTest::TearDown();
    unsetenv("OMBRIX_TILE_HOSTS");
  }
};

}  // namespace view_test

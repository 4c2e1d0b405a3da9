#pragma once
// What the new-project page tests share: coordinate-system texts, a fresh
// temporary program folder per test (its config.xml and stores made anew
// by the code under test), the stores read with the sqlite3 tool, and the
// page run modally with its inner dialogs and message boxes scripted.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_driving.h"
#include "geo_path.h"
#include "list_taps.h"
#include "peer_program.h"
#include "program_folder.h"
#include "projects/dlg_feather_layer.h"
#include "settings/global_data.h"
#include "spacial_ref_fixture.h"
#include "ui/ce_button_st.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "workspace_fixture.h"

namespace projects_test {

namespace fs = std::filesystem;

// Beijing 1954 on Gauss-Krueger with seven parameters, as the coordinate
// dialog's tests have it.
using coords_test::kBeijing117;
using coords_test::kSevenShift;
inline const wchar_t kXian80[] =
    L"GCS_Xian_1980,D_Xian_1980,Xian_1980,6378140.0,298.257,0.0,Degree,0.0174532925199433,";
inline const wchar_t kCgcs2000Gauss[] =
    L"GCS_China_2000,D_China_2000,China_2000,6378137.0,298.257222101,0.0,Degree,"
    L"0.0174532925199433,Gauss_Kruger,0.00,114.000000,1.00,500000.00,0.00,Meter,1.0,";
using Page = CDlgFeatherLayer;

// A list's rows, each its texts joined by "|" and, when checked, "|+".
inline std::wstring Rows(CDialog& dialog, int listId) {
  auto* list = Item<CListCtrlCl>(dialog, listId);
  std::wstring rows;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    for (int column = 0; column < list->GetColumnCount(); ++column)
      rows += (column ? L"|" : L"") + list->GetItemText(row, column);
    rows += list->GetCheck(row) ? L"|+\n" : L"\n";
  }
  return rows;
}

// Every message box since the last call, text and buttons, oldest first.
struct Box {
  std::wstring text;
  UINT type;
  bool operator==(const Box&) const = default;
};
inline std::vector<Box> TakeBoxes() {
  std::vector<Box> boxes;
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) boxes.push_back({box.text, box.type});
  ClearMessageBoxScript();
  return boxes;
}
inline Box Ok(const wchar_t* text) { return {text, MB_OK}; }

// What the page gives back.
struct PageResult {
  int code;
  std::vector<LayerItem> types;
  Geo_string spatialValue, refPara;
};

// A program folder of the test's own, its config.xml made fresh by the
// settings object, and a workspace manager with the real engine library.
class PageTest : public workspace_test::WorkspaceTest {
 public:
  void SetUp() override {
    WorkspaceTest::SetUp();
    ClearMessageBoxScript();
    ClearDialogScripts();
    ClearFileDialogScript();
  }
  void TearDown() override {
    ClearFileDialogScript();
    ClearDialogScripts();
    ClearMessageBoxScript();
    WorkspaceTest::TearDown();
  }

  // Runs the page in `mode`, worked by `driver`.
  PageResult RunPage(int mode, DialogDriver driver, CWorkspaceMgr* workspace = nullptr,
                     CLedgerDB** ledgers = nullptr) {
    ScriptDialog(Page::IDD, std::move(driver));
    m_page = std::make_unique<Page>(mode);
    m_page->SetWorkspace(workspace);
    PageResult result{m_page->DoModal(), m_page->GetSelectedTypes(), {}, {}};
    m_page->GetSpatialRef(result.spatialValue, result.refPara);
    if (ledgers) *ledgers = &m_page->GetLedgerDB();
    return result;
  }

  fs::path StoreFile(const char* name) const { return folder / name; }
  std::string Types(const std::string& sql) const {
    return workspace_test::SqliteRows(StoreFile("feather_sys.fd"), sql);
  }
  std::string Systems(const std::string& sql) const {
    return workspace_test::SqliteRows(StoreFile("spatialRef.sp"), sql);
  }
  std::string FileBytes(const char* name) const {
    std::ifstream in(StoreFile(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A key of config.xml as xmllint reads it.
  std::string ConfigValue(const std::string& section, const std::string& key) const {
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
        {"xmllint", "--xpath", "string(/VeltoMap_Config/" + section + "/" + key + ")",
         (folder / "config.xml").string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output.substr(0, run.output.find_last_not_of('\n') + 1);
  }

  std::unique_ptr<Page> m_page;
};

}  // namespace projects_test

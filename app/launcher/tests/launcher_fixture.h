#pragma once
// What the page tests share: the workspace tests' program folder, engine
// map and workspace manager, the icon library copied in as "resource.dll"
// and loaded as the main frame loads it, doubles registered
// for the other parts' dialogs, and a way to tell which library picture a
// button shows.

#include <QTest>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

#include "dialog_driving.h"
#include "gdi/image_objects.h"
#include "icon_library.h"
#include "launcher/launcher_button.h"
#include "platform_dll.h"
#include "resources/resource_ids.h"
#include "resources/resource_loader.h"
#include "ui/dialog_registry.h"
#include "ui/modal_run.h"
#include "ui_pictures.h"
#include "workspace_fixture.h"

namespace launcher_test {

using namespace workspace_test;

// The dialogs of other parts that the pages run by template id.
inline constexpr UINT kRegisteredDialogs[] = {
    IDD_TASK_MANAGE,  IDD_LAYER, IDD_QUERY_DIALOG, IDD_EXPORT_DATA_TO_CSV,
    IDD_ELEC_COMPASS, IDD_RFID,  IDD_PRESS_BAR};

class PageTest : public WorkspaceTest {
 public:
  void SetUp() override {
    WorkspaceTest::SetUp();
    for (UINT id : kRegisteredDialogs)
      RegisterDialog(id, [id](QWidget* parent) { return std::make_unique<CDialog>(id, parent); });
  }
  void TearDown() override {
    for (UINT id : kRegisteredDialogs) RegisterDialog(id, nullptr);
    if (library) FreeLibrary(library);
    WorkspaceTest::TearDown();
  }

  void LoadIconLibrary() {
    std::filesystem::copy_file(ICON_LIBRARY_PATH, folder / "libresource.so");
    library = LoadLibrary(L"resource.dll");
    ASSERT_NE(library, nullptr);
  }

  // The working mode of this run, as the start-up reads it.
  static void SetNetworkMode(bool network) {
    CGlobalData* global = CGlobalData::GetInstance();
    ASSERT_TRUE(global->WriteVersionMode(network ? 1 : 0));
    global->LoadVersionMode();
  }

  // The library picture the button shows centred at `size`: its id, or 0
  // when it shows none of them.
  UINT ShownIcon(CLauncherButton* button, QSize size) const {
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect centre(
        QPoint((button->width() - size.width()) / 2, (button->height() - size.height()) / 2), size);
    const QImage part = shown.copy(centre);
    std::vector<UINT> ids(std::begin(kNormalIconIds), std::end(kNormalIconIds));
    ids.insert(ids.end(), std::begin(kHiResIconIds), std::end(kHiResIconIds));
    for (UINT id : ids) {
      HICON icon = LoadIconSized(library, id, size.width(), size.height());
      const bool same = icon && GdiIconImage(icon).convertToFormat(QImage::Format_RGB32) == part;
      if (icon) DestroyIcon(icon);
      if (same) return id;
    }
    return 0;
  }

  HMODULE library = nullptr;
};

inline CLauncherButton* ButtonOf(CDialog& page, int id) {
  return dynamic_cast<CLauncherButton*>(page.GetDlgItem(id));
}

}  // namespace launcher_test

#pragma once
// What the page tests share: the workspace tests' program folder, engine
// map and workspace manager, the icon library's double copied in as
// "resource.dll" and loaded as the main frame loads it, doubles registered
// for the other parts' dialogs, and a way to tell which library picture a
// button shows.

#include <QTest>
#include <filesystem>
#include <optional>

#include "dialog_driving.h"
#include "dialog_registry.h"
#include "gdi/image_objects.h"
#include "launcher_button.h"
#include "modal_run.h"
#include "platform_dll.h"
#include "resource_loader.h"
#include "ui_pictures.h"
#include "workspace_fixture.h"

namespace launcher_test {

using namespace workspace_test;

// Every picture of the double.
inline constexpr UINT kLibraryIds[] = {
    1000, 1001, 1002, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015,
    1016, 1017, 1018, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1035,
    1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1045, 1046, 1047, 1048, 1050, 1052};

// The dialogs of other parts that the pages run by template id.
inline constexpr UINT kRegisteredDialogs[] = {563, 558, 50022, 237, 630, 644};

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
    for (UINT id : kLibraryIds) {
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

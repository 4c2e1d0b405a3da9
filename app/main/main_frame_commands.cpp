// The frame's message map: the commands of its menus and bars that the
// frame handles itself, the command states its bars and menus show, and
// the menus IDR_MENU_BASIC and IDR_MENU_NETWORK. The application's commands
// go to the application object, every other command to the map view.

#include <QAction>
#include <QApplication>

#include "login/dlg_login.h"
#include "receiver/dlg_port_setting.h"
#include "satellite/dlg_sat_status.h"
#include "ui/dialog_registry.h"

#include "frame/true_color_command_bar.h"
#include "main/frame_menus.h"
#include "main/kel_mapper_app.h"
#include "main/main_frame.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "view/kel_mapper_view.h"

namespace {

// The server link runs only in the network working mode: in the basic mode
// a login would wait for an answer that never comes.
constexpr wchar_t kLoginNeedsNetworkMode[] = L"登录只用于网络版，请先在设置中切换到网络版！";

}  // namespace

void CMainFrame::OnCommand(UINT command) {
  // A command its rules disable does nothing, from wherever it comes: the
  // handheld's frame checks the state before it routes a command.
  if (!IsCommandEnabled(command)) return;
  switch (command) {
    case ID_GPS_SETTINGS: {
      CDlgPortSetting dialog(this);
      dialog.SetGnssOpen(m_bGnssOpen);
      dialog.DoModal();
      return;
    }
    case ID_GPS_OPEN_CLOSE:
    case ID_GPS_BUTTON:
      OnGpsOpenClose();
      return;
    case ID_GPS_SAT_STATUS: {
      CDlgSatStatus dialog(this, [this] { return m_bGnssOpen; });
      dialog.DoModal();
      return;
    }
    case ID_GPS_COMPASS:
      RunDialog(IDD_COM_PASS, this);
      return;
    case ID_GPS_TRACKING:
    case ID_GPS_TRACKING_BUTTON:
      OnToggleTracking();
      return;
    case ID_SYSTEM_LOGIN:
      if (!CGlobalData::GetInstance()->IsNetVersion()) {
        AfxMessageBox(kLoginNeedsNetworkMode);
        return;
      }
      RunDialog(CDlgLogin::kTemplateId, this);
      return;
    case ID_GPS_COORDINATE_SYSTEM:
      OnCoordinateSystem();
      return;
    case ID_VIEW_FULL_SCREEN:
      ToggleFullScreen();
      return;
    case ID_SYSTEM_STORAGE_SETTINGS:
    case ID_SYSTEM_VERSION_SETTINGS:
      return;
    case ID_APP_EXIT:
    case ID_APP_ABOUT:
      // The exit destroys this frame: it runs once the menu or button that
      // asked for it is done with it.
      if (m_appCommands)
        QMetaObject::invokeMethod(
            qApp,
            [frame = QPointer<CMainFrame>(this), command] {
              // A copy: the exit destroys the frame that holds the handler.
              if (!frame) return;
              const std::function<void(UINT)> handler = frame->m_appCommands;
              handler(command);
            },
            Qt::QueuedConnection);
      return;
    default:
      break;
  }
  if (CKel_MapperView* view = GetView()) view->OnCommand(command);
}

CommandState CMainFrame::GetCommandState() const {
  if (const CKel_MapperView* view = GetView()) return view->GetCommandState();
  CommandState state;
  state.networkMode = CGlobalData::GetInstance()->IsNetVersion();
  state.gnssOpen = m_bGnssOpen;
  state.fullScreen = m_bFullScreen;
  state.editToolBarShown = m_bEditToolBarVisible;
  state.coordBarShown = m_bCoordBarVisible;
  return state;
}

bool CMainFrame::IsCommandChecked(UINT command) const {
  return ProgramCommands().IsChecked(command, GetCommandState());
}

bool CMainFrame::IsCommandEnabled(UINT command) const {
  return ProgramCommands().IsEnabled(command, GetCommandState());
}

void CMainFrame::OnUpdateCommands() {
  const CommandState state = GetCommandState();
  std::vector<CTrueColorCommandBar*> bars = {m_commandBar, m_toolBar, m_editToolBar};
  for (int band = 0; band < CCmdBandHelper::kBandCount; ++band)
    bars.push_back(m_cmdBands.GetCommandBar(band));
  for (CTrueColorCommandBar* bar : bars)
    if (bar) bar->ShowStates(ProgramCommands(), state);
}

void CMainFrame::TrackFrameMenu(UINT menuId, size_t index, QPoint at, PopupAlign align) {
  const MenuResource* menu = FrameMenu(menuId);
  if (!menu || index >= menu->popups.size()) return;
  CPopupMenu popup(*menu, index);
  popup.ShowStates(ProgramCommands(), GetCommandState());
  if (const UINT command = popup.Track(this, at, align)) OnCommand(command);
}

void CMainFrame::RouteBarCommands(CTrueColorCommandBar* bar) {
  connect(bar, &QToolBar::actionTriggered, this,
          [this](QAction* action) { OnCommand(action->data().toUInt()); });
}

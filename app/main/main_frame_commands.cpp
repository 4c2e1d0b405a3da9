// The frame's message map: the commands of its menus and bars that the
// frame handles itself, their update handlers, and the menus 130 and 374.
// The application's commands go to the application object, every other
// command to the map view.

#include <QAction>
#include <QApplication>

#include "dialog_registry.h"
#include "dlg_login.h"
#include "dlg_port_setting.h"
#include "dlg_sat_status.h"

#include "frame_menus.h"
#include "kel_mapper_app.h"
#include "kel_mapper_view.h"
#include "main_frame.h"
#include "popup_menu.h"
#include "resource_ids.h"
#include "true_color_command_bar.h"

namespace {}  // namespace

void CMainFrame::OnCommand(UINT command) {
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
  if (IsUnhandledFrameCommand(command)) return;
  if (CKel_MapperView* view = GetView()) view->OnCommand(command);
}

bool CMainFrame::IsCommandChecked(UINT command) const {
  const CKel_MapperView* view = GetView();
  switch (command) {
    case ID_GPS_OPEN_CLOSE:
      return m_bGnssOpen;
    case ID_GPS_TRACKING:
      return view && view->m_bTracking;
    case ID_VIEW_FULL_SCREEN:
      return m_bFullScreen;
    case ID_VIEW_EDIT_TOOL_BAR:
      return m_bEditToolBarVisible;
    case ID_VIEW_COORD_BAR:
      return m_bCoordBarVisible;
    default:
      return view && view->IsMeasureCommandChecked(command);
  }
}

bool CMainFrame::IsCommandEnabled(UINT command) const { return !IsUnhandledFrameCommand(command); }

void CMainFrame::OnUpdateCommands() {
  m_cmdBands.CheckButton(0, ID_GPS_OPEN_CLOSE, IsCommandChecked(ID_GPS_OPEN_CLOSE));
  // The measuring tools show which one is on.
  for (const UINT command : {32893u, 32894u, 32895u})
    if (QAction* button = m_editToolBar ? m_editToolBar->GetButton(command) : nullptr) {
      button->setCheckable(true);
      button->setChecked(IsCommandChecked(command));
    }
}

void CMainFrame::TrackFrameMenu(UINT menuId, size_t index, QPoint at, PopupAlign align) {
  const MenuResource* menu = FrameMenu(menuId);
  if (!menu || index >= menu->popups.size()) return;
  CPopupMenu popup(*menu, index);
  for (const MenuCommand& entry : menu->popups[index].commands) {
    popup.CheckItem(entry.id, IsCommandChecked(entry.id));
    popup.EnableItem(entry.id, IsCommandEnabled(entry.id));
  }
  if (const UINT command = popup.Track(this, at, align)) OnCommand(command);
}

void CMainFrame::RouteBarCommands(CTrueColorCommandBar* bar) {
  connect(bar, &QToolBar::actionTriggered, this,
          [this](QAction* action) { OnCommand(action->data().toUInt()); });
}

// The frame's message map: the commands of its menus and bars that the
// frame handles itself, their update handlers, and the menus 130 and 374.
// Every other command goes to the map view.

#include <QAction>

#include "dialog_registry.h"
#include "dlg_login.h"
#include "dlg_port_setting.h"
#include "dlg_sat_status.h"
#include "frame_menus.h"
#include "kel_mapper_view.h"
#include "main_frame.h"
#include "popup_menu.h"
#include "true_color_command_bar.h"

namespace {

constexpr UINT kCompassDialog = 249;

// Commands of the menus that nothing handles yet.
constexpr UINT kUnhandled[] = {32991, 32808, 32807, 33002, 32887, 33008, 33003, 32998, 33012};

bool IsUnhandled(UINT command) {
  for (UINT unhandled : kUnhandled)
    if (command == unhandled) return true;
  return false;
}

}  // namespace

void CMainFrame::OnCommand(UINT command) {
  switch (command) {
    case kCmdGpsSettings: {
      CDlgPortSetting dialog(this);
      dialog.SetGnssOpen(m_bGnssOpen);
      dialog.DoModal();
      return;
    }
    case kCmdGpsOpenClose:
    case kCmdGpsButton:
      OnGpsOpenClose();
      return;
    case kCmdSatStatus: {
      CDlgSatStatus dialog(this, [this] { return m_bGnssOpen; });
      dialog.DoModal();
      return;
    }
    case kCmdCompass:
      RunDialog(kCompassDialog, this);
      return;
    case kCmdTracking:
    case kCmdTrackingButton:
      OnToggleTracking();
      return;
    case kCmdLogin:
      RunDialog(CDlgLogin::kTemplateId, this);
      return;
    case kCmdCoordinateSystem:
      OnCoordinateSystem();
      return;
    default:
      break;
  }
  if (IsUnhandled(command)) return;
  if (CKel_MapperView* view = GetView()) view->OnCommand(command);
}

bool CMainFrame::IsCommandChecked(UINT command) const {
  if (command == kCmdGpsOpenClose) return m_bGnssOpen;
  const CKel_MapperView* view = GetView();
  if (command == kCmdTracking) return view && view->m_bTracking;
  return view && view->IsMeasureCommandChecked(command);
}

void CMainFrame::OnUpdateCommands() {
  m_cmdBands.CheckButton(0, kCmdGpsOpenClose, IsCommandChecked(kCmdGpsOpenClose));
  // The measuring tools show which one is on.
  for (const UINT command : {32893u, 32894u, 32895u})
    if (QAction* button = m_editToolBar ? m_editToolBar->GetButton(command) : nullptr) {
      button->setCheckable(true);
      button->setChecked(IsCommandChecked(command));
    }
}

void CMainFrame::TrackFrameMenu(UINT menuId, QPoint at) {
  const MenuResource* menu = FrameMenu(menuId);
  if (!menu) return;
  CPopupMenu popup(*menu, 0);
  for (const UINT command : {kCmdGpsOpenClose, kCmdTracking})
    popup.CheckItem(command, IsCommandChecked(command));
  if (const UINT command = popup.Track(this, at, PopupAlign::LeftTop)) OnCommand(command);
}

void CMainFrame::RouteBarCommands(CTrueColorCommandBar* bar) {
  connect(bar, &QToolBar::actionTriggered, this,
          [this](QAction* action) { OnCommand(action->data().toUInt()); });
}

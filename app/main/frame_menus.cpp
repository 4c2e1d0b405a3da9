#include "frame_menus.h"
#include "resource_ids.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Commands of the menus that nothing handles.
constexpr UINT kUnhandled[] = {ID_SYSTEM_PROJECTS,     ID_LAYER_NEW, ID_LAYER_LOAD,
                               ID_LAYER_WEB_BASE_MAP,  ID_NAVI_MENU, ID_SYSTEM_WEB_PROJECTS,
                               ID_SYSTEM_TASK_DOWNLOAD};

// Popups left to right: the receiver, collecting, the map's tools,
// navigation, and the program itself. Their titles are short enough for
// five to share the small screen's width.
MenuResource MenuWithLogin(UINT menuId, const wchar_t* loginCaption) {
  return {menuId,
          {
              {L"GPS",
               {{ID_GPS_OPEN_CLOSE, L"打开/关闭GPS"},
                {ID_GPS_SETTINGS, L"GPS 设置"},
                {ID_GPS_SAT_STATUS, L"显示星历状态"},
                {ID_GPS_COMPASS, L"罗经"},
                {ID_GPS_TRACKING, L"打开/关闭追踪"},
                {ID_GPS_COORDINATE_SYSTEM, L"坐标系统"}}},
              {L"采集",
               {{ID_COLLECT_GPS, L"GPS采集"},
                {ID_COLLECT_MANUAL, L"手动采集"},
                {ID_COLLECT_SAVE, L"保存采集"},
                {ID_COLLECT_UNDO_ALL, L"全部撤销"},
                {ID_COLLECT_UNDO_ONE, L"单步撤销"}}},
              {L"地图",
               {{ID_VIEW_FULL_SCREEN, L"全屏"},
                {ID_MEASURE_AREA, L"面积"},
                {ID_MEASURE_PERIMETER, L"周长"},
                {ID_MEASURE_ANGLE, L"角度"},
                {ID_VIEW_EDIT_TOOL_BAR, L"编辑工具栏"},
                {ID_VIEW_COORD_BAR, L"显示坐标"},
                {ID_LAYER_NEW, L"新建图层"},
                {ID_LAYER_LOAD, L"加载图层"},
                {ID_LAYER_WEB_BASE_MAP, L"网络底图"}}},
              {L"导航",
               {{ID_NAVI_MAP_TARGET, L"地图选点"},
                {ID_NAVI_WAYPOINTS, L"航点导航"},
                {ID_NAVI_OBJECT, L"对象导航"},
                {ID_NAVI_COMPASS, L"罗经"},
                {ID_NAVI_END, L"结束导航"},
                {ID_NAVI_MENU, L"导航"}}},
              {L"系统",
               {{ID_SYSTEM_LOGIN, loginCaption},
                {ID_SYSTEM_PROJECTS, L"项目"},
                {ID_SYSTEM_WEB_PROJECTS, L"网络项目"},
                {ID_SYSTEM_TASK_DOWNLOAD, L"任务下载"},
                {ID_SYSTEM_STORAGE_SETTINGS, L"存储设置"},
                {ID_SYSTEM_VERSION_SETTINGS, L"版本设置"},
                {ID_APP_ABOUT, L"关于"},
                {ID_APP_EXIT, L"退出"}}},
          }};
}

}  // namespace

UINT FrameMenuId(bool networkMode) { return networkMode ? IDR_MENU_NETWORK : IDR_MENU_BASIC; }

const MenuResource* FrameMenu(UINT menuId) {
  static const MenuResource basic = MenuWithLogin(IDR_MENU_BASIC, L"登录");
  static const MenuResource network = MenuWithLogin(IDR_MENU_NETWORK, L"网络连接");
  if (menuId == IDR_MENU_BASIC) return &basic;
  if (menuId == IDR_MENU_NETWORK) return &network;
  return nullptr;
}

bool IsUnhandledFrameCommand(UINT command) {
  return std::find(std::begin(kUnhandled), std::end(kUnhandled), command) != std::end(kUnhandled);
}

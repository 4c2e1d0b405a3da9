#include "view_menus.h"
#include "resource_ids.h"

// Popup titles show only where a menu bar shows the resource; the popups
// opened here show their commands alone.

const MenuResource& NavigationMenu() {
  static const MenuResource menu{
      IDR_MENU_NAVIGATION,
      {
          {L"开始导航",
           {{ID_NAVI_MAP_TARGET, L"地图选点"},
            {ID_NAVI_WAYPOINTS, L"航点导航"},
            {ID_NAVI_OBJECT, L"对象导航"}}},
          {L"结束导航", {{ID_NAVI_COMPASS, L"罗经"}, {ID_NAVI_END, L"结束导航"}}},
          {L"工具栏", {{ID_VIEW_EDIT_TOOL_BAR, L"编辑工具栏"}, {ID_VIEW_COORD_BAR, L"显示坐标"}}},
      }};
  return menu;
}

const MenuResource& CollectionMenu() {
  static const MenuResource menu{
      IDR_MENU_COLLECTION,
      {
          {L"GPS采点编辑",
           {{ID_COLLECT_SAVE, L"保存采集"},
            {ID_COLLECT_UNDO_ALL, L"全部撤销"},
            {ID_COLLECT_UNDO_ONE, L"单步撤销"}}},
          {L"测量",
           {{ID_MEASURE_AREA, L"面积"},
            {ID_MEASURE_PERIMETER, L"周长"},
            {ID_MEASURE_ANGLE, L"角度"}}},
          {L"采集状态", {{ID_COLLECT_GPS, L"GPS采集"}, {ID_COLLECT_MANUAL, L"手动采集"}}},
      }};
  return menu;
}

#include "view_menus.h"

const MenuResource& NavigationMenu() {
  static const MenuResource menu{
      kMenuNavigation,
      {
          {L"开始导航", {{33021, L"地图选点"}, {33016, L"航点导航"}, {33017, L"对象导航"}}},
          {L"结束导航", {{33019, L"罗经"}, {33020, L"结束导航"}}},
          {L"工具栏", {{32939, L"编辑工具栏"}, {32864, L"显示坐标"}}},
      }};
  return menu;
}

const MenuResource& CollectionMenu() {
  static const MenuResource menu{
      kMenuCollection,
      {
          {L"GPS采点编辑", {{32995, L"保存采集"}, {32803, L"全部撤销"}, {32804, L"单步撤销"}}},
          {L"测量", {{32893, L"面积"}, {32894, L"周长"}, {32895, L"角度"}}},
          {L"采集状态", {{32994, L"GPS采集"}, {32992, L"手动采集"}}},
      }};
  return menu;
}

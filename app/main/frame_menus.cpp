#include "frame_menus.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Commands of the menus that nothing handles.
constexpr UINT kUnhandled[] = {32991, 32808, 32807, 33002, 32887, 33008, 33003};

// Popups left to right: the receiver, collecting, the map's tools,
// navigation, and the program itself. Their titles are short enough for
// five to share the small screen's width.
MenuResource MenuWithLogin(UINT menuId, const wchar_t* loginCaption) {
  return {menuId,
          {
              {L"GPS",
               {{32785, L"打开/关闭GPS"},
                {32788, L"GPS 设置"},
                {32786, L"显示星历状态"},
                {32889, L"罗经"},
                {32890, L"打开/关闭追踪"},
                {32999, L"坐标系统"}}},
              {L"采集",
               {{32994, L"GPS采集"},
                {32992, L"手动采集"},
                {32995, L"保存采集"},
                {32803, L"全部撤销"},
                {32804, L"单步撤销"}}},
              {L"地图",
               {{32776, L"全屏"},
                {32893, L"面积"},
                {32894, L"周长"},
                {32895, L"角度"},
                {32939, L"编辑工具栏"},
                {32864, L"显示坐标"},
                {32808, L"新建图层"},
                {32807, L"加载图层"},
                {33002, L"网络底图"}}},
              {L"导航",
               {{33021, L"地图选点"},
                {33016, L"航点导航"},
                {33017, L"对象导航"},
                {33019, L"罗经"},
                {33020, L"结束导航"},
                {32887, L"导航"}}},
              {L"系统",
               {{32959, loginCaption},
                {32991, L"项目"},
                {33008, L"网络项目"},
                {33003, L"任务下载"},
                {32998, L"存储设置"},
                {33012, L"版本设置"},
                {57664, L"关于"},
                {32806, L"退出"}}},
          }};
}

}  // namespace

UINT FrameMenuId(bool networkMode) { return networkMode ? kMenuNetwork : kMenuBasic; }

const MenuResource* FrameMenu(UINT menuId) {
  static const MenuResource basic = MenuWithLogin(kMenuBasic, L"登录");
  static const MenuResource network = MenuWithLogin(kMenuNetwork, L"网络连接");
  if (menuId == kMenuBasic) return &basic;
  if (menuId == kMenuNetwork) return &network;
  return nullptr;
}

bool IsUnhandledFrameCommand(UINT command) {
  return std::find(std::begin(kUnhandled), std::end(kUnhandled), command) != std::end(kUnhandled);
}

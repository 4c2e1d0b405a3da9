#include "frame_menus.h"

#include <utility>

namespace {

// The entries both menus hold; they name the login command apart.
MenuResource MenuWithLogin(UINT menuId, const wchar_t* loginCaption) {
  std::vector<MenuCommand> commands = {
      {32788, L"GPS 设置"},  {32785, L"打开/关闭GPS"},  {32786, L"显示星历状态"},
      {32889, L"罗经"},      {32890, L"打开/关闭追踪"}, {32999, L"坐标系统"},
      {32959, loginCaption}, {32991, L"项目"},          {32808, L"新建图层"},
      {32807, L"加载图层"},  {33002, L"网络底图"},      {32887, L"导航"},
      {33008, L"网络项目"},  {33003, L"任务下载"},      {32998, L"存储设置"},
      {33012, L"版本设置"},
  };
  return {menuId, {{L"", std::move(commands)}}};
}

}  // namespace

const MenuResource* FrameMenu(UINT menuId) {
  static const MenuResource basic = MenuWithLogin(kMenuBasic, L"登录");
  static const MenuResource network = MenuWithLogin(kMenuNetwork, L"网络连接");
  if (menuId == kMenuBasic) return &basic;
  if (menuId == kMenuNetwork) return &network;
  return nullptr;
}

#include "frame_tool_bars.h"

#include <QWidget>
#include <string>
#include <vector>

#include "resource_ids.h"
#include "true_color_command_bar.h"

namespace {

constexpr int kButtonWidth = 22;  // 44 in high resolution

// One picture per button, in button order.
const std::vector<BarButton> kToolButtons = {
    {0, ID_GPS_SETTINGS}, {1, ID_GPS_SAT_STATUS},
    {2, ID_GPS_COMPASS},  {3, ID_VIEW_NAVI_POPUP},
    {4, ID_QUERY},        {5, ID_GPS_COORDINATE_SYSTEM},
    {6, ID_LAYER_EXPORT}, {7, ID_VIEW_TOOL_BAR_POPUP},
    {8, ID_SYSTEM_LOGIN},
};
const std::vector<BarButton> kEditToolButtons = {
    {0, ID_MEASURE_AREA},  {1, ID_MEASURE_PERIMETER}, {2, ID_MEASURE_ANGLE},
    {3, ID_VERTEX_INSERT}, {4, ID_VERTEX_EXTEND},     {5, ID_VERTEX_MOVE},
    {6, ID_VERTEX_DELETE}, {7, ID_VERTEX_FINISH},     {8, ID_COLLECT_UNDO_ONE},
};
const std::vector<std::wstring> kEditToolTips = {L"面积",     L"周长",     L"角度",
                                                 L"插入节点", L"添加节点", L"平移节点",
                                                 L"删除节点", L"保存",     L"单步撤销"};

BOOL Fill(CTrueColorCommandBar* bar, const std::vector<BarButton>& buttons,
          const std::vector<std::wstring>& tips, bool hiRes, UINT picture) {
  bar->AddButtons(buttons);
  bar->AddToolTips(tips);
  const int side = hiRes ? 2 * kButtonWidth : kButtonWidth;
  if (!bar->LoadTrueColorImages(side, picture, picture)) return FALSE;
  // A button is as wide as its picture and a thin edge, as on the
  // handheld, so that all nine fit across the screen; its height is the
  // bar's.
  for (const BarButton& b : buttons)
    if (QWidget* button = bar->widgetForAction(bar->GetButton(b.command)))
      button->setFixedWidth(side + 2);
  return TRUE;
}

}  // namespace

BOOL FillToolBar(CTrueColorCommandBar* bar, bool hiRes, bool networkMode) {
  // The login command is called as the menus of the working mode call it.
  const std::vector<std::wstring> tips = {
      L"GPS 设置", L"显示星历状态", L"罗经",
      L"导航",     L"查询",         L"坐标系统",
      L"数据转换", L"工具栏",       networkMode ? L"网络连接" : L"登录"};
  return Fill(bar, kToolButtons, tips, hiRes, hiRes ? IDR_TOOL_BAR_HIRES : IDR_TOOL_BAR);
}

BOOL FillEditToolBar(CTrueColorCommandBar* bar, bool hiRes) {
  return Fill(bar, kEditToolButtons, kEditToolTips, hiRes,
              hiRes ? IDR_EDIT_TOOL_BAR_HIRES : IDR_EDIT_TOOL_BAR);
}

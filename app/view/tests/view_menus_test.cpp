// The view's menus 314 and 356 as the popup-menu service shows them, with
// pictures of the navigation popup at the view's bottom-right corner.
#include "view/view_menus.h"

#include <QMenu>
#include <QPainter>
#include <QWidget>

#include "resources/resource_ids.h"
#include "screen_mode.h"
#include "ui/popup_menu.h"
#include "ui_pictures.h"

namespace {

// Builds a temporary popup for each call and reads its items without tracking it, so the check
// flags are those a new popup starts with.
std::vector<PopupItem> Items(const MenuResource& menu, size_t popup) {
  return CPopupMenu(menu, popup).Items();
}

// The item lists are compared as whole vectors, so an added, missing or reordered command fails
// just as a changed id or caption does.
TEST(ViewMenus, HoldTheCommandsOfEachPopup) {
  const struct {
    const MenuResource& menu;
    size_t popup;
    const wchar_t* title;
    std::vector<PopupItem> items;
  } cases[] = {
      {NavigationMenu(),
       kPopupStartNavigation,
       L"开始导航",
       {{ID_NAVI_MAP_TARGET, L"地图刺点", false},
        {ID_NAVI_WAYPOINTS, L"航点导航", false},
        {ID_NAVI_OBJECT, L"对象导航", false}}},
      {NavigationMenu(),
       kPopupEndNavigation,
       L"结束导航",
       {{ID_NAVI_COMPASS, L"罗经", false}, {ID_NAVI_END, L"结束导航", false}}},
      {NavigationMenu(),
       kPopupToolBars,
       L"工具栏",
       {{ID_VIEW_EDIT_TOOL_BAR, L"编辑工具栏", false}, {ID_VIEW_COORD_BAR, L"显示坐标", false}}},
      {CollectionMenu(),
       kPopupSketchEdit,
       L"GPS采点编辑",
       {{ID_COLLECT_SAVE, L"保存采集", false},
        {ID_COLLECT_UNDO_ALL, L"全部撤销", false},
        {ID_COLLECT_UNDO_ONE, L"单步撤销", false}}},
      {CollectionMenu(),
       kPopupMeasure,
       L"测量",
       {{ID_MEASURE_AREA, L"面积", false},
        {ID_MEASURE_PERIMETER, L"周长", false},
        {ID_MEASURE_ANGLE, L"角度", false}}},
      {CollectionMenu(),
       kPopupCollectMode,
       L"采集状态",
       {{ID_COLLECT_GPS, L"GPS采集", false}, {ID_COLLECT_MANUAL, L"手动采集", false}}},
  };
  // The loop below compares captions and items only; these two lines tie each accessor to its
  // resource id.
  EXPECT_EQ(NavigationMenu().id, IDR_MENU_NAVIGATION);
  EXPECT_EQ(CollectionMenu().id, IDR_MENU_COLLECTION);
  for (const auto& c : cases) {
    // Wrapped in std::wstring so that the characters are compared; two wide-character pointers
    // would be compared by address.
    EXPECT_EQ(std::wstring(c.menu.popups[c.popup].text), c.title);
    EXPECT_EQ(Items(c.menu, c.popup), c.items) << c.menu.id << " " << c.popup;
  }
}

// A picture of the screen as the user sees it: the view with the popup
// shown over it.
QImage ScreenWithPopup(QWidget& view, QMenu& menu) {
  QImage screen = view.grab().toImage();
  QPainter painter(&screen);
  // A popup's geometry is in global coordinates, so the view's global origin is subtracted to get
  // its place within the picture.
  painter.drawPixmap(menu.geometry().topLeft() - view.mapToGlobal(QPoint(0, 0)), menu.grab());
  return screen;
}

TEST(ViewMenus, TheToolBarPopupSitsAtTheViewsBottomRightCorner) {
  const struct {
    const char* name;
    QSize size;
  } screens[] = {{"popup_314_480x640", {480, 640}}, {"popup_314_240x320", {240, 320}}};
  for (const auto& s : screens) {
    // The 480-pixel screen counts as high resolution, the 240-pixel one does not.
    SetAssumedScreenHiRes(s.size.width() > 400);
    QWidget view;
    view.setFixedSize(s.size);
    QPalette map;
    map.setColor(QPalette::Window, QColor(0x6c8f5a));
    view.setPalette(map);
    view.setAutoFillBackground(true);
    view.move(0, 0);
    view.show();
    QImage picture;
    // The callback refers to this pass's view and picture, and the picture stays null until it has
    // run.
    WatchPopups([&](QMenu& menu) { picture = ScreenWithPopup(view, menu); });
    CPopupMenu popup(NavigationMenu(), kPopupToolBars);
    popup.CheckItem(ID_VIEW_COORD_BAR, true);
    // Scripted before Track, whose return value is checked against this choice.
    ScriptPopupChoice(ID_VIEW_COORD_BAR);
    // One past the last pixel: (480, 640) for a view whose last pixel is (479, 639).
    const QPoint corner = view.mapToGlobal(QPoint(s.size.width(), s.size.height()));
    EXPECT_EQ(popup.Track(&view, corner, PopupAlign::RightBottom), ID_VIEW_COORD_BAR) << s.name;
    ASSERT_EQ(ShownPopups().size(), 1u) << s.name;
    const QRect shown = ShownPopups().back().geometry;
    // QRect::right() is left + width - 1, so a popup ending at corner x 480 reports 479; bottom()
    // works likewise.
    EXPECT_EQ(shown.right(), corner.x() - 1) << s.name;
    EXPECT_EQ(shown.bottom(), corner.y() - 1) << s.name;
    EXPECT_EQ(ShownPopups().back().items[1], (PopupItem{ID_VIEW_COORD_BAR, L"显示坐标", true}))
        << s.name;
    SaveUiPicture(picture, s.name);
    // Each pass expects exactly one shown popup, so nothing may carry over to the next.
    ClearPopupScript();
  }
  // The assumption outlives the loop, so it is put back whichever row ran last.
  SetAssumedScreenHiRes(false);
}

}  // namespace

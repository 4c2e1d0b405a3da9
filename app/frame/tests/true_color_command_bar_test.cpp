// True-colour button images: a strip cut into equal images with magenta
// transparent; a picture that cannot be used leaves the bar as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include "frame/true_color_command_bar.h"
#include "frame/true_color_tool_bar.h"
#include "resources/resource_ids.h"
#include "resources/resource_picture.h"
#include "screen_mode.h"

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

QImage Argb(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Each image is its part of the picture, with magenta made transparent.
void ExpectCutFrom(const std::vector<QPixmap>& images, UINT picture, int width) {
  const QImage strip = ResourcePicture(ProgramInstance(), ResourceKind::Bitmap, picture)
                           .convertToFormat(QImage::Format_ARGB32);
  int transparent = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    const QImage image = images[i].toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(width, strip.height())) << i;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < width; ++x) {
        const QRgb source = strip.pixel(int(i) * width + x, y);
        const QRgb expected = source == kMagenta ? 0 : source;
        ASSERT_EQ(image.pixel(x, y), expected) << i << " at " << x << "," << y;
        transparent += source == kMagenta;
      }
  }
  EXPECT_GT(transparent, 0);
}

TEST(TrueColorCommandBar, CutsThePictureIntoButtonsWithMagentaTransparent) {
  const struct {
    int width;
    UINT picture;
  } cases[] = {{17, IDB_COMMAND_BAR}, {30, IDB_COMMAND_BAR_HIRES}};
  for (const auto& c : cases) {
    CTrueColorCommandBar bar;
    bar.AddButtons({{0, 100}, {0, 0}, {8, 101}});
    ASSERT_TRUE(bar.LoadTrueColorImages(c.width, c.picture, c.picture)) << c.picture;
    // One image per cell of the command pictures.
    ASSERT_EQ(bar.GetImages().size(), 30u);
    ExpectCutFrom(bar.GetImages(), c.picture, c.width);
    // The buttons show their images, the hot ones while the pointer is over them.
    const QIcon icon = bar.GetButton(101)->icon();
    const QSize size = bar.GetImages()[8].size();
    EXPECT_EQ(Argb(icon.pixmap(size, QIcon::Normal)), Argb(bar.GetImages()[8]));
    EXPECT_EQ(Argb(icon.pixmap(size, QIcon::Active)), Argb(bar.GetImages()[8]));
    EXPECT_EQ(bar.iconSize(), QSize(c.width, c.width == 17 ? 16 : 30));
  }
}

TEST(TrueColorCommandBar, APictureItCannotUseLeavesTheBarItsImages) {
  const struct {
    const char* name;
    int width;
    UINT normal;
    UINT hot;
  } cases[] = {
      {"no such picture", 17, 9999, 0},
      {"no such hot picture", 17, IDB_COMMAND_BAR, 9999},
      {"no whole button", 511, IDB_COMMAND_BAR, 0},
      {"no width", 0, IDB_COMMAND_BAR, 0},
  };
  for (const auto& c : cases) {
    CTrueColorCommandBar bar;
    bar.AddButtons({{2, 100}});
    ASSERT_TRUE(bar.LoadTrueColorImages(30, IDB_COMMAND_BAR_HIRES));
    const qint64 before = bar.GetImages()[2].cacheKey();
    EXPECT_FALSE(bar.LoadTrueColorImages(c.width, c.normal, c.hot)) << c.name;
    ASSERT_EQ(bar.GetImages().size(), 30u) << c.name;
    EXPECT_EQ(bar.GetImages()[2].cacheKey(), before) << c.name;
    EXPECT_EQ(bar.iconSize(), QSize(30, 30)) << c.name;
  }
}

TEST(TrueColorCommandBar, ButtonsCarryTheirCommandsTipsAndImages) {
  CTrueColorCommandBar bar;
  bar.LoadTrueColorImages(17, IDB_COMMAND_BAR);
  bar.AddButtons({{3, 200}, {0, 0}, {5, 201}, {6, 202, true}});
  bar.AddToolTips({L"一", L"二", L"三", L"多余"});
  std::vector<std::pair<UINT, QString>> shown;
  for (QAction* action : bar.actions())
    shown.emplace_back(action->isSeparator() ? 0 : action->data().toUInt(), action->toolTip());
  const std::vector<std::pair<UINT, QString>> expected = {
      {200, "一"}, {0, ""}, {201, "二"}, {202, "三"}};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(bar.GetButtonImage(201), 5);
  EXPECT_EQ(bar.GetButtonImage(999), -1);
  EXPECT_EQ(bar.GetButton(999), nullptr);
  bar.SetButtonImage(201, 7);
  EXPECT_EQ(bar.GetButtonImage(201), 7);
  EXPECT_EQ(Argb(bar.GetButton(201)->icon().pixmap(QSize(17, 16))), Argb(bar.GetImages()[7]));
  // A plain tool bar under the program's name, as the layer dialog has it.
  CTrueColorToolBar plain;
  EXPECT_NE(qobject_cast<QToolBar*>(&plain), nullptr);
}

}  // namespace

// A drop-down button's arrow: a strip a finger can hit (12 pixels, 24 on
// the large screen) along the button's right edge, where the button's own
// menu part lies too, with an arrow drawn on it.
TEST(TrueColorCommandBar, ADropDownArrowIsMarkedAndAFingerWide) {
  for (const bool hiRes : {false, true}) {
    SCOPED_TRACE(hiRes);
    ScreenMode mode(hiRes);
    CTrueColorCommandBar bar;
    bar.setStyleSheet(QStringLiteral("background: white"));
    bar.AddButtons({{0, 100}, {1, 101, true}});
    ASSERT_TRUE(
        bar.LoadTrueColorImages(hiRes ? 30 : 17, hiRes ? IDB_COMMAND_BAR_HIRES : IDB_COMMAND_BAR));
    bar.show();
    const auto* plain = qobject_cast<QToolButton*>(bar.widgetForAction(bar.GetButton(100)));
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(bar.GetButton(101)));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(CTrueColorCommandBar::DropDownArrowRect(plain).isEmpty());
    const QRect arrow = CTrueColorCommandBar::DropDownArrowRect(button);
    EXPECT_EQ(arrow.width(), hiRes ? 24 : 12);
    EXPECT_EQ(arrow.right(), button->width() - 1);
    EXPECT_EQ(arrow.height(), button->height());
    // The picture keeps its room left of the strip.
    EXPECT_GE(arrow.left(), bar.iconSize().width());
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    EXPECT_EQ(button->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                              QStyle::SC_ToolButtonMenu, button),
              arrow);
    // The arrow's ink: dark pixels in the strip's middle third.
    const QImage shown = button->grab().toImage();
    int ink = 0;
    for (int y = arrow.top() + arrow.height() / 3; y < arrow.bottom() - arrow.height() / 3; ++y)
      for (int x = arrow.left() + 1; x <= arrow.right(); ++x) ink += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GE(ink, hiRes ? 20 : 6);
  }
}

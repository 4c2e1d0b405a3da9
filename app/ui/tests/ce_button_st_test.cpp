// The icon button: alignment refusal, the flat border, the picture table,
// quick taps, check-box mode, hot tracking and the default button.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "gdi/image_objects.h"
#include "gdi/owner_draw.h"
#include "ui/ce_button_st.h"
#include "win/testing/fire_timer.h"

namespace {

// The alpha byte is left zero so that these compare directly with pixels masked to 0xFFFFFF.
constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Adds full alpha to the colour, since a zero alpha would make the picture transparent. The icon
// is a live GDI object, handed to the button through SetIcon.
HICON Solid(QRgb colour) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(colour | 0xFF000000);
  return GdiCreateIcon(image);
}

// Each call takes a new snapshot, so it reflects the button's state at that moment.
QRgb At(CCeButtonST& button, int x, int y) { return button.Snapshot().pixel(x, y) & 0xFFFFFF; }

// A COLORREF keeps red in its low byte and a QRgb keeps blue there, so the components are repacked
// before pixels are compared.
QRgb Sys(int index) {
  const COLORREF c = GetSysColor(index);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF;
}

// Sends the event straight to the widget and leaves the real cursor where it is; a test that
// depends on the cursor must set it as well.
void Move(QWidget* w, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(w, &move);
}

TEST(IconButton, RefusesAnUnknownAlignment) {
  CCeButtonST button;
  EXPECT_EQ(button.SetAlign(CCeButtonST::ST_ALIGN_VERT), CCeButtonST::BTNST_OK);
  // 3 and -1 lie outside the accepted values, and the final check shows that a refusal keeps the
  // last accepted alignment.
  EXPECT_EQ(button.SetAlign(3), CCeButtonST::BTNST_INVALIDALIGN);
  EXPECT_EQ(button.SetAlign(-1), CCeButtonST::BTNST_INVALIDALIGN);
  EXPECT_EQ(button.GetAlign(), CCeButtonST::ST_ALIGN_VERT);
}

// Two opposite corner pixels tell the frame's state. A raised frame is highlight at the top left
// and shadow at the bottom right, a sunken one swaps them, and no frame leaves the face colour in
// both.
TEST(IconButton, AFlatButtonShowsItsFrameOnlyWhenHotOrPressed) {
  CCeButtonST button;
  button.resize(40, 30);
  button.show();
  EXPECT_EQ(At(button, 0, 0), Sys(COLOR_BTNFACE));
  EXPECT_EQ(At(button, 39, 29), Sys(COLOR_BTNFACE));
  Move(&button, QPoint(10, 10));
  ASSERT_TRUE(button.IsHot());
  EXPECT_EQ(At(button, 0, 0), Sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(button, 39, 29), Sys(COLOR_BTNSHADOW));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&button, &leave);
  EXPECT_FALSE(button.IsHot());
  button.setDown(true);
  EXPECT_EQ(At(button, 0, 0), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(At(button, 39, 29), Sys(COLOR_BTNHIGHLIGHT));
  button.setDown(false);
  button.SetFlat(FALSE);
  EXPECT_EQ(At(button, 0, 0), Sys(COLOR_BTNHIGHLIGHT));  // raised at rest
  button.SetFlat(TRUE);
  // The pointer makes the button hot again, which would show a raised frame if the border were
  // still allowed.
  button.SetDrawBorder(FALSE);
  Move(&button, QPoint(10, 10));
  EXPECT_EQ(At(button, 0, 0), Sys(COLOR_BTNFACE));
}

// Red is the pressed picture, green the normal one and blue the disabled one, in SetIcon's order.
// Red stands in wherever a picture is absent, and it also serves the hot state.
TEST(IconButton, ShowsThePictureTheTableNames) {
  enum State { Rest, Pressed, Hot, Disabled };
  const struct {
    const char* name;
    bool normal, disabled;
    State state;
    QRgb expected;
  } cases[] = {
      {"only pressed, at rest", false, false, Rest, kRed},
      {"only pressed, pressed", false, false, Pressed, kRed},
      {"only pressed, disabled", false, false, Disabled, kRed},
      {"with normal, at rest", true, false, Rest, kGreen},
      {"with normal, pressed", true, false, Pressed, kRed},
      {"with normal, hot", true, false, Hot, kRed},
      {"with normal, disabled", true, false, Disabled, kRed},
      {"all three, disabled", true, true, Disabled, kBlue},
      {"all three, at rest", true, true, Rest, kGreen},
  };
  for (const auto& c : cases) {
    CCeButtonST button;
    button.resize(40, 30);
    button.show();
    button.SetIcon(Solid(kRed), 8, 8, c.normal ? Solid(kGreen) : nullptr, 8, 8,
                   c.disabled ? Solid(kBlue) : nullptr, 8, 8);
    if (c.state == Pressed) button.setDown(true);
    if (c.state == Hot) Move(&button, QPoint(2, 2));
    if (c.state == Disabled) button.setEnabled(false);
    // The picture is centred: columns 16..23, rows 11..18, a pixel lower
    // and righter while pressed.
    const QImage image = button.Snapshot();
    // This pixel lies inside the picture both at rest and when shifted, so it tests the choice of
    // picture apart from its place.
    EXPECT_EQ(image.pixel(20, 15) & 0xFFFFFF, c.expected) << c.name;
    const int shift = c.state == Pressed ? 1 : 0;
    EXPECT_EQ(image.pixel(16 + shift, 11 + shift) & 0xFFFFFF, c.expected) << c.name;
    // Together with the corner above, this fixes the left edge: column 16 is coloured and 15 is
    // not, or 17 and 16 while pressed.
    EXPECT_NE(image.pixel(15 + shift, 11 + shift) & 0xFFFFFF, c.expected) << c.name;
  }
}

// The picture keeps 3 pixels from the edge it is aligned to and is centred the other way: (40 - 8)
// / 2 = 16 down, (60 - 8) / 2 = 26 across, and 60 - 8 - 3 = 49 from the left when aligned right.
TEST(IconButton, PlacesThePictureByItsAlignmentBesideTheCaption) {
  const struct {
    int align;
    QPoint topLeft;  // of the 8 x 8 picture in a 60 x 40 button
  } cases[] = {{CCeButtonST::ST_ALIGN_HORIZ, {3, 16}},
               {CCeButtonST::ST_ALIGN_VERT, {26, 3}},
               {CCeButtonST::ST_ALIGN_HORIZ_RIGHT, {49, 16}}};
  for (const auto& c : cases) {
    CCeButtonST button;
    button.resize(60, 40);
    button.setText("Ok");
    button.SetAlign(c.align);
    button.SetIcon(Solid(kRed), 8, 8);
    const QImage image = button.Snapshot();
    EXPECT_EQ(image.pixel(c.topLeft) & 0xFFFFFF, kRed) << c.align;
    // The offset of 7 reaches the far corner of the 8 x 8 picture, so both corners together prove
    // it is drawn whole.
    EXPECT_EQ(image.pixel(c.topLeft + QPoint(7, 7)) & 0xFFFFFF, kRed) << c.align;
    EXPECT_NE(image.pixel(c.topLeft - QPoint(1, 1)) & 0xFFFFFF, kRed) << c.align;
  }
}

TEST(IconButton, ADisabledCaptionIsEmbossed) {
  CCeButtonST button;
  button.resize(80, 30);
  button.setText(QStringLiteral("确定"));
  button.SetIcon(Solid(kRed), 8, 8);
  // Counts over the whole image because the glyphs' exact pixels depend on the font; for the same
  // reason the checks ask for more than 10 rather than an exact number.
  auto count = [&](QRgb colour) {
    const QImage image = button.Snapshot();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == colour;
    return n;
  };
  // This holds because a flat button at rest has no frame, whose shadow edge would be counted too.
  EXPECT_EQ(count(Sys(COLOR_BTNSHADOW)), 0);
  EXPECT_GT(count(Sys(COLOR_BTNTEXT)), 10);
  button.setEnabled(false);
  EXPECT_GT(count(Sys(COLOR_BTNSHADOW)), 10);
  EXPECT_GT(count(Sys(COLOR_BTNHIGHLIGHT)), 10);
  EXPECT_EQ(count(Sys(COLOR_BTNTEXT)), 0);
  // The picture covers columns 3 to 10 and rows 11 to 18 here, so the point is inside it. With no
  // disabled picture given, the pressed one is shown.
  EXPECT_EQ(At(button, 7, 15), kRed);  // the pressed picture, at the left
}

// Qt delivers the second press of a quick pair as a double-click event instead of a press, so a
// button that ignored it would lose a click. The events are sent by hand to get exactly that
// sequence.
TEST(IconButton, TwoQuickTapsAreTwoClicks) {
  CCeButtonST button;
  button.resize(40, 30);
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  const QPoint at(10, 10), global = button.mapToGlobal(at);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    // A release event reports the buttons still held afterwards, which is none here.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, global, Qt::LeftButton, held, {});
    QCoreApplication::sendEvent(&button, &event);
  }
  EXPECT_EQ(clicks, 2);
}

TEST(IconButton, CheckBoxModeTogglesBeforeTheClickIsHeardAndStaysPressed) {
  CCeButtonST button(nullptr, BS_AUTOCHECKBOX);
  button.resize(40, 30);
  button.SetIcon(Solid(kRed), 8, 8, Solid(kGreen), 8, 8);
  std::vector<BOOL> heard;
  // Reads the check state while the signal is being delivered; the sequence TRUE, FALSE at the end
  // comes out only if the state toggles first.
  QObject::connect(&button, &QPushButton::clicked, [&] { heard.push_back(button.GetCheck()); });
  EXPECT_EQ(At(button, 20, 15), kGreen);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_TRUE(button.GetCheck());
  EXPECT_EQ(At(button, 0, 0), Sys(COLOR_BTNSHADOW));  // drawn pressed
  EXPECT_EQ(At(button, 20, 15), kRed);
  // Column 16, row 11 is the corner of the unshifted picture; with the pressed shift of one pixel
  // it would show the background.
  EXPECT_EQ(At(button, 16, 11), kRed);  // a checked picture does not move
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_FALSE(button.GetCheck());
  EXPECT_EQ(At(button, 0, 0), Sys(COLOR_BTNFACE));
  EXPECT_EQ(heard, (std::vector<BOOL>{TRUE, FALSE}));
}

// Fires the hover timer by hand, so nothing waits for real time. The tick goes by the cursor's
// position, which is why QCursor is set besides sending the move event.
TEST(IconButton, HotTrackingEndsAtTheTimerAfterThePointerLeaves) {
  CCeButtonST button;
  button.resize(40, 30);
  button.move(0, 0);
  button.show();
  QCursor::setPos(button.mapToGlobal(QPoint(5, 5)));
  Move(&button, QPoint(5, 5));
  ASSERT_TRUE(button.IsHot());
  EXPECT_TRUE(FireTimerForTest(button.GetSafeHwnd(), CCeButtonST::kHoverTimer));
  EXPECT_TRUE(button.IsHot());  // still inside
  // The point (100, 100) is outside the 40 x 30 button, and no Leave event is sent, so the tick
  // alone has to end the hot state.
  QCursor::setPos(button.mapToGlobal(QPoint(100, 100)));
  EXPECT_TRUE(FireTimerForTest(button.GetSafeHwnd(), CCeButtonST::kHoverTimer));
  EXPECT_FALSE(button.IsHot());
  // A false result shows that the timer no longer runs once the hot state has ended.
  EXPECT_FALSE(FireTimerForTest(button.GetSafeHwnd(), CCeButtonST::kHoverTimer));
}

// Return typed in the edit box must click the button with the default style and leave the other
// alone. GetDlgCode reports the same distinction, and follows when SetButtonStyle takes the
// default style away.
TEST(IconButton, ADefaultButtonReactsToEnter) {
  QDialog dialog;
  auto* edit = new QLineEdit(&dialog);
  auto* button = new CCeButtonST(&dialog, BS_DEFPUSHBUTTON);
  auto* other = new CCeButtonST(&dialog);
  button->setGeometry(0, 30, 40, 30);
  other->setGeometry(50, 30, 40, 30);
  EXPECT_EQ(button->GetDlgCode(), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(other->GetDlgCode(), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  int clicks = 0, otherClicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
  dialog.show();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 0);
  button->SetButtonStyle(BS_PUSHBUTTON);
  EXPECT_EQ(button->GetDlgCode(), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

// Magenta has equal red and blue, so it is the same number as a COLORREF and as a QRgb and can be
// compared without Sys.
class MagentaButton : public CCeButtonST {
 protected:
  DWORD PaintBackground(HDC dc, const RECT* rect) override {
    FillSolidRect(dc, *rect, RGB(255, 0, 255));
    return 0;
  }
};

TEST(IconButton, ADerivedButtonReplacesTheBackgroundUnderTheBorder) {
  MagentaButton button;
  button.resize(20, 20);
  button.SetFlat(FALSE);
  EXPECT_EQ(At(button, 10, 10), 0xFF00FFu);
  // The corner still shows the highlight, so the frame is drawn after the replaced background.
  EXPECT_EQ(At(button, 0, 0), Sys(COLOR_BTNHIGHLIGHT));
}

// Counts live GDI objects against the number at the start, since others may exist already.
// Replacing three icons by one must take the count from live + 3 to live + 1, so SetIcon deletes
// the old ones.
TEST(IconButton, OwnsItsIcons) {
  const int live = GdiLiveObjectCount();
  {
    CCeButtonST button;
    button.SetIcon(Solid(kRed), 8, 8, Solid(kGreen), 8, 8, Solid(kBlue), 8, 8);
    EXPECT_EQ(GdiLiveObjectCount(), live + 3);
    button.SetIcon(Solid(kRed), 8, 8);
    EXPECT_EQ(GdiLiveObjectCount(), live + 1);
    button.SetIcon(nullptr, 0, 0);
    EXPECT_EQ(GdiLiveObjectCount(), live);
    // The program's blue marker, from its pictures.
    button.resize(32, 32);
    // The zero id stands for no second picture, so just one object is added.
    button.SetIconIds(535, 16, 16, 0, 0, 0);
    EXPECT_EQ(GdiLiveObjectCount(), live + 1);
    EXPECT_EQ(At(button, 16, 16), 0x1F5FBFu);
  }
  // The button was destroyed at the end of the inner scope while it still held an icon, so this
  // checks its destructor.
  EXPECT_EQ(GdiLiveObjectCount(), live);
}

}  // namespace

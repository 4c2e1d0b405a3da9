// The program's compiled-in pictures through the loader: each icon at its
// own and at an asked size, the direction markers pointing their ways, a
// bitmap's pixels, and nothing for an id the program has not.
#include "resources/resource_loader.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcessEnvironment>

#include <cstdlib>
#include <set>
#include <utility>

#include "gdi/gdi.h"
#include "gdi/image_objects.h"
#include "pixels.h"
#include "resources/resource_ids.h"

namespace {

struct ProgramIcon {
  UINT id;
  int side;
};

// The direction markers run north, north-east, ... north-west.
const UINT kNormalMarkers[] = {251, 253, 254, 255, 256, 257, 258, 259};
const UINT kHighResolutionMarkers[] = {666, 670, 667, 671, 668, 672, 669, 673};

const ProgramIcon kProgramIcons[] = {
    {IDI_MARKER_N, 16},       {IDI_MARKER_NE, 16},
    {IDI_MARKER_E, 16},       {IDI_MARKER_SE, 16},
    {IDI_MARKER_S, 16},       {IDI_MARKER_SW, 16},
    {IDI_MARKER_W, 16},       {IDI_MARKER_NW, 16},
    {IDI_MARKER_N_HIRES, 32}, {IDI_MARKER_NE_HIRES, 32},
    {IDI_MARKER_E_HIRES, 32}, {IDI_MARKER_SE_HIRES, 32},
    {IDI_MARKER_S_HIRES, 32}, {IDI_MARKER_SW_HIRES, 32},
    {IDI_MARKER_W_HIRES, 32}, {IDI_MARKER_NW_HIRES, 32},
    {IDI_MARKER_PLAIN, 16},   {IDI_MARKER_PLAIN_HIRES, 32},
    {IDI_NAVI_TARGET, 16},    {IDI_NAVI_TARGET_HIRES, 32},
    {IDI_GPS_POSITION, 16},   {IDI_GPS_POSITION_HIRES, 32},
    {IDI_OFFLINE, 16},        {IDI_OFFLINE_HIRES, 32},
    {IDI_ONLINE, 16},         {IDI_ONLINE_HIRES, 32},
};

TEST(ProgramResources, EveryIconAtItsOwnAndAtAnAskedSize) {
  for (const ProgramIcon& p : kProgramIcons) {
    HICON icon = LoadIcon(ProgramInstance(), p.id);
    ASSERT_NE(icon, nullptr) << p.id;
    EXPECT_EQ(GdiIconImage(icon).size(), QSize(p.side, p.side)) << p.id;
    HICON twice = LoadIconSized(nullptr, p.id, 2 * p.side, 2 * p.side);
    EXPECT_EQ(GdiIconImage(twice).size(), QSize(2 * p.side, 2 * p.side)) << p.id;
    DestroyIcon(icon);
    DestroyIcon(twice);
  }
  HICON wide = LoadIconSized(nullptr, 251, 40, 0);  // 0 keeps the own height
  EXPECT_EQ(GdiIconImage(wide).size(), QSize(40, 16));
  DestroyIcon(wide);
  EXPECT_EQ(LoadIconSized(nullptr, 251, -1, 16), nullptr);
}

// The scaled icon is the picture, smoothed: its opaque middle keeps the
// colour and its transparent corner stays transparent.
TEST(ProgramResources, ScalingKeepsColourAndTransparency) {
  HICON icon = LoadIcon(nullptr, 535);
  HICON big = LoadIconSized(nullptr, 535, 32, 32);
  const QImage own = GdiIconImage(icon), scaled = GdiIconImage(big);
  EXPECT_EQ(scaled.pixel(16, 16), own.pixel(8, 8));
  EXPECT_EQ(qAlpha(own.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(scaled.pixel(0, 0)), 0);
  DestroyIcon(icon);
  DestroyIcon(big);
}

// The north marker turned about its middle by eighths of a turn.
QImage Turned(const QImage& north, int eighths) {
  QImage turned(north.size(), QImage::Format_ARGB32_Premultiplied);
  turned.fill(Qt::transparent);
  QPainter painter(&turned);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPointF middle(north.width() / 2.0, north.height() / 2.0);
  painter.translate(middle);
  painter.rotate(45.0 * eighths);
  painter.translate(-middle);
  painter.drawImage(0, 0, north);
  return turned;
}

int AlphaDifference(const QImage& a, const QImage& b) {
  int sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      sum += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
  return sum;
}

// The way a marker points, 0 north to 7 north-west: the turn of the north
// marker that it is most alike.
int Way(const QImage& marker, const QImage& north) {
  int best = 0;
  for (int eighths = 1; eighths < 8; ++eighths)
    if (AlphaDifference(marker, Turned(north, eighths)) <
        AlphaDifference(marker, Turned(north, best)))
      best = eighths;
  return best;
}

TEST(ProgramResources, DirectionMarkersPointTheirWays) {
  for (const auto& markers : {kNormalMarkers, kHighResolutionMarkers}) {
    HICON northIcon = LoadIcon(nullptr, markers[0]);
    const QImage north = GdiIconImage(northIcon);
    DestroyIcon(northIcon);
    // North is up: the topmost opaque row is a narrow tip in the middle.
    const int side = north.width();
    PixelSet tip;
    for (int y = 0; y < side && tip.empty(); ++y)
      for (int x = 0; x < side; ++x)
        if (qAlpha(north.pixel(x, y)) >= 128) tip.insert({x, y});
    ASSERT_FALSE(tip.empty()) << markers[0];
    EXPECT_EQ(Minus(tip, Box(side / 2 - side / 16, 0, side / 2 + side / 16, side)), PixelSet())
        << markers[0];
    for (int way = 0; way < 8; ++way) {
      HICON icon = LoadIcon(nullptr, markers[way]);
      EXPECT_EQ(Way(GdiIconImage(icon), north), way) << markers[way];
      DestroyIcon(icon);
    }
  }
}

// A marker or button icon is painted in its one colour: wherever it is
// opaque, it is that colour.
TEST(ProgramResources, EveryIconIsOfOneColour) {
  for (const ProgramIcon& p : kProgramIcons) {
    HICON icon = LoadIcon(nullptr, p.id);
    const QImage image = GdiIconImage(icon).convertToFormat(QImage::Format_ARGB32);
    DestroyIcon(icon);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 255) colours.insert(image.pixel(x, y));
    EXPECT_EQ(colours.size(), 1u) << p.id;
  }
}

// The server link's button tells online (green) from offline (red) on
// both screens.
TEST(ProgramResources, TheServerLinkIconsTellOnlineFromOffline) {
  const auto colour = [](UINT id) {
    HICON icon = LoadIcon(nullptr, id);
    const QImage image = GdiIconImage(icon).convertToFormat(QImage::Format_ARGB32);
    DestroyIcon(icon);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 255) return image.pixel(x, y);
    return QRgb(0);
  };
  for (const auto& [online, offline] :
       {std::pair{IDI_ONLINE, IDI_OFFLINE}, std::pair{IDI_ONLINE_HIRES, IDI_OFFLINE_HIRES}}) {
    SCOPED_TRACE(online);
    EXPECT_GT(qGreen(colour(online)), qRed(colour(online)));
    EXPECT_GT(qRed(colour(offline)), qGreen(colour(offline)));
  }
}

// Every icon shows on a grey sheet, scaled up to 64 pixels with its pixels
// kept. With OMBRIX_ARTWORK_SHEET naming a file, the sheet is saved there
// to be looked at.
TEST(ProgramResources, EveryIconShowsOnASheet) {
  constexpr int kCell = 72, kColumns = 8, kGrey = 0x808080;
  const int rows = (std::size(kProgramIcons) + kColumns - 1) / kColumns;
  QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_RGB32);
  sheet.fill(kGrey);
  QPainter painter(&sheet);
  for (size_t i = 0; i < std::size(kProgramIcons); ++i) {
    HICON icon = LoadIcon(nullptr, kProgramIcons[i].id);
    const QImage image = GdiIconImage(icon);
    const QImage big = image.scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation);
    painter.drawImage(QPoint(int(i % kColumns) * kCell + 4, int(i / kColumns) * kCell + 4), big);
    DestroyIcon(icon);
  }
  painter.end();
  for (size_t i = 0; i < std::size(kProgramIcons); ++i) {
    const QImage cell =
        sheet.copy(int(i % kColumns) * kCell, int(i / kColumns) * kCell, kCell, kCell);
    EXPECT_GT(Painted(cell, kGrey).size(), 200u) << kProgramIcons[i].id;
  }
  const QString path = QProcessEnvironment::systemEnvironment().value("OMBRIX_ARTWORK_SHEET");
  if (!path.isEmpty()) {
    EXPECT_TRUE(sheet.save(path));
  }
}

// A list row's buttons (delete, edit, camera; pressed and normal, both
// screens) fill their whole face, and their word is large enough to read:
// its white ink spans at least half the picture's height and width.
TEST(ProgramResources, RowButtonWordsFillTheirButtons) {
  const UINT buttons[] = {498, 499, 500, 501, 510, 511, 512, 513, 661, 662};
  for (const UINT id : buttons) {
    SCOPED_TRACE(id);
    HICON icon = LoadIcon(nullptr, id);
    const QImage image = GdiIconImage(icon).convertToFormat(QImage::Format_ARGB32);
    DestroyIcon(icon);
    ASSERT_FALSE(image.isNull());
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        EXPECT_EQ(qAlpha(pixel), 255) << x << "," << y;
        if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
          ink |= QRect(x, y, 1, 1);
      }
    EXPECT_GE(2 * ink.height(), image.height());
    EXPECT_GE(2 * ink.width(), image.width());
  }
}

TEST(ProgramResources, ABitmapBlitsAsItsPicture) {
  const QImage png(TEST_ARTWORK_DIR "/bitmap-9001.png");
  ASSERT_EQ(png.size(), QSize(24, 20));
  HBITMAP bitmap = LoadBitmap(ProgramInstance(), 9001);
  ASSERT_NE(bitmap, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  Canvas canvas(24, 20);
  ASSERT_TRUE(BitBlt(canvas.dc, 0, 0, 24, 20, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.image, png.convertToFormat(QImage::Format_RGB32));
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

TEST(ProgramResources, NothingForAnIdItHasNot) {
  const int before = GdiLiveObjectCount();
  for (UINT id : {0u, 1u, 250u, 260u, 9001u, 65535u, 1000u}) {
    EXPECT_EQ(LoadIcon(nullptr, id), nullptr) << id;
    EXPECT_EQ(LoadIconSized(nullptr, id, 16, 16), nullptr) << id;
  }
  for (UINT id : {0u, 251u, 535u, 9000u})  // icons are no bitmaps
    EXPECT_EQ(LoadBitmap(nullptr, id), nullptr) << id;
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(ProgramResources, DestroyIconFreesWhatTheLoaderMade) {
  const int before = GdiLiveObjectCount();
  HICON icon = LoadIcon(nullptr, 251);
  HICON sized = LoadIconSized(nullptr, 666, 48, 48);
  HBITMAP bitmap = LoadBitmap(nullptr, 9001);
  EXPECT_EQ(GdiLiveObjectCount(), before + 3);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(DestroyIcon(sized));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

}  // namespace

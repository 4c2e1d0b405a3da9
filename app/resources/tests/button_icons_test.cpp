// The bars' button pictures are the icon theme's designs: a cell of a strip
// shows the design as the SVG renderer draws it, every pixel the design
// covers in the design's colour and every pixel it leaves in the key
// colour, so the bar shows nothing of the key. And no strip of the
// program's pictures is numbered: each names the icons its cells show.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include "resources/resource_ids.h"
#include "resources/resource_picture.h"

namespace {

constexpr QRgb kKey = 0xFFFF00FF;

// The cell of a strip and the design it shows, drawn `pixels` wide and
// high with its top-left corner at (`offset`, `offset`) in the cell
// (negative: the design's empty margin is cut).
struct DesignCell {
  UINT picture;
  int cellWidth;
  int cell;
  const char* design;  // under the theme's folder
  int pixels;
  int offset;
};

const DesignCell kCells[] = {
    {IDB_COMMAND_BAR, 17, 0, "actions/16/gps.svg", 16, 0},         // the command bar
    {IDB_COMMAND_BAR_HIRES, 30, 0, "actions/16/gps.svg", 32, -1},  // high resolution
    {IDB_COMMAND_BAR_HIRES, 30, 8, "actions/16/zoom-fit-best.svg", 32, -1},
    {IDB_BAND_EDIT, 16, 22, "actions/16/edit-delete.svg", 16, 0},           // the editing band
    {IDB_BAND_COLLECT_HIRES, 32, 2, "actions/16/media-record.svg", 32, 0},  // the collection band
    {IDR_TOOL_BAR, 22, 17, "actions/22/network-connect.svg", 22, 0},        // the tool bar
    {IDR_TOOL_BAR_HIRES, 44, 11, "actions/22/compass.svg", 44, 0},          // twice its design
    {IDR_EDIT_TOOL_BAR_HIRES, 44, 29, "actions/22/edit-undo.svg", 44, 0},   // the edit tool bar
};

QImage Rendered(const QString& path, int pixels) {
  QSvgRenderer renderer(path);
  EXPECT_TRUE(renderer.isValid()) << path.toStdString();
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, pixels, pixels));
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(ButtonIcons, ACellShowsItsDesignOverTheKey) {
  for (const DesignCell& c : kCells) {
    SCOPED_TRACE(std::to_string(c.picture) + " cell " + std::to_string(c.cell));
    const QImage strip = ResourcePicture(ProgramInstance(), ResourceKind::Bitmap, c.picture)
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(strip.isNull());
    const QImage cell = strip.copy(c.cell * c.cellWidth, 0, c.cellWidth, strip.height());
    const QImage design = Rendered(QString(ICON_THEME_DIR "/") + c.design, c.pixels);
    int painted = 0;
    for (int y = 0; y < cell.height(); ++y) {
      for (int x = 0; x < cell.width(); ++x) {
        const QRect drawn(c.offset, c.offset, c.pixels, c.pixels);
        const QRgb shown = cell.pixel(x, y);
        const QRgb drawnHere =
            drawn.contains(x, y) ? design.pixel(x - drawn.left(), y - drawn.top()) : QRgb(0);
        const int alpha = qAlpha(drawnHere);
        const QRgb opaque = drawnHere | 0xFF000000u;
        if (alpha == 255) {
          ASSERT_EQ(shown, opaque) << x << "," << y;
        } else if (alpha == 0) {
          ASSERT_EQ(shown, kKey) << x << "," << y;
        } else {  // an edge pixel: all or nothing, never a blend with the key
          ASSERT_TRUE(shown == kKey || shown == opaque) << x << "," << y;
        }
        painted += shown != kKey;
      }
    }
    EXPECT_GT(painted, c.pixels);
  }
}

// The view's buttons are transparent icons: the design as drawn, smooth
// edges and all (the GPS button's, in the theme's own colour; the
// online-status button's are tinted).
TEST(ButtonIcons, AnIconIsItsDesignWithItsEdgesSmoothed) {
  const QImage icon = ResourcePicture(ProgramInstance(), ResourceKind::Icon, 534)
                          .convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(icon, Rendered(ICON_THEME_DIR "/actions/16/mark-location.svg", 32));
}

TEST(ButtonIcons, NoStripIsNumbered) {
  QFile file(ARTWORK_DESCRIPTIONS);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  static const QRegularExpression text(QStringLiteral("text=\"([^\"]*)\""));
  static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
  int strips = 0;
  for (const QString& line : lines) {
    if (line.trimmed().startsWith('#')) continue;
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (line.contains(QStringLiteral("cells="))) {
      ++strips;
      EXPECT_EQ(words.value(3), QStringLiteral("icons")) << line.toStdString();
    }
    const QRegularExpressionMatch found = text.match(line);
    if (!found.hasMatch()) continue;
    for (const QString& part : found.captured(1).split('|'))
      EXPECT_FALSE(number.match(part).hasMatch()) << line.toStdString();
  }
  EXPECT_EQ(strips, 10);  // the command bar, both bands, both tool bars, twice
}

}  // namespace

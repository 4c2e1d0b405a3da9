// Tiles encoded by Qt's own writers in each format the pairs carry, read
// back as the raster reader's rows.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "imaging/tile_buffer.h"

namespace {

constexpr int kSide = 8;

// A tile whose top row is `top` and the rest `rest`, so that the row
// order shows.
QByteArray Encoded(const char* format, QImage::Format depth, QRgb top, QRgb rest, int width = kSide,
                   int height = kSide) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(rest);
  for (int x = 0; x < width; ++x) image.setPixel(x, 0, top);
  image.convertTo(depth);
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&device, format, 100)) << format;
  return bytes;
}

// The rows decoded into a buffer of `stride` bytes a row (tight when 0),
// whose bytes past each row must stay as they were; empty when refused.
std::vector<uint8_t> Decode(const QByteArray& bytes, int bits, int side = kSide,
                            size_t stride = 0) {
  const size_t row = static_cast<size_t>(std::max(side, 0)) * std::max(bits / 8, 1);
  if (stride == 0) stride = row;
  constexpr uint8_t kUntouched = 0xA5;
  std::vector<uint8_t> rows(stride * std::max(side, 0), kUntouched);
  if (!imaging::DecodeTileBuffer(bytes.constData(), static_cast<size_t>(bytes.size()), side, bits,
                                 rows.data(), stride)) {
    for (uint8_t b : rows) EXPECT_EQ(b, kUntouched);
    return {};
  }
  std::vector<uint8_t> tight;
  for (int y = 0; y < side; ++y) {
    tight.insert(tight.end(), rows.begin() + y * stride, rows.begin() + y * stride + row);
    for (size_t x = row; x < stride; ++x) EXPECT_EQ(rows[y * stride + x], kUntouched);
  }
  return tight;
}

TEST(TileBuffer, ReadsEachFormatIntoTightRowsOfTheAskedDepth) {
  using Bytes = std::vector<uint8_t>;
  struct Case {
    const char* format;
    QImage::Format depth;     // as encoded
    QRgb top, rest;           // the colours encoded
    int bits;                 // as asked for
    Bytes wantTop, wantRest;  // one pixel of the top row and of the others
    int tolerance;            // JPEG is lossy
  };
  // The colours above as 32-bit rows hold them: blue, green, red, 0xFF.
  const Bytes dark{0x30, 0x20, 0x10, 0xFF}, light{0xC0, 0xB0, 0xA0, 0xFF};
  const Bytes darkGrey{0x10, 0x10, 0x10, 0xFF}, lightGrey{0xC8, 0xC8, 0xC8, 0xFF};
  const Case cases[] = {
      {"PNG", QImage::Format_RGB32, 0x102030, 0xA0B0C0, 32, dark, light, 0},
      {"BMP", QImage::Format_RGB32, 0x102030, 0xA0B0C0, 32, dark, light, 0},
      {"JPEG", QImage::Format_RGB32, 0x102030, 0xA0B0C0, 32, dark, light, 12},
      // With an alpha channel: decoded apart, then converted into the rows.
      {"PNG", QImage::Format_ARGB32, 0x102030, 0xA0B0C0, 32, dark, light, 0},
      {"PNG", QImage::Format_Grayscale8, 0x101010, 0xC8C8C8, 8, {0x10}, {0xC8}, 0},
      {"BMP", QImage::Format_Indexed8, 0x101010, 0xC8C8C8, 8, {0x10}, {0xC8}, 0},
      {"PNG", QImage::Format_Grayscale8, 0x101010, 0xC8C8C8, 32, darkGrey, lightGrey, 0},
      {"PNG", QImage::Format_RGB32, 0x000000, 0xFFFFFF, 8, {0x00}, {0xFF}, 0},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.format) + " to " + std::to_string(c.bits);
    // Into rows of their own length and into rows of a wider picture.
    const QByteArray encoded = Encoded(c.format, c.depth, c.top, c.rest);
    const Bytes rows = Decode(encoded, c.bits);
    EXPECT_EQ(Decode(encoded, c.bits, kSide, 3 * kSide * 4), rows) << name;
    const size_t pixel = c.bits / 8;
    ASSERT_EQ(rows.size(), kSide * kSide * pixel) << name;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        for (size_t b = 0; b < pixel; ++b) {
          const int want = (y == 0 ? c.wantTop : c.wantRest)[b];
          const int got = rows[(y * kSide + x) * pixel + b];
          ASSERT_LE(std::abs(got - want), c.tolerance) << name << " at " << x << "," << y;
        }
  }
}

// Every pixel of a colour tile, decoded straight into the rows, at widths
// odd and even, into tight rows and into rows of a wider picture.
TEST(TileBuffer, ColourTilesReadAsQtConvertsThem) {
  for (const int side : {1, 4, 7, 9}) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        image.setPixel(x, y, qRgb(x * 37 + y, y * 53 + x, (x ^ y) * 11));
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&device, "PNG"));
    std::vector<uint8_t> expected;
    for (int y = 0; y < side; ++y)
      expected.insert(expected.end(), image.constScanLine(y), image.constScanLine(y) + 4 * side);
    EXPECT_EQ(Decode(bytes, 32, side), expected) << side;
    EXPECT_EQ(Decode(bytes, 32, side, 4 * side + 12), expected) << side;
  }
}

TEST(TileBuffer, RefusesWhatIsNoTileOfThatSide) {
  const QByteArray tile = Encoded("PNG", QImage::Format_RGB32, 0xFF0000, 0x00FF00);
  const QByteArray wide = Encoded("PNG", QImage::Format_RGB32, 0xFF0000, 0x00FF00, kSide * 2);
  const QByteArray cut = tile.left(tile.size() / 2);
  struct Case {
    const char* what;
    QByteArray bytes;
    int side, bits;
  } cases[] = {
      {"wider than the side", wide, kSide, 32},
      {"another side", tile, kSide * 2, 32},
      {"24 bits", tile, kSide, 24},
      {"side 0", tile, 0, 32},
      {"no bytes", QByteArray(), kSide, 32},
      {"no image", QByteArray("not an image at all"), kSide, 32},
      {"cut short", cut, kSide, 32},
  };
  for (const Case& c : cases) EXPECT_TRUE(Decode(c.bytes, c.bits, c.side).empty()) << c.what;
}

}  // namespace

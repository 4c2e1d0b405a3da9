// PNG files drawn onto a white canvas: the opaque pixels land where asked,
// the transparent ones leave the canvas, half-transparent ones blend, a
// size of -1 keeps the image's own, and a picture larger than its place
// is not drawn.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "imaging/png_draw.h"
#include "pixels.h"

namespace {

// 2 x 2: red opaque, fully transparent, half-transparent blue, opaque green.
QByteArray MixedAlphaPng() {
  QImage image(2, 2, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 0, 0, 0));
  image.setPixel(0, 1, qRgba(0, 0, 255, 128));
  image.setPixel(1, 1, qRgba(0, 255, 0, 255));
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&device, "PNG"));
  return bytes;
}

bool Draw(Canvas& canvas, const QByteArray& png, int x, int y, int w, int h) {
  return imaging::PngDraw(canvas.dc, png.constData(), static_cast<int32_t>(png.size()), x, y, w, h);
}

TEST(PngDraw, OwnSizeKeepsAlphaOverTheCanvas) {
  Canvas canvas(4, 4);
  ASSERT_TRUE(Draw(canvas, MixedAlphaPng(), 1, 1, -1, -1));
  EXPECT_EQ(canvas.At(1, 1), 0xFF0000u);
  EXPECT_EQ(canvas.At(2, 1), 0xFFFFFFu);  // transparent: the canvas stays
  EXPECT_EQ(canvas.At(2, 2), 0x00FF00u);
  const QRgb blended = canvas.At(1, 2);
  EXPECT_NEAR(qRed(blended), 127, 2);
  EXPECT_NEAR(qGreen(blended), 127, 2);
  EXPECT_EQ(qBlue(blended), 255);
  EXPECT_EQ(Painted(canvas.image), Minus(Box(1, 1, 3, 3), PixelSet{{2, 1}}));
}

TEST(PngDraw, ScaledToTheSizeAsked) {
  Canvas canvas(4, 4);
  ASSERT_TRUE(Draw(canvas, MixedAlphaPng(), 0, 0, 4, 4));
  EXPECT_EQ(OfColour(canvas.image, 0xFF0000), Box(0, 0, 2, 2));
  EXPECT_EQ(OfColour(canvas.image, 0x00FF00), Box(2, 2, 4, 4));
  EXPECT_EQ(OfColour(canvas.image, 0xFFFFFF), Box(2, 0, 4, 2));
}

TEST(PngDraw, BytesThatAreNoPngDrawNothing) {
  Canvas canvas(4, 4);
  const QByteArray png = MixedAlphaPng();
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"empty", QByteArray()},
               {"text", QByteArray("not a picture")},
               {"cut short", png.left(png.size() / 2)}};
  for (const auto& c : cases) {
    EXPECT_FALSE(Draw(canvas, c.bytes, 0, 0, -1, -1)) << c.name;
  }
  EXPECT_TRUE(Painted(canvas.image).empty());
  EXPECT_FALSE(imaging::PngDraw(nullptr, png.constData(), int32_t(png.size()), 0, 0, -1, -1));
}

// A picture wider or taller than its place (the size asked, or the
// surface where -1 keeps its own) is refused by its header and paints
// nothing; one that fits is drawn, scaled up where asked.
TEST(PngDraw, APictureLargerThanItsPlaceIsRefused) {
  QImage big(64, 48, QImage::Format_ARGB32);
  big.fill(qRgba(255, 0, 0, 255));
  QByteArray png;
  QBuffer device(&png);
  device.open(QIODevice::WriteOnly);
  ASSERT_TRUE(big.save(&device, "PNG"));
  const struct {
    const char* name;
    int canvas, w, h;
    bool drawn;
  } cases[] = {
      {"wider than asked", 80, 32, 48, false},
      {"taller than asked", 80, 64, 32, false},
      {"own size, wider than the surface", 40, -1, -1, false},
      {"own size on a surface it fits", 64, -1, -1, true},
      {"scaled up", 80, 80, 60, true},
  };
  for (const auto& c : cases) {
    Canvas canvas(c.canvas, c.canvas);
    EXPECT_EQ(Draw(canvas, png, 0, 0, c.w, c.h), c.drawn) << c.name;
    EXPECT_EQ(Painted(canvas.image).empty(), !c.drawn) << c.name;
  }
}

}  // namespace

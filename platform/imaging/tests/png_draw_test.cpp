// PNG files drawn onto a white canvas: the opaque pixels land where asked,
// the transparent ones leave the canvas, half-transparent ones blend, and
// a size of -1 keeps the image's own.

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

}  // namespace

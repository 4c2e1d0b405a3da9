// Bitmaps and icons made from Qt images, and an icon's life apart from the
// other objects.
#include "gdi/image_objects.h"
#include "gdi/gdi.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

// Distinct colours with alpha falling to the right: 255, 170, 85, 0.
QImage Gradient() {
  QImage image(4, 3, QImage::Format_ARGB32);
  // Each channel depends on one coordinate: pixel (1, 2) is red 60, green 160, blue 200 with alpha
  // 170, so a swapped axis or channel shows up in a comparison.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgba(60 * x, 80 * y, 200, 255 - 85 * x));
  return image;
}

TEST(ImageObjects, ABitmapKeepsTheImagesColours) {
  const QImage opaque = Gradient().copy(0, 0, 1, 3);  // alpha 255 only
  HBITMAP bitmap = GdiCreateBitmap(opaque);
  ASSERT_NE(bitmap, nullptr);
  BITMAP b{};
  ASSERT_EQ(GetObject(bitmap, sizeof b, &b), int(sizeof b));
  EXPECT_EQ(b.bmWidth, 1);
  EXPECT_EQ(b.bmHeight, 3);
  HDC memory = CreateCompatibleDC(nullptr);
  // The displaced bitmap is kept so that it can go back before the context is deleted; a bitmap
  // that is still selected would be refused by DeleteObject.
  HGDIOBJ previous = SelectObject(memory, bitmap);
  Canvas canvas(1, 3);
  BitBlt(canvas.dc, 0, 0, 1, 3, memory, 0, 0, SRCCOPY);
  // The mask drops the source's alpha byte of 255, since At gives a colour with its top byte
  // clear.
  for (int y = 0; y < 3; ++y) EXPECT_EQ(canvas.At(0, y), opaque.pixel(0, y) & 0xFFFFFF) << y;
  SelectObject(memory, previous);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GdiCreateBitmap(QImage()), nullptr);
}

TEST(ImageObjects, AnIconKeepsItsAlphaAndSize) {
  const QImage image = Gradient();
  HICON icon = GdiCreateIcon(image);
  ASSERT_NE(icon, nullptr);
  const QImage kept = GdiIconImage(icon);
  EXPECT_EQ(kept.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(kept.size(), QSize(4, 3));
  // Column 0 has alpha 255, so premultiplying and converting back loses nothing and the colours
  // can be compared exactly. At a lower alpha, rounding could change them.
  EXPECT_EQ(kept.convertToFormat(QImage::Format_ARGB32).pixel(0, 1), image.pixel(0, 1));
  // Premultiplying scales the colours but not the alpha, so the four steps 255, 170, 85 and 0 must
  // come through exactly.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(qAlpha(kept.pixel(x, 2)), 255 - 85 * x) << x;
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_EQ(GdiCreateIcon(QImage()), nullptr);
}

TEST(ImageObjects, IconsGoOnlyThroughDestroyIcon) {
  const int before = GdiLiveObjectCount();
  HICON icon = GdiCreateIcon(Gradient());
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  EXPECT_EQ(GdiLiveObjectCount(), before + 2);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, icon), nullptr);  // no context holds an icon
  DeleteDC(dc);
  EXPECT_FALSE(DeleteObject(icon));
  EXPECT_FALSE(DestroyIcon(bitmap));
  EXPECT_TRUE(GdiIconImage(bitmap).isNull());
  EXPECT_FALSE(DestroyIcon(GetStockObject(WHITE_BRUSH)));
  // The refused calls above must leave both objects alive: an icon passed to DeleteObject and a
  // bitmap passed to DestroyIcon still count.
  EXPECT_EQ(GdiLiveObjectCount(), before + 2);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GdiLiveObjectCount(), before);
  EXPECT_FALSE(DestroyIcon(icon));  // already gone: refused, not touched
  EXPECT_TRUE(GdiIconImage(icon).isNull());
  EXPECT_FALSE(DestroyIcon(nullptr));
}

}  // namespace

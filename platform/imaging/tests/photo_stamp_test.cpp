// Photos drawn, measured and stamped through Qt's codecs, in a temporary
// folder: sizes from any format Qt reads, the photo scaled into a
// rectangle, stamp texts in red at the top-left and bottom-left corners
// with the font scaled to the photo, the file replaced whole and only when
// a stamped photo could be written.

#include <gtest/gtest.h>

#include <gdi/gdi.h>
#include <gdi/select_guard.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "answer_in_child.h"
#include "geo_path.h"
#include "imaging/photo_stamp.h"
#include "pixels.h"
#include "temp_folder.h"

namespace {

using imaging::ImgTxtInfo;

constexpr QRgb kGrey = 0x808080;

class PhotoStampTest : public ::testing::Test {
 protected:
  void TearDown() override { imaging::SetStampHook({}); }

  Geo_string PathOf(const char* name) const {
    return Geo_PathFromNative(folder.path() + "/" + name);
  }
  // A grey photo of that size saved under `name` in the format its
  // extension names.
  Geo_string SavePhoto(const char* name, int width, int height) const {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kGrey);
    const Geo_string path = PathOf(name);
    EXPECT_TRUE(image.save(Native(path)));
    return path;
  }
  static QString Native(const Geo_string& path) {
    return QString::fromStdString(Geo_PathToNative(path));
  }
  static QByteArray Bytes(const Geo_string& path) {
    QFile file(Native(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Stamps `source` in place with "T" at the top and "B" at the bottom, in
  // the 20-pixel font the picture control uses, for a reference `width`.
  bool Stamp(const Geo_string& source, int format, int referenceWidth = 320) {
    int32_t w = 0, h = 0;
    imaging::GetImgRect(source, format, w, h);  // 0 x 0 for a photo it cannot read
    std::vector<ImgTxtInfo> texts(2);
    texts[0].text = top.c_str();
    texts[0].length = static_cast<int32_t>(top.size() * 2);
    texts[0].y = h;
    texts[1].text = bottom.c_str();
    texts[1].length = static_cast<int32_t>(bottom.size() * 2);
    texts[1].y = 0;
    LOGFONTW log{};
    log.lfHeight = 20;
    log.lfWeight = 600;
    HFONT font = CreateFontIndirect(&log);
    HDC dc = CreateCompatibleDC(nullptr);
    bool stamped = false;
    {
      SelectGuard selected(dc, font);
      stamped = imaging::DrawImgTxtAndSave(source, source, dc, texts, RECT{0, 0, referenceWidth, 1},
                                           format);
    }
    DeleteDC(dc);
    DeleteObject(font);
    return stamped;
  }

  const ombrix_test::TempFolder folder;
  std::wstring top = L"TTTT";
  std::wstring bottom = L"BBBB";
};

bool IsRed(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 100 && qBlue(pixel) < 100; }

// The bounding box of the red pixels inside `area`; empty when none.
QRect RedBox(const QImage& image, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (IsRed(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(PhotoStampTest, ReadsTheSizeOfAnyFormatQtDecodes) {
  for (const char* name : {"a.jpg", "b.bmp", "c.png", "d.JPG"}) {
    SCOPED_TRACE(name);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(imaging::GetImgRect(SavePhoto(name, 37, 23), imaging::kFormatBmp, w, h));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 23);
  }
  QFile bad(Native(PathOf("bad.jpg")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("no picture at all");
  bad.close();
  for (const char* name : {"bad.jpg", "missing.jpg"}) {
    int32_t w = -1, h = -1;
    EXPECT_FALSE(imaging::GetImgRect(PathOf(name), imaging::kFormatJpeg, w, h)) << name;
    EXPECT_EQ(w, -1);
  }
}

TEST_F(PhotoStampTest, DrawsThePhotoScaledIntoTheRectangle) {
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(0xFF0000);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) image.setPixel(x, y, 0x0000FF);
  const Geo_string path = PathOf("halves.png");
  ASSERT_TRUE(image.save(Native(path)));
  Canvas canvas(20, 12);
  ASSERT_TRUE(imaging::Draw(path, canvas.dc, RECT{2, 2, 18, 10}, imaging::kFormatBmp));
  EXPECT_EQ(canvas.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(canvas.At(3, 3), 0xFF0000u);
  EXPECT_EQ(canvas.At(16, 8), 0x0000FFu);
  EXPECT_EQ(canvas.At(18, 10), 0xFFFFFFu);

  Canvas untouched(20, 12);
  EXPECT_FALSE(imaging::Draw(PathOf("missing.png"), untouched.dc, RECT{0, 0, 20, 12}, 1));
  EXPECT_TRUE(Painted(untouched.image).empty());
}

// JPEG for code 3, BMP for every other code, whatever the name says; the
// texts land in red in the top-left and bottom-left corners and nothing
// else changes beyond the codec's noise.
TEST_F(PhotoStampTest, StampsTheCornersAndSavesInTheFormatOfTheCode) {
  const struct {
    const char* name;
    int format;
    const char* magic;
    int noise;
  } cases[] = {{"p.jpg", imaging::kFormatJpeg, "\xFF\xD8", 12},
               {"p.bmp", imaging::kFormatBmp, "BM", 0},
               {"q.jpg", imaging::kFormatBmp, "BM", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Geo_string path = SavePhoto(c.name, 320, 240);
    ASSERT_TRUE(Stamp(path, c.format));
    EXPECT_TRUE(Bytes(path).startsWith(c.magic));
    const QImage stamped(Native(path));
    ASSERT_EQ(stamped.size(), QSize(320, 240));
    const QRect topText = RedBox(stamped, QRect(0, 0, 160, 60));
    const QRect bottomText = RedBox(stamped, QRect(0, 180, 160, 60));
    ASSERT_FALSE(topText.isEmpty());
    ASSERT_FALSE(bottomText.isEmpty());
    EXPECT_LT(topText.top(), 10);
    EXPECT_GT(bottomText.bottom(), 230);
    EXPECT_LT(std::max(topText.left(), bottomText.left()), 6);
    int worst = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const bool nearText = (y < 40 || y >= 200) && x < 90;
        if (nearText) continue;
        const QRgb pixel = stamped.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(pixel) - 0x80), std::abs(qGreen(pixel) - 0x80),
                          std::abs(qBlue(pixel) - 0x80)});
      }
    EXPECT_LE(worst, c.noise);
  }
}

// A photo twice as wide as the reference gets letters twice as tall.
TEST_F(PhotoStampTest, TheFontGrowsWithThePhotoOverTheReference) {
  top = L"T";
  const Geo_string path = SavePhoto("big.bmp", 640, 240);
  ASSERT_TRUE(Stamp(path, imaging::kFormatBmp, 320));
  const int large = RedBox(QImage(Native(path)), QRect(0, 0, 320, 120)).height();
  const Geo_string same = SavePhoto("same.bmp", 640, 240);
  ASSERT_TRUE(Stamp(same, imaging::kFormatBmp, 640));
  const int normal = RedBox(QImage(Native(same)), QRect(0, 0, 320, 120)).height();
  ASSERT_GT(normal, 0);
  EXPECT_NEAR(double(large) / normal, 2.0, 0.4);
}

// A pipe or a folder in a photo's place is no photo: it has no size, is
// not drawn nor stamped, and nothing waits on the pipe.
TEST_F(PhotoStampTest, APipeOrAFolderIsNoPhoto) {
  ASSERT_EQ(mkfifo(Native(PathOf("pipe.jpg")).toStdString().c_str(), 0600), 0);
  ASSERT_TRUE(QDir(Native(PathOf(""))).mkdir("folder.jpg"));
  for (const char* name : {"pipe.jpg", "folder.jpg"}) {
    const std::optional<int> done = ombrix_test::AnswerInChild([&] {
      int32_t w = 0, h = 0;
      HDC dc = CreateCompatibleDC(nullptr);
      const int read = int(imaging::GetImgRect(PathOf(name), imaging::kFormatJpeg, w, h)) +
                       int(imaging::Draw(PathOf(name), dc, RECT{0, 0, 10, 10}, 0)) +
                       int(Stamp(PathOf(name), imaging::kFormatJpeg));
      DeleteDC(dc);
      return read;
    });
    EXPECT_EQ(done, 0) << name;
  }
}

TEST_F(PhotoStampTest, NothingIsWrittenWhenTheSourceCannotBeDecoded) {
  QFile bad(Native(PathOf("bad.jpg")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("no picture at all");
  bad.close();
  bool hooked = false;
  imaging::SetStampHook([&hooked] { hooked = true; });
  EXPECT_FALSE(Stamp(PathOf("bad.jpg"), imaging::kFormatJpeg));
  EXPECT_EQ(Bytes(PathOf("bad.jpg")), QByteArray("no picture at all"));
  EXPECT_FALSE(hooked);
}

// The hook runs once the texts are drawn, while the file still holds the
// photo as taken.
TEST_F(PhotoStampTest, TheHookRunsBeforeTheFileIsReplaced) {
  const Geo_string path = SavePhoto("h.bmp", 64, 48);
  const QByteArray taken = Bytes(path);
  int calls = 0;
  imaging::SetStampHook([&] {
    ++calls;
    EXPECT_EQ(Bytes(path), taken);
  });
  ASSERT_TRUE(Stamp(path, imaging::kFormatBmp));
  EXPECT_EQ(calls, 1);
  EXPECT_NE(Bytes(path), taken);
}

}  // namespace

// The splash screen: which picture it looks for, how it ends, and what it
// shows when the picture cannot be read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include "frame/splash_dlg.h"
#include "geo_path.h"
#include "ui/modal_run.h"
#include "win/testing/fire_timer.h"

namespace {

// An empty name gives the picture folder itself, which the constructor below uses to create it.
QString ProgramPath(const QString& name) {
  return QString::fromStdWString(Geo_GetProgramFolder()) + "/res/back/" + name;
}

// The program folder's splash pictures while the object lives.
class SplashPictures {
 public:
  SplashPictures() { QDir().mkpath(ProgramPath("")); }
  // Removes both names whether or not they were written, so a test cannot leave a picture behind
  // for the next one. The folder stays.
  ~SplashPictures() {
    QFile::remove(ProgramPath("Ombrix240.bmp"));
    QFile::remove(ProgramPath("Ombrix480.bmp"));
  }
  // A picture of two halves, left `left` and right green.
  static QImage Picture(QRgb left) {
    QImage image(240, 320, QImage::Format_RGB32);
    // Green goes everywhere first and the loop then overwrites columns 0 to 119. Two different
    // halves make a picture drawn mirrored or shifted sideways fail the comparison.
    image.fill(0xFF00C000);
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 120; ++x) image.setPixel(x, y, left);
    return image;
  }
  // A failed assertion here is recorded and leaves only this helper, so the calling test runs on.
  void Write(const QString& name, QRgb left) {
    ASSERT_TRUE(Picture(left).save(ProgramPath(name), "BMP"));
  }
  // The file exists under a picture's name but holds no bitmap, so finding it works and reading it
  // fails.
  void WriteText(const QString& name) {
    QFile file(ProgramPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
  }
};

TEST(SplashScreen, PicksThePictureForTheScreenWidth) {
  SplashPictures pictures;
  const std::wstring narrow = Geo_GetProgramFolder() + L"/res/back/Ombrix240.bmp";
  const std::wstring wide = Geo_GetProgramFolder() + L"/res/back/Ombrix480.bmp";
  // Width 400 is the last to take the narrow picture and 401 the first to take the wide one.
  // Neither stands in for the other: at 400 with only the wide file present the path is empty.
  const struct {
    bool narrowExists, wideExists;
    int width;
    std::wstring path;
  } cases[] = {
      {true, true, 240, narrow}, {true, true, 400, narrow}, {true, true, 401, wide},
      {true, true, 480, wide},   {false, true, 400, L""},   {true, false, 401, L""},
      {false, false, 240, L""},
  };
  for (const auto& c : cases) {
    // Write only adds files, so both are removed first to keep one case's pictures out of the
    // next.
    QFile::remove(ProgramPath("Ombrix240.bmp"));
    QFile::remove(ProgramPath("Ombrix480.bmp"));
    if (c.narrowExists) pictures.Write("Ombrix240.bmp", 0xFFFF0000);
    if (c.wideExists) pictures.Write("Ombrix480.bmp", 0xFF0000FF);
    EXPECT_EQ(CSplashDlg::GetSplashPath(c.width), c.path)
        << c.narrowExists << c.wideExists << " " << c.width;
  }
}

// The build puts a picture for each screen into its program folder, the
// folder of the programs it builds.
TEST(SplashScreen, TheBuildInstallsAPictureForEachScreen) {
  const QDir back(QCoreApplication::applicationDirPath() + "/res/back");
  const struct {
    const char* name;
    QSize size;
  } cases[] = {{"Ombrix240.bmp", {240, 320}}, {"Ombrix480.bmp", {480, 640}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImageReader reader(back.filePath(c.name));
    EXPECT_EQ(reader.format(), "bmp");
    const QImage picture = reader.read();
    // A picture that could not be read is a null image of size 0 by 0, so this check catches that
    // too.
    EXPECT_EQ(picture.size(), c.size);
  }
}

// Each case ends the dialog in a different way, and all must give the same result 1, Escape
// included, which in an ordinary dialog means cancel.
TEST(SplashScreen, ShowsThePictureAndEndsWith1AfterItsTimeOrAtAKeyOrButton) {
  SplashPictures pictures;
  pictures.Write("Ombrix240.bmp", 0xFFFF0000);
  const struct {
    const char* name;
    std::function<void(CDialog&)> end;
  } cases[] = {
      {"time", [](CDialog& d) { ASSERT_TRUE(FireTimerForTest(d.GetSafeHwnd(), 1)); }},
      {"key", [](CDialog& d) { QTest::keyClick(&d, Qt::Key_A); }},
      {"escape", [](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"system key", [](CDialog& d) { QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier); }},
      {"left",
       [](CDialog& d) {
         QTest::mousePress(&d, Qt::LeftButton, {}, {100, 100});
       }},
      {"right",
       [](CDialog& d) {
         QTest::mousePress(&d, Qt::RightButton, {}, {10, 300});
       }},
      {"middle",
       [](CDialog& d) {
         QTest::mousePress(&d, Qt::MiddleButton, {}, {200, 5});
       }},
  };
  for (const auto& c : cases) {
    CSplashDlg splash;
    QImage shown;
    // The script has to be set before DoModal, which does not return until the dialog ends. It
    // grabs the picture before ending the dialog, while there is still a window to grab.
    ScriptDialog(CSplashDlg::kTemplateId, [&](CDialog& d) {
      EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      EXPECT_EQ(d.size(), QSize(240, 320));
      shown = d.grab().toImage();
      c.end(d);
    });
    EXPECT_EQ(splash.DoModal(), 1) << c.name;
    // The script refers to this round's locals, so it is dropped before they go out of scope.
    ClearDialogScripts();
    // The whole screen is the picture: no caption strip over it.
    ASSERT_EQ(shown.size(), QSize(240, 320)) << c.name;
    // Both sides need the same pixel format, because images of different formats compare as
    // unequal.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), SplashPictures::Picture(0xFFFF0000))
        << c.name;
  }
}

TEST(SplashScreen, AnUnreadablePictureGivesTheDialogWithoutItUntilATap) {
  SplashPictures pictures;
  pictures.WriteText("Ombrix240.bmp");
  // Makes sure the file is found, so that what follows tests a failed read and not a missing
  // picture.
  ASSERT_FALSE(CSplashDlg::GetSplashPath(240).empty());
  CSplashDlg splash;
  ScriptDialog(CSplashDlg::kTemplateId, [](CDialog& d) {
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(FireTimerForTest(d.GetSafeHwnd(), 1));  // no time limit
    const QImage shown = d.grab().toImage();
    // With no picture drawn, the pixel has the dialog's plain window colour.
    EXPECT_EQ(shown.pixel(200, 160), d.palette().color(QPalette::Window).rgb());
    QTest::mousePress(&d, Qt::LeftButton, {}, {100, 100});
  });
  EXPECT_EQ(splash.DoModal(), 1);
}

}  // namespace

// The artwork generator run as the build runs it: the same descriptions
// give the same bytes, the pictures show what their lines say, and a line
// it cannot read stops it with a message naming the line.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "peer_program.h"
#include "temp_folder.h"

using ombrix_test::ProgramRun;
using ombrix_test::RunProgram;
using ombrix_test::TempFolder;

namespace {

// Every shape, both kinds, text, outline, mark and a strip of cells.
const char kEveryFeature[] =
    "# all shapes\n"
    "icon 1 16x16 disc fill=#ff0000\n"
    "bitmap 2 20x10 square fill=#00ff00 back=#0000ff\n"
    "icon 3 32x32 square fill=#000000 mark=#ff0000\n"
    "icon 4 32x32 disc fill=#000000 line=#ffffff\n"
    "icon 5 32x32 square fill=#000000 text=\"W W\" ink=#ffffff\n"
    "   \n"
    "icon 6 24x24 diamond fill=#808080\n"
    "icon 7 24x24 pin fill=#808080\n"
    "icon 8 24x24 flag fill=#808080\n"
    "icon 9 24x24 target fill=#808080\n"
    "icon 10 24x24 arrow-sw fill=#808080\n"
    "bitmap 11 54x72 pin fill=#123456 text=\"\xe5\x9b\xbe\"\n"
    "bitmap 12 36x12 square cells=3 fill=#00ff00 back=#ff00ff text=\"1|2|3\"\n"
    "bitmap 13 32x16 icons cells=2 back=#ff00ff "
    "icons=\"actions/gps|own/point+own/dot~#27ae60\"\n"
    "icon 14 32x32 icons icons=\"actions/gps~#2040ff\"\n"
    "palette pair \"actions/gps|own/point+own/dot~#27ae60\"\n"
    "bitmap 15 32x16 icons cells=2 back=#ff00ff icons=@pair\n";

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The generator with the icon theme the build gives it.
ProgramRun Artwork(std::vector<std::string> args) {
  args.insert(args.begin(), {ARTWORK_PATH, "--icons", ICON_THEME_DIR});
  return RunProgram(args);
}

// The chunk types of a PNG file, in order.
std::vector<std::string> Chunks(const std::string& png) {
  std::vector<std::string> types;
  for (size_t at = 8; at + 8 <= png.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(png.data() + at);
    const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
    types.push_back(png.substr(at + 4, 4));
    at += 12 + length;
  }
  return types;
}

TEST(ArtworkGenerator, SameDescriptionsGiveTheSameBytes) {
  TempFolder folder;
  WriteFile(folder.join("pictures.txt"), kEveryFeature);
  std::string runs[2];
  for (int run = 0; run < 2; ++run) {
    const std::string out = folder.join("run" + std::to_string(run));
    ProgramRun result = Artwork({"--qrc", out + "/list.qrc", "--library", out + "/library.cpp",
                                 folder.join("pictures.txt"), out});
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* name : {"icon-1.png", "bitmap-2.png", "icon-5.png", "bitmap-11.png",
                             "bitmap-13.png", "icon-14.png", "list.qrc", "library.cpp"})
      runs[run] += ReadFile(out + "/" + name) + "|";
  }
  EXPECT_GT(runs[0].size(), 1000u);
  EXPECT_EQ(runs[0], runs[1]);
  // Nothing that changes between runs or machines' settings is written.
  const std::string png = ReadFile(folder.join("run0/icon-5.png"));
  for (const std::string& chunk : Chunks(png))
    EXPECT_TRUE(std::set<std::string>({"IHDR", "pHYs", "IDAT", "IEND"}).count(chunk)) << chunk;
}

QRgb At(const QImage& image, int x, int y) {
  return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

TEST(ArtworkGenerator, PicturesShowWhatTheirLinesSay) {
  TempFolder folder;
  WriteFile(folder.join("pictures.txt"), kEveryFeature);
  ProgramRun result = Artwork({folder.join("pictures.txt"), folder.path()});
  ASSERT_EQ(result.status, 0) << result.errors;
  auto picture = [&](const char* name) {
    return QImage(QString::fromStdString(folder.join(name)));
  };

  const QImage disc = picture("icon-1.png");
  EXPECT_TRUE(disc.hasAlphaChannel());
  EXPECT_EQ(qAlpha(At(disc, 0, 0)), 0);  // an icon's background is transparent
  EXPECT_EQ(At(disc, 8, 8), 0xFFFF0000u);

  const QImage square = picture("bitmap-2.png");
  EXPECT_FALSE(square.hasAlphaChannel());
  EXPECT_EQ(square.size(), QSize(20, 10));
  EXPECT_EQ(At(square, 0, 0), 0xFF0000FFu);  // the back colour
  EXPECT_EQ(At(square, 10, 5), 0xFF00FF00u);
  // An opaque picture is stored as 24-bit RGB: PNG colour type 2.
  const std::string bytes = ReadFile(folder.join("bitmap-2.png"));
  EXPECT_EQ(bytes[24], 8);
  EXPECT_EQ(bytes[25], 2);

  EXPECT_EQ(At(picture("icon-3.png"), 26, 6), 0xFFFF0000u);  // mark, top right
  EXPECT_EQ(At(picture("icon-3.png"), 6, 26), 0xFF000000u);
  EXPECT_EQ(At(picture("icon-4.png"), 16, 2), 0xFFFFFFFFu);  // outline on the rim
  EXPECT_EQ(At(picture("icon-4.png"), 16, 16), 0xFF000000u);

  int inked = 0;  // the text lands in the middle
  const QImage text = picture("icon-5.png");
  for (int y = 8; y < 24; ++y)
    for (int x = 4; x < 28; ++x) inked += qRed(At(text, x, y)) > 128;
  EXPECT_GT(inked, 20);

  // Every shape paints its middle band, and no two alike.
  std::set<QByteArray> shapes;
  for (const char* name : {"icon-6.png", "icon-7.png", "icon-8.png", "icon-9.png", "icon-10.png"}) {
    const QImage shape = picture(name);
    EXPECT_EQ(shape.size(), QSize(24, 24)) << name;
    shapes.insert(
        QByteArray(reinterpret_cast<const char*>(shape.constBits()), shape.sizeInBytes()));
  }
  EXPECT_EQ(shapes.size(), 5u);
  EXPECT_EQ(picture("bitmap-11.png").size(), QSize(54, 72));

  // A strip: a shape in each cell, each its own text, and over the magenta
  // key only the key, the fill and the ink, no smoothed edge between them.
  const QImage strip = picture("bitmap-12.png");
  ASSERT_EQ(strip.size(), QSize(36, 12));
  std::set<QRgb> colours;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 36; ++x) colours.insert(At(strip, x, y));
  EXPECT_EQ(colours, (std::set<QRgb>{0xFFFF00FF, 0xFF00FF00, 0xFFFFFFFF}));
  std::set<QByteArray> cells;
  for (int cell = 0; cell < 3; ++cell) {
    EXPECT_EQ(At(strip, cell * 12, 0), 0xFFFF00FFu) << cell;
    EXPECT_EQ(At(strip, cell * 12 + 2, 6), 0xFF00FF00u) << cell;
    const QImage part = strip.copy(cell * 12, 0, 12, 12);
    cells.insert(QByteArray(reinterpret_cast<const char*>(part.constBits()), part.sizeInBytes()));
  }
  EXPECT_EQ(cells.size(), 3u);  // the texts tell them apart

  // Icons over the key: every pixel the key or fully painted, none a blend
  // of the two. The theme's design in its text colour (a half-covered edge
  // pixel unblended to within rounding); the own pictograms with their
  // tinted mark on a white rim.
  const QImage icons = picture("bitmap-13.png");
  const QRgb kKey = 0xFFFF00FF;
  auto near = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
  };
  std::set<QRgb> second;
  int painted = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QRgb first = At(icons, x, y);
      EXPECT_TRUE(first == kKey || near(first, 0xFF232629)) << x << "," << y;
      painted += first != kKey;
      const QRgb own = At(icons, 16 + x, y);
      second.insert(own);
      EXPECT_FALSE(own != kKey && qRed(own) > 0x80 && qBlue(own) > 0x80 && qGreen(own) < 0x60)
          << x << "," << y;
    }
  EXPECT_GT(painted, 16);
  EXPECT_TRUE(second.count(kKey) && second.count(0xFF27AE60) && second.count(0xFFFFFFFF) &&
              second.count(0xFF232629));
  // A tint replaces the text colour; an icon keeps its smooth edges.
  const QImage tinted = picture("icon-14.png");
  std::set<int> alphas;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb pixel = At(tinted, x, y);
      alphas.insert(qAlpha(pixel));
      if (qAlpha(pixel) == 255) {
        EXPECT_EQ(pixel, 0xFF2040FFu) << x << "," << y;
      }
    }
  EXPECT_GT(alphas.size(), 2u);

  // A palette's cells are those written out in place.
  EXPECT_EQ(picture("bitmap-15.png"), icons);
}

struct BadLine {
  const char* line;
  const char* message;  // part of what the generator says
};

TEST(ArtworkGenerator, RefusesALineItCannotRead) {
  const BadLine cases[] = {
      {"picture 1 16x16 disc fill=#000000", "unknown kind 'picture'"},
      {"icon 0 16x16 disc fill=#000000", "id '0' is not a number from 1 to 65535"},
      {"icon 65536 16x16 disc fill=#000000", "id '65536'"},
      {"icon 12a 16x16 disc fill=#000000", "id '12a'"},
      {"icon -1 16x16 disc fill=#000000", "id '-1'"},
      {"icon 1 16 disc fill=#000000", "size '16' is not WIDTHxHEIGHT"},
      {"icon 1 0x16 disc fill=#000000", "width '0'"},
      {"icon 1 16x3000 disc fill=#000000", "height '3000'"},
      {"icon 1 16x16 blob fill=#000000", "unknown shape 'blob'"},
      {"icon 1 16x16 arrow-up fill=#000000", "unknown arrow direction in 'arrow-up'"},
      {"icon 1 16x16 disc fill=#00000", "fill '#00000' is not a colour #rrggbb"},
      {"icon 1 16x16 disc fill=red", "fill 'red'"},
      {"icon 1 16x16 disc fill=#00000g", "fill '#00000g'"},
      {"icon 1 16x16 disc line=#000000", "fill=#rrggbb is required"},
      {"icon 1 16x16 disc fill=#000000 fill=#ffffff", "fill given twice"},
      {"icon 1 16x16 disc fill=#000000 size=3", "unknown attribute 'size'"},
      {"icon 1 16x16 disc fill=#000000 bold", "'bold' is not name=value"},
      {"icon 1 16x16 disc fill=#000000 text=\"open", "a quote is not closed"},
      {"icon 1 16x16 disc fill=#000000 text=N", "text must be a non-empty quoted"},
      {"icon 1 16x16 disc fill=#000000 text=\"\"", "text must be a non-empty quoted"},
      {"icon 1 16x16 disc fill=#000000 text=\"\xff\"", "text is not UTF-8"},
      {"icon 1 16x16", "expected: kind id WIDTHxHEIGHT shape"},
      {"icon 1 30x10 disc fill=#000000 cells=4", "width 30 does not divide into 4 cells"},
      {"icon 1 30x10 disc fill=#000000 cells=0", "cells '0' is not a number from 1"},
      {"icon 1 30x10 disc fill=#000000 cells=3 text=\"a|b\"", "text has 2 parts for 3 cells"},
      {"icon 2 16x16 disc fill=#000000", "id 2 already described on line 2"},
      {"icon 1 16x16 icons", "icons=\"...\" goes with the shape icons"},
      {"icon 1 16x16 disc fill=#000000 icons=\"actions/gps\"",
       "icons=\"...\" goes with the shape icons"},
      {"icon 1 32x16 icons cells=2 icons=\"actions/gps|own/point|own/dot\"",
       "icons has 3 parts for 2 cells"},
      {"icon 1 16x16 icons icons=\"gps\"", "icon 'gps' is not FOLDER/NAME"},
      {"icon 1 16x16 icons icons=\"actions/gps~red\"", "icon 'actions/gps~red'"},
      {"icon 1 16x16 icons icons=\"own/compass\"", "no own pictogram 'compass'"},
      {"icon 1 16x16 icons icons=\"actions/no-such-icon\"",
       "the icon theme has no 'actions/no-such-icon'"},
      {"palette cells", "expected: palette NAME"},
      {"icon 1 16x16 icons icons=@none", "no palette 'none' described"},
      // Drawn for 22 pixels only: no whole multiple fits 16.
      {"icon 1 16x16 icons icons=\"actions/transform-browse\"",
       "no size of 'actions/transform-browse' fits 16x16"},
  };
  TempFolder folder;
  for (const BadLine& c : cases) {
    // The bad line is line 3, after a comment and a good line.
    WriteFile(folder.join("bad.txt"),
              std::string("# pictures\nicon 2 8x8 disc fill=#ffffff\n") + c.line + "\n");
    ProgramRun result = Artwork({folder.join("bad.txt"), folder.join("out")});
    EXPECT_EQ(result.status, 1) << c.line;
    EXPECT_NE(result.errors.find(std::string("bad.txt:3: ") + c.message), std::string::npos)
        << c.line << "\n"
        << result.errors;
  }
}

TEST(ArtworkGenerator, RefusesWhatItCannotMake) {
  TempFolder folder;
  WriteFile(folder.join("empty.txt"), "# nothing yet\n\n");
  WriteFile(folder.join("two_kinds.txt"),
            "icon 5 8x8 disc fill=#ffffff\nbitmap 5 8x8 disc fill=#ffffff\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{folder.join("empty.txt"), folder.join("out")}, 1, "empty.txt: describes no picture"},
      {{"--library", folder.join("lib.cpp"), folder.join("two_kinds.txt"), folder.join("out")},
       1,
       "two_kinds.txt:2: an icon library has one id space; id 5 is already on line 1"},
      {{folder.join("absent.txt"), folder.join("out")}, 1, "cannot read"},
      {{folder.join("empty.txt")}, 2, "usage: artwork"},
      {{"--png", folder.join("empty.txt"), folder.join("out")}, 2, "usage: artwork"},
  };
  // Kinds keep their ids apart in a program; only a library refuses a shared one.
  EXPECT_EQ(Artwork({folder.join("two_kinds.txt"), folder.join("out")}).status, 0);
  for (const Case& c : cases) {
    ProgramRun result = Artwork(c.args);
    EXPECT_EQ(result.status, c.status) << c.message;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
  }
}

}  // namespace

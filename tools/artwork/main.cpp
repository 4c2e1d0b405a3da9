// The artwork generator: paints the pictures a description file names
// (see description.cpp) and writes each as OUTDIR/<kind>-<id>.png, and on
// request the resource list that compiles them into a program (--qrc) or
// the source of an icon library that gives them by id (--library); --bmp
// writes each as OUTDIR/<kind>-<id>.bmp besides, for pictures the program
// reads as files. The icon theme whose designs the descriptions name is
// the folder --icons gives.
//
// Runs at build time; off screen whatever the environment says, since the
// text needs a QGuiApplication but no display.
#include "description.h"
#include "outputs.h"
#include "painting.h"
#include "theme_icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

struct Options {
  QString descriptions;
  QString folder;
  QString qrc;       // empty: not written
  QString library;   // empty: not written
  QString icons;     // the icon theme's folder
  bool bmp = false;  // BMP files beside the PNG files
};

bool ReadOptions(int argc, char** argv, Options* options) {
  std::vector<QString> plain;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == "--qrc" && i + 1 < argc)
      options->qrc = QString::fromLocal8Bit(argv[++i]);
    else if (arg == "--library" && i + 1 < argc)
      options->library = QString::fromLocal8Bit(argv[++i]);
    else if (arg == "--icons" && i + 1 < argc)
      options->icons = QString::fromLocal8Bit(argv[++i]);
    else if (arg == "--bmp")
      options->bmp = true;
    else if (arg.startsWith("--"))
      return false;
    else
      plain.push_back(arg);
  }
  if (plain.size() != 2) return false;
  options->descriptions = plain[0];
  options->folder = plain[1];
  return true;
}

void Write(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                             file.errorString().toStdString());
}

// The picture, or a DescriptionError naming the line that described it.
QImage Painted(const Artwork& picture, const IconTheme& theme, const QString& source) {
  try {
    return PaintArtwork(picture, theme);
  } catch (const std::runtime_error& e) {
    throw DescriptionError(source.toStdString() + ":" + std::to_string(picture.lineNumber) + ": " +
                           e.what());
  }
}

int Generate(const Options& options, int argc, char** argv) {
  QFile input(options.descriptions);
  if (!input.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + options.descriptions.toStdString() + ": " +
                             input.errorString().toStdString());
  const QString source = QFileInfo(options.descriptions).fileName();
  const std::vector<Artwork> pictures =
      ParseDescriptions(input.readAll().toStdString(), source.toStdString());
  if (!QDir().mkpath(options.folder))
    throw std::runtime_error("cannot make the folder " + options.folder.toStdString());

  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const IconTheme theme(options.icons);
  std::vector<QByteArray> pngs;
  for (const Artwork& picture : pictures) {
    const QImage image = Painted(picture, theme, source);
    pngs.push_back(PngBytes(image));
    const QDir folder(options.folder);
    const QString name = ArtworkFileName(picture);
    Write(folder.filePath(name), pngs.back());
    if (options.bmp)
      Write(folder.filePath(QFileInfo(name).completeBaseName() + ".bmp"), BmpBytes(image));
  }
  if (!options.qrc.isEmpty())
    Write(options.qrc,
          ResourceList(pictures, options.folder, QFileInfo(options.qrc).absolutePath()));
  if (!options.library.isEmpty()) Write(options.library, LibrarySource(pictures, pngs, source));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: artwork [--qrc FILE] [--library FILE] [--icons THEME] [--bmp] "
                 "DESCRIPTIONS OUTDIR\n");
    return 2;
  }
  try {
    return Generate(options, argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artwork: %s\n", e.what());
    return 1;
  }
}

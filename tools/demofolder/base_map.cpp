/*
 * Paints the sample scene into one square image, cuts it into PNG tiles at three levels in a
 * temporary folder, and has a Python script pack them into an .rsd file. The painters work in
 * scene metres, and a transform made from the map frame takes these to pixels. The same Square
 * yields that transform and the origin and resolution given to the packer, so the picture and its
 * map position agree. Failures come back as false with a text in `error`.
 */
#include "base_map.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <vector>

// POSIX leaves this declaration to the program; it passes our environment on to the packer.
extern char** environ;

namespace base_map {

namespace {

using sample_scene::Offset;

// Three levels of 256-pixel tiles: 1024 pixels a side at the finest.
constexpr int kLevels = 3;
constexpr int kTile = 256;
constexpr int kFinest = kTile << (kLevels - 1);

// The raster's square in map units: it holds the whole scene.
struct Square {
  double left;
  // The largest y, as map y grows upwards while pixel rows count downwards.
  double top;
  double unitsPerPixel;
};

// Takes the bounds of all four projected corners, since a frame may turn the scene, and pads the
// shorter side equally at both ends. An extent 1000 wide and 900 high gives side 1000, a top 50
// above maxY and 1000 / 1024 = 0.977 units per pixel.
Square SquareAround(const MapFrame& frame) {
  const double h = sample_scene::kHalfSide;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const Offset corner : {Offset{-h, -h}, Offset{h, -h}, Offset{h, h}, Offset{-h, h}}) {
    const MapPoint p = frame(corner);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const double side = std::max(maxX - minX, maxY - minY);
  return {minX - (side - (maxX - minX)) / 2, maxY + (side - (maxY - minY)) / 2, side / kFinest};
}

// Scene metres to pixels of the finest level. Over a kilometre both
// frames the sample uses are affine to well under a pixel.
QTransform ScenePixels(const MapFrame& frame, const Square& square) {
  const auto pixel = [&](Offset at) {
    const MapPoint p = frame(at);
    return QPointF((p.x - square.left) / square.unitsPerPixel,
                   (square.top - p.y) / square.unitsPerPixel);
  };
  // Three points fix an affine map: the origin and the pixel shift per metre east and north. With
  // one map unit per metre and a 1000-unit square, e is (1.024, 0) and n is (0, -1.024), the minus
  // turning north upwards.
  const QPointF o = pixel({0, 0});
  const QPointF e = (pixel({100, 0}) - o) / 100;
  const QPointF n = (pixel({0, 100}) - o) / 100;
  return QTransform(e.x(), e.y(), n.x(), n.y(), o.x(), o.y());
}

QPolygonF Polyline(const std::vector<Offset>& points) {
  QPolygonF line;
  for (const Offset& at : points) line << QPointF(at.east, at.north);
  return line;
}

QColor CropColour(const std::wstring& crop) {
  if (crop == L"水稻") return QColor(0x5f, 0x9a, 0x3c);
  if (crop == L"小麦") return QColor(0xc9, 0xb4, 0x5a);
  if (crop == L"油菜") return QColor(0xd8, 0xcc, 0x3a);
  return QColor(0x7a, 0xa8, 0x4e);
}

// Meadow with speckles from a fixed sequence, so every build paints the
// same picture.
void PaintGround(QPainter& painter) {
  painter.fillRect(QRectF(-1000, -1000, 2000, 2000), QColor(0x8d, 0xa6, 0x6a));
  std::uint32_t state = 12345;
  const auto next = [&state] {
    // Unsigned overflow wraps, which the sequence relies on. The low bits of such a generator
    // repeat after few steps, so they are shifted out.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int i = 0; i < 6000; ++i) {
    // Each draw has its own statement: inside one argument list the order of calls is unspecified,
    // and another compiler could paint another picture. Positions run from -700 to 699.9, shades
    // from -20 to 19, which keeps the colour parts within 0 to 255.
    const double east = double(next() % 14000) / 10 - 700;
    const double north = double(next() % 14000) / 10 - 700;
    const int shade = int(next() % 40) - 20;
    painter.fillRect(QRectF(east, north, 3, 3),
                     QColor(0x8d + shade, 0xa6 + shade, 0x6a + shade / 2));
  }
}

void PaintParcels(QPainter& painter) {
  for (const sample_scene::Parcel& parcel : sample_scene::Parcels()) {
    const QPolygonF ring = Polyline(parcel.ring);
    painter.setPen(QPen(QColor(0x6b, 0x5a, 0x3a), 1.5));
    painter.setBrush(CropColour(parcel.crop));
    painter.drawPolygon(ring);
    // Furrows, clipped to the parcel.
    painter.save();
    QPainterPath clip;
    clip.addPolygon(ring);
    painter.setClipPath(clip);
    painter.setPen(QPen(CropColour(parcel.crop).darker(115), 1));
    for (double north = -500; north < 500; north += 6)
      painter.drawLine(QPointF(-500, north), QPointF(500, north + 25));
    // Drops the clip, which would otherwise still cut the river, roads and buildings painted
    // later.
    painter.restore();
  }
}

void PaintRiver(QPainter& painter) {
  QPainterPath river;
  const std::vector<Offset>& bends = sample_scene::River();
  river.moveTo(bends.front().east, bends.front().north);
  // Each inner bend only steers a curve that ends halfway to the next bend, so neighbouring curves
  // meet without a kink. Bends A, B, C, D give a curve by B to the middle of BC, one by C to the
  // middle of CD, then a line to D.
  for (std::size_t i = 1; i + 1 < bends.size(); ++i) {
    const QPointF via(bends[i].east, bends[i].north);
    const QPointF to((bends[i].east + bends[i + 1].east) / 2,
                     (bends[i].north + bends[i + 1].north) / 2);
    river.quadTo(via, to);
  }
  river.lineTo(bends.back().east, bends.back().north);
  painter.setBrush(Qt::NoBrush);
  // Pen widths scale with the painter, so they are metres: 20 of water over 30 of bank leaves 5
  // showing on each side.
  painter.setPen(QPen(QColor(0x9c, 0xc3, 0x8e), 30, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(river);
  painter.setPen(QPen(QColor(0x4a, 0x86, 0xb8), 20, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(river);
}

void PaintRoads(QPainter& painter) {
  painter.setBrush(Qt::NoBrush);
  for (const sample_scene::Road& road : sample_scene::Roads()) {
    const bool paved = road.surface == L"沥青";
    const QColor surface = paved ? QColor(0x9a, 0x9a, 0x96) : QColor(0xb8, 0x9f, 0x74);
    // The darker, wider line goes first, leaving an edge of one metre on both sides of the road.
    painter.setPen(
        QPen(surface.darker(130), road.width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(Polyline(road.path));
    painter.setPen(QPen(surface, road.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(Polyline(road.path));
    if (paved) {
      painter.setPen(QPen(QColor(0xf0, 0xf0, 0xe8), 0.6, Qt::DashLine));
      painter.drawPolyline(Polyline(road.path));
    }
  }
}

void PaintBuildings(QPainter& painter) {
  painter.setPen(QPen(QColor(0x5a, 0x4a, 0x44), 1));
  for (const sample_scene::Waypoint& place : sample_scene::Waypoints()) {
    if (place.name == L"桥头") continue;
    // Boxes 18 metres wide at steps of 22 leave gaps of 4; the odd ones sit 9 metres further north
    // in the other colour.
    for (int i = 0; i < 4; ++i) {
      painter.setBrush(i % 2 ? QColor(0xb0, 0x5a, 0x46) : QColor(0xc8, 0xc2, 0xb8));
      painter.drawRect(
          QRectF(place.at.east - 40 + 22 * i, place.at.north - 30 + 9 * (i % 2), 18, 26));
    }
  }
}

QImage PaintScene(const QTransform& toPixels) {
  QImage picture(kFinest, kFinest, QImage::Format_RGB888);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setTransform(toPixels);
  PaintGround(painter);
  PaintParcels(painter);
  PaintRiver(painter);
  PaintRoads(painter);
  PaintBuildings(painter);
  return picture;
}

// Each tile as <level>-<row>-<column>.png, level 0 the finest.
bool WriteTiles(const QImage& finest, const QString& folder) {
  for (int level = 0; level < kLevels; ++level) {
    // Sides of 1024, 512 and 256 give 16, 4 and 1 tiles. Each coarser level is scaled from the
    // finest image, so smoothing does not add up from level to level.
    const int side = kFinest >> level;
    const QImage scaled =
        level ? finest.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : finest;
    for (int row = 0; row * kTile < side; ++row)
      for (int column = 0; column * kTile < side; ++column) {
        const QString name =
            QStringLiteral("%1/%2-%3-%4.png").arg(folder).arg(level).arg(row).arg(column);
        if (!scaled.copy(column * kTile, row * kTile, kTile, kTile).save(name, "PNG")) return false;
      }
  }
  return true;
}

// Runs the packer without a shell; its listing of the records is not needed.
bool RunRasterPair(const std::vector<std::string>& arguments, std::string& error) {
  std::vector<char*> argv;
  // The pointers refer to the strings in `arguments`, which must stay unchanged until the spawn
  // call returns.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The order matters: after a failed start there is no child, and waitpid with pid 0 would wait
  // for some other one. An end by signal counts as failure too.
  if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    error = "rasterpair failed";
    return false;
  }
  return true;
}

}  // namespace

bool WriteRasterPair(const std::string& folder, const std::string& name, const MapFrame& frame,
                     int coordinateKind, const std::string& rasterPair, std::string& error) {
  // Removed with its tiles on return, so the packer must have finished by then; RunRasterPair
  // waits for it.
  QTemporaryDir tiles;
  const Square square = SquareAround(frame);
  if (!tiles.isValid() || !WriteTiles(PaintScene(ScenePixels(frame, square)), tiles.path())) {
    error = "cannot write the base map's tiles";
    return false;
  }
  // Fixed notation with nine decimals keeps small resolutions exact enough: 0.0000107 becomes
  // 0.000010700, where std::to_string would give 0.000011.
  const auto number = [](double value) { return QString::number(value, 'f', 9).toStdString(); };
  return RunRasterPair(
      {"python3", rasterPair, folder + "/" + name + ".rsd", "--levels", std::to_string(kLevels),
       "--tile", std::to_string(kTile), "--kind", std::to_string(coordinateKind), "--origin",
       number(square.left), number(square.top), "--resolution", number(square.unitsPerPixel),
       "--tiles", tiles.path().toStdString()},
      error);
}

}  // namespace base_map

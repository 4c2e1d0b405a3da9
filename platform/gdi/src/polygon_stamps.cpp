// A stamp is exact: with whole-pixel vertices, aliased drawing and opaque
// colours copied onto the image (R2_COPYPEN), which pixels a polygon's
// outline and interior cover depends neither on the colours nor on where
// the shape lies whole inside the image; the tests hold Qt's own drawing
// of thousands of shapes, pens and places against the stamps. A stamp is
// made by Qt itself, the shape drawn in marker colours on a scratch image
// with room round it for the pen, and read back as runs of outline and
// interior pixels. Shapes the image would cut, pattern brushes (aligned
// to the device origin), dashed pens and the other ROP2 codes keep the
// painter's own drawing.
//
// The stamps are kept by the thread, not the context: a layer draws each
// pass into a context made for the pass, and the shapes repeat from one
// pass to the next.
#include "polygon_stamps.h"

#include "gdi_object.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kMostPoints = 32;
constexpr int kWidestShape = 16;  // pixels between the outermost vertices, either way
constexpr int kWidestPen = 8;
constexpr int kScratchSide = kWidestShape + 1 + 2 * (kWidestPen + 1);
// Shapes a thread keeps, stamped or seen once; all are dropped when one
// more comes, so a run of shapes that never repeat costs a bounded amount
// of memory.
constexpr size_t kMostStamps = 1024;

// The scratch image's marker colours: background, outline, interior.
constexpr QRgb kUntouched = 0xFF000000;
constexpr QRgb kOutline = 0xFF000001;
constexpr QRgb kInterior = 0xFF000002;

// Room round the vertices for the pen's round ends and joins, half its
// width, with a pixel to spare either way.
int MarginFor(int penWidth) { return penWidth + 1; }

// Pixels [left, right) of row y of a stamp, relative to the vertices' box.
struct Run {
  int16_t y;
  int16_t left;
  int16_t right;
  bool outline;  // else interior
};

// What decides the pixels: the pen's width (0 for no outline), whether
// the interior is filled, and the vertices relative to their box.
using StampKey = std::vector<int32_t>;

struct StampKeyHash {
  size_t operator()(const StampKey& key) const noexcept {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a over the values
    for (int32_t v : key) h = (h ^ uint32_t(v)) * 0x100000001B3ull;
    return size_t(h);
  }
};

// A shape is stamped the second time it comes: one that never comes again
// costs its painter's drawing and a look-up, not a stamp as well.
class PolygonStamps {
 public:
  // The stamp of the polygon whose vertices' box starts at `origin`, or
  // null the first time the shape comes. The key is built in a buffer
  // kept between calls, so that a shape already seen costs no allocation.
  const std::vector<Run>* Of(const LOGPEN& pen, int penWidth, bool hollow, const POINT* points,
                             int count, POINT origin) {
    m_key.clear();
    m_key.push_back(penWidth);
    m_key.push_back(hollow);
    for (int i = 0; i < count; ++i) {
      m_key.push_back(points[i].x - origin.x);
      m_key.push_back(points[i].y - origin.y);
    }
    const auto found = m_stamps.find(m_key);
    if (found == m_stamps.end()) {
      if (m_stamps.size() >= kMostStamps) m_stamps.clear();
      m_stamps.emplace(m_key, std::nullopt);
      return nullptr;
    }
    std::optional<std::vector<Run>>& stamp = found->second;
    if (!stamp) stamp = Make(pen, penWidth, hollow, points, count, origin);
    return &*stamp;
  }

 private:
  std::vector<Run> Make(const LOGPEN& pen, int penWidth, bool hollow, const POINT* points,
                        int count, POINT origin) {
    const int margin = MarginFor(penWidth);
    int side = 0;  // of the square of the scratch image the shape is drawn in
    m_shifted.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
      const QPoint at(points[i].x - origin.x + margin, points[i].y - origin.y + margin);
      side = std::max({side, at.x() + margin + 1, at.y() + margin + 1});
      m_shifted[size_t(i)] = at;
    }
    QPainter& p = Painter(pen, penWidth, hollow);
    uchar* bits = m_scratch.bits();
    const qsizetype stride = m_scratch.bytesPerLine();
    for (int y = 0; y < side; ++y)
      std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride), side, kUntouched);
    p.drawPolygon(m_shifted.data(), count, Qt::OddEvenFill);

    std::vector<Run> runs;
    for (int y = 0; y < side; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(bits + y * stride);
      for (int x = 0; x < side;) {
        const QRgb colour = row[x];
        const int start = x;
        while (x < side && row[x] == colour) ++x;
        if (colour != kUntouched)
          runs.push_back(Run{int16_t(y - margin), int16_t(start - margin), int16_t(x - margin),
                             colour == kOutline});
      }
    }
    return runs;
  }

  // The scratch image's painter, kept open between stamps and set up as
  // PrepareShape sets a context's painter for R2_COPYPEN, with the pen
  // and brush in the marker colours.
  QPainter& Painter(const LOGPEN& pen, int penWidth, bool hollow) {
    if (!m_painter.isActive()) {
      m_scratch = QImage(kScratchSide, kScratchSide, QImage::Format_RGB32);
      m_painter.begin(&m_scratch);
      m_painter.setRenderHint(QPainter::Antialiasing, false);
      m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    }
    if (penWidth != m_penWidth) {
      QPen outline = ToQPen(pen);
      outline.setColor(QColor::fromRgb(kOutline));
      m_painter.setPen(outline);
      m_penWidth = penWidth;
    }
    if (hollow != m_hollow) {
      m_painter.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(QColor::fromRgb(kInterior)));
      m_hollow = hollow;
    }
    return m_painter;
  }

  std::unordered_map<StampKey, std::optional<std::vector<Run>>, StampKeyHash> m_stamps;
  StampKey m_key;
  QImage m_scratch;               // where a new stamp is drawn
  QPainter m_painter;             // open on it once the first is drawn
  int m_penWidth = -1;            // of the pen the painter holds, none yet
  std::optional<bool> m_hollow;   // whether its brush is hollow, none yet
  std::vector<QPoint> m_shifted;  // the new stamp's vertices there
};

PolygonStamps& ThreadStamps() {
  thread_local PolygonStamps stamps;
  return stamps;
}

// The pen's width when its stroke is the one a stamp keeps, 0 for no
// outline; -1 for a pen the painter must draw.
int StampedPenWidth(const LOGPEN& pen) {
  if (pen.lopnStyle == PS_NULL) return 0;
  if (pen.lopnStyle != PS_SOLID) return -1;
  const int width = pen.lopnWidth.x;
  return width >= 2 && width <= kWidestPen ? width : -1;
}

}  // namespace

bool DrawPolygonStamp(HDC dc, const POINT* points, int count) {
  if (dc->rop2 != R2_COPYPEN || !dc->target || count > kMostPoints) return false;
  const LOGPEN& pen = dc->pen->logPen;
  const BrushLook& brush = dc->brush->look;
  const int penWidth = StampedPenWidth(pen);
  if (penWidth < 0 || !(brush.hollow || brush.solid)) return false;

  POINT low = points[0], high = points[0];
  for (int i = 1; i < count; ++i) {
    low = POINT{std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
    high = POINT{std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
  }
  // In 64 bits: vertices may lie anywhere an int reaches.
  if (int64_t{high.x} - low.x > kWidestShape || int64_t{high.y} - low.y > kWidestShape)
    return false;
  const QImage& target = *dc->target;
  const int margin = MarginFor(penWidth);
  if (low.x < margin || low.y < margin || high.x >= target.width() - margin ||
      high.y >= target.height() - margin)
    return false;

  const std::vector<Run>* runs = ThreadStamps().Of(pen, penWidth, brush.hollow, points, count, low);
  if (!runs) return false;

  QImage* image = WritablePixels(dc);
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  const QRgb outline = ToQRgb(pen.lopnColor);
  const QRgb interior = brush.solid ? ToQRgb(*brush.solid) : 0;
  for (const Run& run : *runs)
    std::fill_n(reinterpret_cast<QRgb*>(bits + (low.y + run.y) * stride) + low.x + run.left,
                run.right - run.left, run.outline ? outline : interior);
  return true;
}

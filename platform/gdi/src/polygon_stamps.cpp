// A stamp is exact: with whole-pixel vertices, aliased drawing and opaque
// colours copied onto the image (R2_COPYPEN), which pixels a polygon's
// outline and interior cover depends neither on the colours nor on where
// the shape lies, since Qt rasterizes it in fixed point from the same
// coordinates relative to one another. A stamp is made by Qt itself, the
// shape drawn in marker colours on a scratch image at the same distance
// from its edges, and read back as runs of outline and interior pixels.
// Shapes the image would cut, pattern brushes (aligned to the device
// origin), dashed pens and the other ROP2 codes keep the painter's own
// drawing.
//
// The stamps are kept by the thread, not the context: a layer draws each
// pass into a context made for the pass, and the shapes repeat from one
// pass to the next.
#include "polygon_stamps.h"

#include "gdi_object.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kMostPoints = 32;
constexpr int kWidestShape = 16;  // pixels between the outermost vertices, either way
constexpr int kWidestPen = 8;
// Room round the vertices for the pen's round ends and joins, with a
// pixel to spare: half the width would do.
constexpr int kMargin = kWidestPen;
constexpr int kScratchSide = kWidestShape + 1 + 2 * kMargin;
// Shapes a thread keeps; all are dropped when one more comes, so a run
// of shapes that never repeat costs a bounded amount of memory.
constexpr size_t kMostStamps = 1024;

// The scratch image's marker colours: background, outline, interior.
constexpr QRgb kUntouched = 0xFF000000;
constexpr QRgb kOutline = 0xFF000001;
constexpr QRgb kInterior = 0xFF000002;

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

class PolygonStamps {
 public:
  // The stamp of the polygon whose vertices' box starts at `origin`, made
  // first when the shape is new. The key is built in a buffer kept
  // between calls, so that a shape already stamped costs no allocation.
  const std::vector<Run>& Of(const LOGPEN& pen, int penWidth, bool hollow, const POINT* points,
                             int count, POINT origin) {
    m_key.clear();
    m_key.push_back(penWidth);
    m_key.push_back(hollow);
    for (int i = 0; i < count; ++i) {
      m_key.push_back(points[i].x - origin.x);
      m_key.push_back(points[i].y - origin.y);
    }
    const auto found = m_stamps.find(m_key);
    if (found != m_stamps.end()) return found->second;
    if (m_stamps.size() >= kMostStamps) m_stamps.clear();
    return m_stamps.emplace(m_key, Make(pen, hollow, points, count, origin)).first->second;
  }

 private:
  std::vector<Run> Make(const LOGPEN& pen, bool hollow, const POINT* points, int count,
                        POINT origin) {
    if (m_scratch.isNull()) m_scratch = QImage(kScratchSide, kScratchSide, QImage::Format_RGB32);
    m_scratch.fill(kUntouched);
    m_shifted.resize(size_t(count));
    for (int i = 0; i < count; ++i)
      m_shifted[size_t(i)] =
          QPoint(points[i].x - origin.x + kMargin, points[i].y - origin.y + kMargin);
    {
      // As PrepareShape sets the context's painter for R2_COPYPEN.
      QPainter p(&m_scratch);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      QPen outline = ToQPen(pen);
      outline.setColor(QColor::fromRgb(kOutline));
      p.setPen(outline);
      p.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(QColor::fromRgb(kInterior)));
      p.drawPolygon(m_shifted.data(), count, Qt::OddEvenFill);
    }
    std::vector<Run> runs;
    for (int y = 0; y < kScratchSide; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(m_scratch.constScanLine(y));
      for (int x = 0; x < kScratchSide;) {
        const QRgb colour = row[x];
        const int start = x;
        while (x < kScratchSide && row[x] == colour) ++x;
        if (colour != kUntouched)
          runs.push_back(Run{int16_t(y - kMargin), int16_t(start - kMargin), int16_t(x - kMargin),
                             colour == kOutline});
      }
    }
    return runs;
  }

  std::unordered_map<StampKey, std::vector<Run>, StampKeyHash> m_stamps;
  StampKey m_key;
  QImage m_scratch;               // where a new stamp is drawn
  std::vector<QPoint> m_shifted;  // its vertices there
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
  if (low.x < kMargin || low.y < kMargin || high.x >= target.width() - kMargin ||
      high.y >= target.height() - kMargin)
    return false;

  const std::vector<Run>& runs = ThreadStamps().Of(pen, penWidth, brush.hollow, points, count, low);

  QImage* image = WritablePixels(dc);
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  const QRgb outline = ToQRgb(pen.lopnColor);
  const QRgb interior = brush.solid ? ToQRgb(*brush.solid) : 0;
  for (const Run& run : runs)
    std::fill_n(reinterpret_cast<QRgb*>(bits + (low.y + run.y) * stride) + low.x + run.left,
                run.right - run.left, run.outline ? outline : interior);
  return true;
}

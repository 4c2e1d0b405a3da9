#pragma once
// What the drawing tests share: a white canvas with a red 1-pixel pen and
// a blue brush selected, a view in which map point (x, H - y) is device
// pixel (x, y) of a frame H pixels high, records built from geometries,
// and the check, after every test, that the drawing left the context's
// pen, brush and raster operation as they were and made no object it did
// not delete.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/byte_access.h"
#include "core/gis_memory_stream.h"
#include "display/gis_display_trans.h"
#include "geometry/geometry_stream.h"
#include "geometry_test_util.h"
#include "pixels.h"

namespace korvath_map::test {

constexpr COLORREF kPen = RGB(200, 0, 0);
constexpr COLORREF kBrush = RGB(0, 0, 200);

// COLORREF (0x00BBGGRR) as the canvas's RGB32 pixel value.
inline QRgb PixelOf(COLORREF c) {
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF;
}

class DrawingTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  void SetUp() override {
    SetFrame(kSize, kSize);
    UsePen(1);
    m_brush = CreateSolidBrush(kBrush);
    m_previousBrush = SelectObject(m_canvas.dc, m_brush);
    Remember();
  }

  void TearDown() override {
    EXPECT_EQ(GetCurrentObject(m_canvas.dc, OBJ_PEN), m_pen);
    EXPECT_EQ(GetCurrentObject(m_canvas.dc, OBJ_BRUSH), m_brush);
    EXPECT_EQ(GetROP2(m_canvas.dc), m_rop2);
    EXPECT_EQ(GdiLiveObjectCount(), m_live);
    SelectObject(m_canvas.dc, m_previousPen);
    SelectObject(m_canvas.dc, m_previousBrush);
    DeleteObject(m_pen);
    DeleteObject(m_brush);
  }

  // Replaces the pen with a solid one of `width` pixels in kPen.
  void UsePen(int width) {
    HPEN pen = CreatePen(PS_SOLID, width, kPen);
    HGDIOBJ previous = SelectObject(m_canvas.dc, pen);
    if (m_pen) {
      DeleteObject(previous);
    } else {
      m_previousPen = previous;
    }
    m_pen = pen;
    Remember();
  }

  // A frame of w x h pixels from (0, 0) with one map unit per pixel.
  void SetFrame(int w, int h) {
    RECT frame{0, 0, w, h};
    m_trans->SetDeviceFrame(&frame);
    const double centre[2] = {w / 2.0, h / 2.0};
    m_trans->SetCenter(centre);
    m_height = h;
  }

  // The map point shown at device (x, y).
  Gis_PointXYZ At(double x, double y) const { return Gis_PointXYZ{x, m_height - y, 0.0}; }
  XY Vertex(double x, double y) const { return XY{x, m_height - y}; }
  std::vector<XY> Vertices(std::initializer_list<std::pair<double, double>> device) const {
    std::vector<XY> out;
    for (const auto& [x, y] : device) out.push_back(Vertex(x, y));
    return out;
  }

  Gis_ObjPtr<ITF_Geometry> Path(std::initializer_list<std::pair<double, double>> device) const {
    return PathOf(Vertices(device)).get();
  }
  Gis_ObjPtr<ITF_Geometry> Ring(std::initializer_list<std::pair<double, double>> device) const {
    return RingOf(Vertices(device)).get();
  }

  PixelSet PaintedPixels() const { return Painted(m_canvas.image); }

  // The pixels `draw` paints with plain drawing calls on a fresh canvas of
  // the same size, pen (of `penWidth`) and brush: what a drawing function
  // is expected to have done.
  template <class Draw>
  static PixelSet Reference(Draw draw, int penWidth = 1) {
    Canvas canvas(kSize, kSize);
    HPEN pen = CreatePen(PS_SOLID, penWidth, kPen);
    HBRUSH brush = CreateSolidBrush(kBrush);
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    draw(canvas.dc);
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    return Painted(canvas.image);
  }

  Canvas m_canvas{kSize, kSize};
  Gis_ObjPtr<ITF_DisplayTrans> m_trans{new Gis_DisplayTrans()};

 private:
  void Remember() {
    m_rop2 = GetROP2(m_canvas.dc);
    m_live = GdiLiveObjectCount();
  }

  int m_height = kSize;
  HPEN m_pen = nullptr;
  HBRUSH m_brush = nullptr;
  HGDIOBJ m_previousPen = nullptr;
  HGDIOBJ m_previousBrush = nullptr;
  int m_rop2 = 0;
  int m_live = 0;
};

// The records of the geometries, one after another, the position at 0.
inline Gis_ObjPtr<ITF_StreamX> RecordsOf(std::initializer_list<Gis_ObjPtr<ITF_Geometry>> all) {
  Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
  for (const auto& g : all) GeometryToStream(g, stream);
  stream->Seek(0, kSeekBegin);
  return stream;
}

// A record written by hand, for records no geometry object would write.
class RecordBytes {
 public:
  RecordBytes& U32(uint32_t v) { return Put(v); }
  RecordBytes& F64(double v) { return Put(v); }
  RecordBytes& Point(const Gis_PointXYZ& p) { return F64(p.x).F64(p.y).F64(p.z); }
  RecordBytes& Vertex(const Gis_PointXYZ& p) {
    Point(p);
    m_bytes.push_back(0);
    return *this;
  }
  // A path or ring body: the count, then the vertices (flags 0).
  RecordBytes& Member(std::initializer_list<Gis_PointXYZ> points) {
    U32(static_cast<uint32_t>(points.size()));
    for (const Gis_PointXYZ& p : points) Vertex(p);
    return *this;
  }
  // The first `count` bytes (all when larger).
  RecordBytes& Cut(size_t count) {
    if (count < m_bytes.size()) m_bytes.resize(count);
    return *this;
  }
  const std::vector<unsigned char>& Bytes() const { return m_bytes; }
  // A stream holding `prefix` zero bytes and then the record, positioned
  // at the record.
  Gis_ObjPtr<ITF_StreamX> Stream(uint32_t prefix = 0) const {
    Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
    const std::vector<unsigned char> zeros(prefix, 0);
    stream->WriteRaw(zeros.data(), prefix);
    stream->WriteRaw(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
    stream->Seek(prefix, kSeekBegin);
    return stream;
  }

 private:
  template <class T>
  RecordBytes& Put(T v) {
    unsigned char b[sizeof(T)];
    StoreLE(b, v);
    m_bytes.insert(m_bytes.end(), b, b + sizeof(T));
    return *this;
  }
  std::vector<unsigned char> m_bytes;
};

// The bytes of a stream.
inline std::vector<unsigned char> BytesOf(ITF_StreamX* stream) {
  const auto* data = static_cast<const unsigned char*>(stream->GetBuffer());
  return std::vector<unsigned char>(data, data + stream->GetSize());
}

}  // namespace korvath_map::test

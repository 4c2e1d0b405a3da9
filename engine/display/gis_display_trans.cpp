// The display transformation and its record.
//
// Transformation record (the body of a "Gis_DisplayTrans" object record;
// little-endian, packed):
//
//   offset  size   field
//        0     8   f64 pixels per map unit (f)
//        8     8   f64 centre x
//       16     8   f64 centre y
//       24     4   i32 frame left
//       28     4   i32 frame top
//       32     4   i32 frame right
//       36     4   i32 frame bottom
//       40     4   i32 map-units code (0 to 8)
//       44     4   i32 dpi x
//       48     4   i32 dpi y
//       52     8   f64 reference scale (0: none)
//       60 4 + n   coordinate-system text as a string record (string_record.h)
//
// A new object's record is 164 bytes (its text is 100 bytes). The minimum
// scale, the second text and the change callback are not persisted.
//
// Conversions, with (L, T, R, B) the frame and midX, midY its middle
// (device_units.h):
//   to map:    x = ((f cx + devX) - midX) / f;   y = ((midY + f cy) - devY) / f
//   to device: devX = trunc((x f - f cx) + midX); devY = trunc((cy - y) f + midY)
//   scale:     S = 1 / (((1 / inches per unit) / dpiX) f)
// Device y grows downwards, map y upwards.

#include "display/gis_display_trans.h"

#include <cmath>

#include "core/gis_class_registry.h"
#include "core/stream_io.h"
#include "core/string_record.h"
#include "display/device_units.h"
#include "display/map_units.h"
#include "geo_string.h"

namespace korvath_map {

namespace {

// Below this a map extent counts as having no size: the fit and the frame
// test would otherwise divide by (nearly) zero.
constexpr double kNoMapSize = 1e-9;

}  // namespace

bool Gis_DisplayTrans::Drawable(const View& view) {
  return IsMapUnits(view.units) && view.frame.left != view.frame.right &&
         view.frame.top != view.frame.bottom;
}

uint32_t Gis_DisplayTrans::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteF64(stream, m_view.f);
  WriteF64(stream, m_view.cx);
  WriteF64(stream, m_view.cy);
  WriteI32(stream, m_view.frame.left);
  WriteI32(stream, m_view.frame.top);
  WriteI32(stream, m_view.frame.right);
  WriteI32(stream, m_view.frame.bottom);
  WriteI32(stream, m_view.units);
  WriteI32(stream, m_view.dpiX);
  WriteI32(stream, m_view.dpiY);
  WriteF64(stream, m_view.referenceScale);
  WriteString(stream, m_coordSys);
  return span.Moved();
}

// A record cut short, or one holding a view that cannot be drawn through
// (an unknown map-units code, a flat frame), is refused whole: the object
// keeps its view, text and callback, the stream goes back to where the
// record began and the answer is 0. Other values are taken as they stand.
uint32_t Gis_DisplayTrans::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  View read;
  bool whole = ReadF64(stream, read.f) && ReadF64(stream, read.cx) && ReadF64(stream, read.cy) &&
               ReadI32(stream, read.frame.left) && ReadI32(stream, read.frame.top) &&
               ReadI32(stream, read.frame.right) && ReadI32(stream, read.frame.bottom) &&
               ReadI32(stream, read.units) && ReadI32(stream, read.dpiX) &&
               ReadI32(stream, read.dpiY) && ReadF64(stream, read.referenceScale) &&
               Remaining(stream) >= 4;  // the text's length at least
  if (!whole || !Drawable(read)) return span.Refuse();
  std::string text = m_coordSys;
  ReadString(stream, text);
  m_callback = nullptr;
  m_view = read;
  m_coordSys = std::move(text);
  return span.Moved();
}

int Gis_DisplayTrans::SetMapUnits(int32_t code) {
  if (!IsMapUnits(code)) return 0;
  m_view.units = code;
  return 1;
}

int Gis_DisplayTrans::SetScale(const double* denominator) {
  if (!denominator) return 0;
  double s = m_minScale > *denominator ? m_minScale : *denominator;
  m_view.f = (m_view.dpiX / s) * InchesPerMapUnit(m_view.units);
  Fire();
  return 1;
}

double Gis_DisplayTrans::GetScale(double* out) {
  double s = 1.0 / (((1.0 / InchesPerMapUnit(m_view.units)) / m_view.dpiX) * m_view.f);
  if (out) *out = s;
  return s;
}

int Gis_DisplayTrans::GetPixelsPerUnit(double* out) {
  if (!out) return 0;
  *out = m_view.f;
  return 1;
}

int Gis_DisplayTrans::SetCenter(const double* xy) {
  if (!xy) return 0;
  m_view.cx = xy[0];
  m_view.cy = xy[1];
  Fire();
  return 1;
}

int Gis_DisplayTrans::GetCenter(double* xy) {
  if (!xy) return 0;
  xy[0] = m_view.cx;
  xy[1] = m_view.cy;
  return 1;
}

// Centres the extent and fits it whole: the factor comes from the side
// that is relatively longer than the frame's.
int Gis_DisplayTrans::SetVisibleExtent(const Gis_EnvelopeRect* e) {
  if (!e) return 0;
  m_view.cx = (e->right + e->left) * 0.5;
  m_view.cy = (e->bottom + e->top) * 0.5;
  const RECT& r = m_view.frame;
  double devW = std::fabs(static_cast<double>(r.right) - r.left);
  if (devW == 0.0) devW = 1.0;
  double devH = std::fabs(static_cast<double>(r.bottom) - r.top);
  double mapW = std::fabs(e->right - e->left);
  if (mapW < kNoMapSize) mapW = kNoMapSize;
  double mapH = std::fabs(e->top - e->bottom);
  if (mapH / mapW < devH / devW) {
    m_view.f = devW / mapW;
  } else {
    if (mapH < kNoMapSize) mapH = kNoMapSize;
    m_view.f = devH / mapH;
  }
  if (GetScale(nullptr) < m_minScale) SetScale(&m_minScale);
  Fire();
  return 1;
}

int Gis_DisplayTrans::GetVisibleExtent(Gis_EnvelopeRect* out) {
  if (!out) return 0;
  DeviceXToMapX(m_view.frame.left, &out->left);
  DeviceXToMapX(m_view.frame.right, &out->right);
  DeviceYToMapY(m_view.frame.bottom, &out->bottom);
  DeviceYToMapY(m_view.frame.top, &out->top);
  return 1;
}

int Gis_DisplayTrans::SetMinScale(const double* denominator) {
  if (!denominator) return 0;
  m_minScale = *denominator;
  return 1;
}

int Gis_DisplayTrans::GetMinScale(double* out) {
  if (!out) return 0;
  *out = m_minScale;
  return 1;
}

// The centre and the scale stay; the visible map extent grows or shrinks
// with the frame. A frame without width or height would leave no factor to
// draw with, so it is refused and the old frame kept.
int Gis_DisplayTrans::SetDeviceFrame(const RECT* frame) {
  if (!frame || frame->top == frame->bottom) return 0;
  RECT old = m_view.frame;
  m_view.frame = *frame;
  Gis_EnvelopeRect visible;
  GetVisibleExtent(&visible);
  double w = visible.right - visible.left;
  if (std::fabs(w) < kNoMapSize) {
    m_view.frame = old;
    return 0;
  }
  m_view.f = std::fabs((static_cast<double>(frame->right) - frame->left) / w);
  Fire();
  return 1;
}

int Gis_DisplayTrans::GetDeviceFrame(RECT* out) {
  if (!out) return 0;
  *out = m_view.frame;
  return 1;
}

int Gis_DisplayTrans::SetDPI(int32_t x, int32_t y) {
  if (x <= 0 || y <= 0) return 0;
  m_view.dpiX = x;
  m_view.dpiY = y;
  return 1;
}

int Gis_DisplayTrans::GetDPI(int32_t* x, int32_t* y) {
  if (x) *x = m_view.dpiX;
  if (y) *y = m_view.dpiY;
  return 1;
}

double Gis_DisplayTrans::DeviceXToMapX(int32_t devX, double* out) {
  int32_t midX = DeviceMiddle(m_view.frame.left, m_view.frame.right);
  double x = ((m_view.f * m_view.cx + devX) - midX) / m_view.f;
  if (out) *out = x;
  return x;
}

double Gis_DisplayTrans::DeviceYToMapY(int32_t devY, double* out) {
  int32_t midY = DeviceMiddle(m_view.frame.top, m_view.frame.bottom);
  double y = ((midY + m_view.f * m_view.cy) - devY) / m_view.f;
  if (out) *out = y;
  return y;
}

int Gis_DisplayTrans::DevicePointToMap(const POINT* device, double* xy) {
  if (!device || !xy) return 0;
  DeviceXToMapX(device->x, &xy[0]);
  DeviceYToMapY(device->y, &xy[1]);
  return 1;
}

int Gis_DisplayTrans::DeviceRectToEnvelope(const RECT* device, Gis_EnvelopeRect* out) {
  if (!device || !out) return 0;
  DeviceXToMapX(device->left, &out->left);
  DeviceXToMapX(device->right, &out->right);
  DeviceYToMapY(device->top, &out->top);
  DeviceYToMapY(device->bottom, &out->bottom);
  return 1;
}

DeviceMapping Gis_DisplayTrans::Mapping() const {
  return DeviceMapping::Of(m_view.f, m_view.cx, m_view.cy, m_view.frame);
}

int32_t Gis_DisplayTrans::MapXToDeviceX(const double* x, int32_t* out) {
  if (!x) return 0;
  int32_t devX = Mapping().X(*x);
  if (out) *out = devX;
  return devX;
}

int32_t Gis_DisplayTrans::MapYToDeviceY(const double* y, int32_t* out) {
  if (!y) return 0;
  int32_t devY = Mapping().Y(*y);
  if (out) *out = devY;
  return devY;
}

int Gis_DisplayTrans::MapPointToDevice(const double* xy, POINT* out) {
  if (!xy || !out) return 0;
  MapXToDeviceX(&xy[0], &out->x);
  MapYToDeviceY(&xy[1], &out->y);
  return 1;
}

int Gis_DisplayTrans::EnvelopeToDeviceRect(const Gis_EnvelopeRect* envelope, RECT* out) {
  if (!envelope || !out) return 0;
  MapXToDeviceX(&envelope->left, &out->left);
  MapXToDeviceX(&envelope->right, &out->right);
  MapYToDeviceY(&envelope->top, &out->top);
  MapYToDeviceY(&envelope->bottom, &out->bottom);
  return 1;
}

int Gis_DisplayTrans::SetReferenceScale(const double* denominator) {
  if (!denominator) return 0;
  m_view.referenceScale = *denominator;
  return 1;
}

int Gis_DisplayTrans::GetReferenceScale(double* out) {
  if (!out) return 0;
  *out = m_view.referenceScale;
  return 1;
}

int Gis_DisplayTrans::SetChangeCallback(DisplayChangeCallback callback) {
  m_callback = callback;
  return 1;
}

int Gis_DisplayTrans::SetCoordSys(const char* text) {
  if (!text || !*text || Geo_string(text).empty()) return 0;
  m_coordSys = text;
  return 1;
}

int Gis_DisplayTrans::GetCoordSys(std::string& out) const {
  out = m_coordSys;
  return 1;
}

int Gis_DisplayTrans::SetAltCoordSys(int32_t, const char* text) {
  m_altCoordSys = text ? text : "";
  return 1;
}

void Gis_DisplayTrans::Fire() {
  if (!m_callback) return;
  Gis_EnvelopeRect visible;
  GetVisibleExtent(&visible);
  m_callback(&visible);
}

void MapPointToDeviceD(ITF_DisplayTrans* trans, const double* xy, double* device) {
  device[0] = trans->MapXToDeviceX(&xy[0], nullptr);
  device[1] = trans->MapYToDeviceY(&xy[1], nullptr);
}

void DevicePointToMapD(ITF_DisplayTrans* trans, const double* device, double* xy) {
  double f = 0.0;
  double centre[2] = {0.0, 0.0};
  RECT frame = {};
  trans->GetPixelsPerUnit(&f);
  trans->GetCenter(centre);
  trans->GetDeviceFrame(&frame);
  xy[0] = ((f * centre[0] + device[0]) - DeviceMiddle(frame.left, frame.right)) / f;
  xy[1] = ((DeviceMiddle(frame.top, frame.bottom) + f * centre[1]) - device[1]) / f;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_DisplayTrans)

// The screen display's browser part (ITF_ScreenBrowser): panning the
// picture while the stylus drags it, and moving and zooming the view.
// The view operations change the transformation only; the caller draws
// the map again afterwards.

#include <cmath>
#include <cstdlib>

#include "display/envelope_fill.h"
#include "display/gis_screen_display.h"
#include "display/scale_bar.h"
#include "geometry/envelope_rect.h"
#include "platform_debug.h"

namespace korvath_map {

namespace {

// Below these a dragged rectangle counts as a tap, in device pixels each way.
constexpr int64_t kTapWidth = 5, kTapHeight = 5;

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Sets the centre and then the scale, or changes nothing when either is
// not a number a view can hold.
int MoveView(ITF_DisplayTrans* trans, const double centre[2], double scale) {
  if (!Finite(centre[0], centre[1]) || !std::isfinite(scale)) return 0;
  trans->SetCenter(centre);
  trans->SetScale(&scale);
  return 1;
}

}  // namespace

int Gis_ScreenDisplay::BeginPan(const POINT* point) {
  if (!point || Drawing() || m_panning) return 0;
  m_panStart = m_panLast = *point;
  m_panning = true;
  OutputDebugStringW(L"开始平移\n");
  return 1;
}

// One frame of the drag: the base image, with the overlays laid on it,
// moved by the drag over the back colour, the scale bar over it. No layer
// is drawn.
int Gis_ScreenDisplay::PanTo(const POINT* point) {
  if (!point || !m_panning) return 0;
  RECT frame;
  if (m_attached && Frame(frame)) {
    HDC base = m_baseImage.Dc(), pan = m_pan.Dc();
    const int32_t width = frame.right - frame.left, height = frame.bottom - frame.top;
    CompositeOverlays(base);
    FillWithColour(pan, frame, GetBackColor());
    const int64_t x = int64_t{point->x} - m_panStart.x, y = int64_t{point->y} - m_panStart.y;
    if (WithinReach(x) && WithinReach(y))
      BitBlt(pan, int32_t(x), int32_t(y), width, height, base, 0, 0, SRCCOPY);
    DrawScaleBar(pan, Trans().get(), frame);
    BitBlt(m_window, 0, 0, width, height, pan, 0, 0, SRCCOPY);
  }
  m_panLast = *point;
  return 1;
}

// The map moves with the stylus: dragging it to the right moves the centre
// west. Everything cached shows the old view, so every cache is cleared.
int Gis_ScreenDisplay::EndPan() {
  if (!m_panning) return 0;
  if (Gis_ObjPtr<ITF_DisplayTrans> trans = Trans()) {
    const double sx = trans->DeviceXToMapX(m_panStart.x, nullptr);
    const double sy = trans->DeviceYToMapY(m_panStart.y, nullptr);
    const double lx = trans->DeviceXToMapX(m_panLast.x, nullptr);
    const double ly = trans->DeviceYToMapY(m_panLast.y, nullptr);
    double centre[2] = {0.0, 0.0};
    trans->GetCenter(centre);
    centre[0] += sx - lx;
    centre[1] += sy - ly;
    if (Finite(centre[0], centre[1])) trans->SetCenter(centre);
  }
  RECT frame;
  if (Frame(frame)) ClearCaches(frame, true);
  m_panning = false;
  OutputDebugStringW(L"结束平移\n");
  return 1;
}

int Gis_ScreenDisplay::SetScale(const double* scale) {
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  if (!scale || !trans || ViewLocked() || !std::isfinite(*scale)) return 0;
  trans->SetScale(scale);
  return 1;
}

int Gis_ScreenDisplay::CenterAtDevicePoint(const POINT* point) {
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  if (!point || !trans || ViewLocked()) return 0;
  double xy[2] = {0.0, 0.0};
  trans->DevicePointToMap(point, xy);
  return CenterAt(xy);
}

int Gis_ScreenDisplay::CenterAt(const double* xy) {
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  if (!xy || !trans || ViewLocked() || !Finite(xy[0], xy[1])) return 0;
  trans->SetCenter(xy);
  return 1;
}

// A dragged rectangle is shown whole (zoom in) or the view is shrunk into
// it (zoom out); a tap halves or doubles the scale around its middle.
int Gis_ScreenDisplay::ZoomRect(const RECT* rect, bool in) {
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  if (!rect || !trans || ViewLocked()) return 0;
  Gis_EnvelopeRect envelope;
  trans->DeviceRectToEnvelope(rect, &envelope);
  EnvelopeNormalize(&envelope);
  if (std::llabs(int64_t{rect->right} - rect->left) > kTapWidth &&
      std::llabs(int64_t{rect->bottom} - rect->top) > kTapHeight)
    return ZoomToEnvelope(&envelope, in);
  const double centre[2] = {(envelope.left + envelope.right) * 0.5,
                            (envelope.top + envelope.bottom) * 0.5};
  return MoveView(trans.get(), centre, trans->GetScale(nullptr) * (in ? 0.5 : 2.0));
}

// r is how many times the envelope fits into the view along the side that
// fits fewer times. Zooming in by it shows the whole envelope; zooming out
// by it puts the present view where the envelope was. An envelope without
// width or height, or of numbers that are not finite, gives no r.
int Gis_ScreenDisplay::ZoomToEnvelope(const Gis_EnvelopeRect* envelope, bool in) {
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  if (!envelope || !trans || ViewLocked()) return 0;
  const Gis_EnvelopeRect& e = *envelope;
  const double width = e.right - e.left, height = e.top - e.bottom;
  if (!Finite(width, height) || width == 0.0 || height == 0.0) return 0;
  Gis_EnvelopeRect view;
  trans->GetVisibleExtent(&view);
  const double rx = (view.right - view.left) / width, ry = (view.top - view.bottom) / height;
  const double r = rx > ry ? ry : rx;
  const double centre[2] = {(e.left + e.right) * 0.5, (e.bottom + e.top) * 0.5};
  const double scale = trans->GetScale(nullptr);
  return MoveView(trans.get(), centre, in ? scale / r : scale * r);
}

}  // namespace korvath_map

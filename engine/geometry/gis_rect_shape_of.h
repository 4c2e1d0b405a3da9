#pragma once
// The one design behind the envelope and the ellipse: a stored rectangle
// kept exactly as its setters left it, normalised or not. Operations that
// need a proper rectangle normalise a copy. The body is the four doubles
// left, top, right, bottom (geometry_stream.cpp).

#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"
#include "geometry/gis_geometry.h"

namespace korvath_map {

template <class Derived, class Itf>
class Gis_RectShapeOf : public Gis_Geometry<Derived, Itf> {
 public:
  Derived* Copy() const {
    auto* copy = new (std::nothrow) Derived();
    if (copy) copy->m_rect = m_rect;
    return copy;
  }

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext*) override {
    return stream ? SaveDoublesBody(stream, {m_rect.left, m_rect.top, m_rect.right, m_rect.bottom})
                  : 0;
  }
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext*) override {
    return stream
               ? LoadDoublesBody(stream, {&m_rect.left, &m_rect.top, &m_rect.right, &m_rect.bottom})
               : 0;
  }

  int GetEnvelope(Gis_EnvelopeRect* out) override {
    if (!out) return 0;
    *out = m_rect;
    EnvelopeNormalize(out);
    return 1;
  }
  // Mode 0: the shape's rectangle lies within the envelope; otherwise they
  // overlap. An ellipse is judged by its bounding rectangle.
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override {
    if (!envelope) return 0;
    Gis_EnvelopeRect e = *envelope;
    Gis_EnvelopeRect s = m_rect;
    EnvelopeNormalize(&e);
    EnvelopeNormalize(&s);
    return mode == 0 ? EnvelopeContains(&e, &s) : EnvelopeIntersects(&e, &s);
  }
  int Move(const double* dx, const double* dy) override {
    m_rect.left += *dx;
    m_rect.right += *dx;
    m_rect.top += *dy;
    m_rect.bottom += *dy;
    return 1;
  }

  void SetMinX(const double* value) override { m_rect.left = *value; }
  void SetMinY(const double* value) override { m_rect.bottom = *value; }
  void SetMaxX(const double* value) override { m_rect.right = *value; }
  void SetMaxY(const double* value) override { m_rect.top = *value; }
  void GetMinX(double* out) override { *out = m_rect.left; }
  void GetMinY(double* out) override { *out = m_rect.bottom; }
  void GetMaxX(double* out) override { *out = m_rect.right; }
  void GetMaxY(double* out) override { *out = m_rect.top; }

 protected:
  Gis_EnvelopeRect m_rect{0, 0, 0, 0};
};

}  // namespace korvath_map

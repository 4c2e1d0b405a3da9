#pragma once
// The one design behind the envelope and the ellipse: a stored rectangle
// kept exactly as its setters left it, normalised or not. Operations that
// need a proper rectangle normalise a copy. The body is the four doubles
// left, top, right, bottom (geometry_stream.cpp).

#include "envelope_rect.h"
#include "geometry_stream.h"
#include "gis_geometry.h"

namespace korvath_map {

template <class Derived, class Itf>
class Gis_RectShapeOf : public Gis_Geometry<Derived, Itf> {
public:
  Derived* Copy() const {
    auto* copy = new (std::nothrow) Derived();
    if (copy) copy->rect_ = rect_;
    return copy;
  }

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext*) override {
    return stream ? SaveDoublesBody(stream, {rect_.left, rect_.top, rect_.right, rect_.bottom}) : 0;
  }
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext*) override {
    return stream ? LoadDoublesBody(stream, {&rect_.left, &rect_.top, &rect_.right, &rect_.bottom}) : 0;
  }

  int GetEnvelope(Gis_EnvelopeRect* out) override {
    if (!out) return 0;
    *out = rect_;
    EnvelopeNormalize(out);
    return 1;
  }
  // Mode 0: the shape's rectangle lies within the envelope; otherwise they
  // overlap. An ellipse is judged by its bounding rectangle.
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override {
    if (!envelope) return 0;
    Gis_EnvelopeRect e = *envelope;
    Gis_EnvelopeRect s = rect_;
    EnvelopeNormalize(&e);
    EnvelopeNormalize(&s);
    return mode == 0 ? EnvelopeContains(&e, &s) : EnvelopeIntersects(&e, &s);
  }
  int Move(const double* dx, const double* dy) override {
    rect_.left += *dx;
    rect_.right += *dx;
    rect_.top += *dy;
    rect_.bottom += *dy;
    return 1;
  }

  void SetMinX(const double* value) override { rect_.left = *value; }
  void SetMinY(const double* value) override { rect_.bottom = *value; }
  void SetMaxX(const double* value) override { rect_.right = *value; }
  void SetMaxY(const double* value) override { rect_.top = *value; }
  void GetMinX(double* out) override { *out = rect_.left; }
  void GetMinY(double* out) override { *out = rect_.bottom; }
  void GetMaxX(double* out) override { *out = rect_.right; }
  void GetMaxY(double* out) override { *out = rect_.top; }

  const Gis_EnvelopeRect& Rect() const { return rect_; }

protected:
  Gis_EnvelopeRect rect_{0, 0, 0, 0};
};

}  // namespace korvath_map

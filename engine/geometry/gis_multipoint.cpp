#include "gis_multipoint.h"

#include "envelope_rect.h"
#include "geometry_stream.h"
#include "gis_class_registry.h"

namespace korvath_map {

Gis_MultiPoint* Gis_MultiPoint::Copy() const {
  auto* copy = new (std::nothrow) Gis_MultiPoint();
  if (copy) copy->points_ = points_;
  return copy;
}

uint32_t Gis_MultiPoint::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? SavePointsBody(stream, points_) : 0;
}

uint32_t Gis_MultiPoint::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? LoadPointsBody(stream, points_) : 0;
}

int Gis_MultiPoint::GetEnvelope(Gis_EnvelopeRect* out) {
  if (!out || points_.empty()) return 0;
  Gis_EnvelopeRect r{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (const Gis_PointXYZ& p : points_) EnvelopeExtend(r, p.x, p.y);
  *out = r;
  return 1;
}

int Gis_MultiPoint::IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) {
  if (!envelope || points_.empty()) return 0;
  for (const Gis_PointXYZ& p : points_) {
    bool inside = EnvelopeContainsXY(&p.x, &p.y, envelope);
    if (mode != 0 && inside) return 1;
    if (mode == 0 && !inside) return 0;
  }
  return mode == 0;
}

int Gis_MultiPoint::Move(const double* dx, const double* dy) {
  for (Gis_PointXYZ& p : points_) {
    p.x += *dx;
    p.y += *dy;
  }
  return 1;
}

int Gis_MultiPoint::AddPoint(const Gis_PointXYZ* point) {
  if (!point) return 0;
  points_.push_back(*point);
  return 1;
}

int Gis_MultiPoint::RemovePoint(uint32_t index) {
  if (index >= points_.size()) return 0;
  points_.erase(points_.begin() + index);
  return 1;
}

int Gis_MultiPoint::GetPoint(Gis_PointXYZ* out, uint32_t index) {
  if (!out || index >= points_.size()) return 0;
  *out = points_[index];
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MultiPoint)

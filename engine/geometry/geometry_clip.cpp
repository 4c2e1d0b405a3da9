/*
 * Clips polyline and polygon objects by copying their vertices out, cutting them and building new
 * objects from the result. A path goes through the point-list clipper in one pass and may fall
 * apart into several paths. A ring passes through one stage per envelope edge, each stage reading
 * the ring the previous one made, and stays a single ring.
 */
#include "geometry/geometry_clip.h"

#include "core/gis_class_registry.h"
#include "geometry/envelope_clip.h"

namespace korvath_map {

namespace {

int ClipPolylineGeometry(ITF_Polyline* in, Gis_ObjPtr<ITF_Geometry>& out,
                         const Gis_EnvelopeRect* envelope) {
  auto clipped = CreateObjectAs<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
  if (!clipped) return 0;
  // The pieces of all parts land in one polyline, so part indexes in the result need not match
  // those of the input.
  for (uint32_t i = 0; i < in->GetPartCount(); ++i) {
    ITF_Path* raw = nullptr;
    if (!in->GetPart(&raw, i)) continue;
    Gis_ObjPtr<ITF_Path> part;
    part.Adopt(raw);
    std::vector<Gis_ObjPtr<ITF_Path>> pieces;
    ClipPathToEnvelope(part, pieces, envelope);
    for (auto& piece : pieces) clipped->AddPart(piece.get());
  }
  out.QueryFrom(clipped.get(), L"ITF_Geometry");
  return 1;
}

int ClipPolygonGeometry(ITF_Polygon* in, Gis_ObjPtr<ITF_Geometry>& out,
                        const Gis_EnvelopeRect* envelope) {
  auto clipped = CreateObjectAs<ITF_Polygon>(L"Gis_Polygon", L"ITF_Polygon");
  if (!clipped) return 0;
  for (uint32_t i = 0; i < in->GetRingCount(); ++i) {
    ITF_Ring* raw = nullptr;
    if (!in->GetRing(&raw, i)) continue;
    Gis_ObjPtr<ITF_Ring> ring;
    ring.Adopt(raw);
    Gis_ObjPtr<ITF_Ring> cut = ClipRingToEnvelope(ring, envelope);
    // A ring with nothing inside adds nothing, so a polygon wholly outside
    // comes back empty and draws nothing.
    if (cut && cut->GetPointCount() != 0) clipped->AddRing(cut.get());
  }
  out.QueryFrom(clipped.get(), L"ITF_Geometry");
  return 1;
}

}  // namespace

int ClipGeometryToEnvelope(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_Geometry>& out,
                           const Gis_EnvelopeRect* envelope) {
  if (!geometry || !envelope) return 0;
  const int32_t type = geometry->GetGeometryType();
  if (type == kGeometryPolyline) {
    Gis_ObjPtr<ITF_Polyline> line;
    return line.QueryFrom(geometry.get(), L"ITF_Polyline")
               ? ClipPolylineGeometry(line.get(), out, envelope)
               : 0;
  }
  if (type == kGeometryPolygon) {
    Gis_ObjPtr<ITF_Polygon> area;
    return area.QueryFrom(geometry.get(), L"ITF_Polygon")
               ? ClipPolygonGeometry(area.get(), out, envelope)
               : 0;
  }
  return 0;
}

int ClipPathToEnvelope(Gis_ObjPtr<ITF_Path> path, std::vector<Gis_ObjPtr<ITF_Path>>& pieces,
                       const Gis_EnvelopeRect* envelope) {
  if (!path || path->GetPointCount() < 2) return 0;
  ClipPointList points(path->GetPointCount());
  for (uint32_t i = 0; i < points.size(); ++i) path->GetPointCoords(i, &points[i]);
  ClipRunList runs;
  // A path that leaves and comes back gives one run per visible stretch: (0,5), (20,5), (20,8),
  // (0,8) against 0..10 both ways gives (0,5)-(10,5) and (10,8)-(0,8).
  ClipPolylineToEnvelope(points, runs, envelope);
  for (const auto& run : runs) {
    auto piece = CreateObjectAs<ITF_Path>(L"Gis_Path", L"ITF_Path");
    if (!piece) return 0;
    for (const auto& p : run) piece->AddPoint(&p, 0);
    pieces.push_back(piece);
  }
  return 1;
}

Gis_ObjPtr<ITF_Ring> ClipRingToEdge(Gis_ObjPtr<ITF_Ring> ring, const Gis_EnvelopeRect* envelope,
                                    int edge) {
  auto cut = CreateObjectAs<ITF_Ring>(L"Gis_Ring", L"ITF_Ring");
  if (!cut || !ring) return cut;
  const uint32_t n = ring->GetPointCount();
  Gis_PointXYZ prev{};
  if (n > 0) ring->GetPointCoords(0, &prev);
  // The first vertex is added only when it comes round again as the last, so the ring must arrive
  // closed. For the square 0..4 with the left edge at 1, starting at (0,0) towards (4,0), this
  // collects (1,0), (4,0), (4,4), (1,4), and the step below closes it with (1,0).
  for (uint32_t i = 1; i < n; ++i) {
    Gis_PointXYZ cur{};
    ring->GetPointCoords(i, &cur);
    const bool prevInside = !(ClipOutcode(prev, envelope) & edge);
    const bool curInside = !(ClipOutcode(cur, envelope) & edge);
    // The crossing goes in before cur, which keeps the outline in order when the ring enters. New
    // corners get z 0.
    if (prevInside != curInside) {
      Gis_PointXYZ x{0, 0, 0};
      ClipEdgeCrossing(prev, cur, envelope, edge, &x.x, &x.y);
      cut->AddPoint(&x, 0);
    }
    if (curInside) cut->AddPoint(&cur, 0);
    prev = cur;
  }
  // Fewer than three points enclose no area, so such a remnant becomes an empty ring.
  if (cut->GetPointCount() > 2) {
    Gis_PointXYZ first{};
    cut->GetPointCoords(0, &first);
    cut->AddPoint(&first, 0);
  } else {
    cut->Clear();
  }
  return cut;
}

Gis_ObjPtr<ITF_Ring> ClipRingToEnvelope(Gis_ObjPtr<ITF_Ring> ring,
                                        const Gis_EnvelopeRect* envelope) {
  // Starting from the caller's ring is harmless, since each stage builds a new one. The loop stops
  // at a null or empty ring, and callers have to check for both.
  Gis_ObjPtr<ITF_Ring> cut = ring;
  for (int edge : {kClipLeft, kClipTop, kClipRight, kClipBottom}) {
    cut = ClipRingToEdge(cut, envelope, edge);
    if (!cut || cut->GetPointCount() == 0) break;
  }
  return cut;
}

}  // namespace korvath_map

/*
 * Turns taps and drags into changes of an in-memory copy of one feature. OnTap acts by sub-mode
 * and picks through PickFeature, which clears the old state, has LoadParts fill storedParts and
 * the selection, then copies them to editedParts. Inserting, deleting and dragging work from
 * storedParts, so repeated calls do not add up; MoveVertex writes into the edited copy.
 * HasEnoughVertices and BuildEditedGeometry then read only editedParts and kind.
 */
#include "view/vertex_editor.h"

#include "engine_binding/engine_out.h"
#include "geometry/feature_geometry.h"
#include "geometry/measure_routines.h"
#include "itf_paths.h"
#include "itf_points.h"
#include "itf_polys.h"

using namespace korvath_map;

namespace {

// A vertex whose coordinates cannot be read is skipped, so the part may be shorter than the
// shape's point count.
template <class Shape>
CVertexEditor::Part ReadVertices(Shape* shape) {
  CVertexEditor::Part vertices;
  const uint32_t count = shape->GetPointCount();
  Gis_PointXYZ at{};
  for (uint32_t i = 0; i < count; ++i)
    if (shape->GetPointCoords(i, &at)) vertices.push_back(at);
  return vertices;
}

// The root is left out because callers only compare sums of these values; z plays no part.
double SquaredDistance(const Gis_PointXYZ& a, const Gis_PointXYZ& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return dx * dx + dy * dy;
}

template <class T>
Gis_ObjPtr<ITF_Geometry> AsGeometry(const Gis_ObjPtr<T>& shape) {
  Gis_ObjPtr<ITF_Geometry> geometry;
  if (shape) geometry.QueryFrom(shape.get(), L"ITF_Geometry");
  return geometry;
}

}  // namespace

void CVertexEditor::Reset() {
  Clear();
  kind = FeatureKindNone;
  vertexIndex = -1;
  partIndex = -1;
  markIndex = -1;
  hitVertices.clear();
  featureHeld = 0;
}

// The indices and kind survive, so whatever uses partIndex afterwards must check it against the
// emptied lists, as ValidPart does.
void CVertexEditor::Clear() {
  storedParts.clear();
  editedParts.clear();
}

// What was selected before belongs to another pick: a part or vertex index
// left from it would point into this feature's parts.
bool CVertexEditor::PickFeature(const Picker& pick, const Gis_EnvelopeRect& box, bool reselect) {
  Reset();
  const Gis_ObjPtr<ITF_Geometry> geometry = pick(box, reselect);
  if (!geometry || !LoadParts(geometry.get(), box)) {
    // LoadParts may already have set the kind before finding no usable part, hence the second
    // reset.
    Reset();
    return false;
  }
  editedParts = storedParts;
  return true;
}

bool CVertexEditor::LoadParts(ITF_Geometry* geometry, const Gis_EnvelopeRect& box) {
  // The part a shape becomes when it has `minimum` vertices, selected when
  // it meets the box; a ring's closing vertex is left out.
  const auto take = [&](auto* shape, std::size_t minimum, bool ring) {
    if (!shape) return;
    Part part = ReadVertices(shape);
    // The size test keeps a lone vertex from matching itself. Ring A B C A becomes A B C and
    // passes the minimum of 3; A B A becomes A B and is dropped.
    if (ring && part.size() > 1 && part.front().x == part.back().x &&
        part.front().y == part.back().y)
      part.pop_back();
    if (part.size() < minimum) return;
    storedParts.push_back(part);
    if (!shape->IntersectsEnvelope(&box, 1)) return;
    // Counts kept parts only, so it can be lower than the engine's own part number once a short
    // part was dropped.
    partIndex = std::int32_t(storedParts.size() - 1);
    hitVertices.clear();
    // The engine still counts the closing vertex: a square ring has points 0 to 4 but the part
    // holds four, so index 4 is filtered out.
    for (const uint32_t index : shape->GetPointsInEnvelope(&box))
      if (index < part.size()) hitVertices.push_back(std::int32_t(index));
    vertexIndex = hitVertices.empty() ? -1 : hitVertices.front();
  };
  Gis_ObjPtr<ITF_Point> point;
  Gis_ObjPtr<ITF_Polyline> line;
  Gis_ObjPtr<ITF_Polygon> area;
  if (point.QueryFrom(geometry, L"ITF_Point")) {
    Gis_PointXYZ at{};
    point->GetCoords(&at);
    // A point is stored with z 0 and without a box test; partIndex stays -1, so the vertex edits
    // find no part to change.
    storedParts.push_back({{at.x, at.y, 0}});
    kind = FeatureKindPoint;
  } else if (line.QueryFrom(geometry, L"ITF_Polyline")) {
    kind = FeatureKindLine;
    for (uint32_t p = 0; p < line->GetPartCount(); ++p)
      take(TakeOut<ITF_Path>([&](ITF_Path** out) { line->GetPart(out, p); }).get(), 2, false);
  } else if (area.QueryFrom(geometry, L"ITF_Polygon")) {
    kind = FeatureKindPolygon;
    for (uint32_t r = 0; r < area->GetRingCount(); ++r)
      take(TakeOut<ITF_Ring>([&](ITF_Ring** out) { area->GetRing(out, r); }).get(), 3, true);
  }
  return !storedParts.empty();
}

// A pick that finds nothing still drops what the previous one held, so
// the overlay is drawn again after every pick.
bool CVertexEditor::OnTap(const Picker& pick, const Gis_EnvelopeRect& near,
                          const Gis_EnvelopeRect& wide, const Gis_PointXYZ& tap, bool& repaint) {
  repaint = false;
  switch (subMode) {
    case VertexSubMode::MoveFeature:
      if (featureHeld) return false;
      if (PickFeature(pick, near, true)) {
        featureHeld = 1;
        anchor = tap;
      }
      return true;
    case VertexSubMode::DeleteFeatures:
      // Only the edited list is emptied; the stored parts still tell which feature was picked.
      if (PickFeature(pick, near, true)) editedParts.clear();
      return true;
    case VertexSubMode::InsertVertex:
    case VertexSubMode::ExtendLine:
      // The first tap only picks. Each later one inserts into the stored parts again, so it
      // replaces the previous insertion.
      if (storedParts.empty()) {
        PickFeature(pick, near, true);
        return true;
      }
      return InsertVertex(tap, subMode == VertexSubMode::ExtendLine);
    case VertexSubMode::MoveVertex:
    case VertexSubMode::DeleteVertex: {
      const bool moving = subMode == VertexSubMode::MoveVertex;
      // Once a vertex is selected, taps no longer pick. A pick that met a part but no vertex
      // leaves -1, so the next tap tries again.
      if (moving && vertexIndex != -1) return false;
      // Moving looks round the tap first in the wide box, deleting in the
      // near one; a tap away from the selection picks anew in the other.
      if (!PickFeature(pick, moving ? wide : near, false)) {
        PickFeature(pick, moving ? near : wide, true);
        return true;
      }
      const bool done = moving ? MoveVertex(tap) : DeleteVertex();
      repaint = !done;
      return done;
    }
    default:
      return false;
  }
}

bool CVertexEditor::InsertVertex(const Gis_PointXYZ& tap, bool atEnd) {
  editedParts = storedParts;
  if (!ValidPart(storedParts)) {
    Clear();
    return false;
  }
  const Part& stored = storedParts[std::size_t(partIndex)];
  const std::size_t n = stored.size();
  const auto d = [&](std::size_t i) { return SquaredDistance(tap, stored[i]); };
  std::size_t position = 0;
  if (!atEnd || kind == FeatureKindPolygon) {
    // Position k lies between vertices k-1 and k; LoadParts guarantees two vertices, so d(1)
    // exists. For (0,0), (10,0), (10,10) and a tap at (9,6), the sums are 117+37=154 and 37+17=54,
    // giving position 2.
    position = 1;
    double best = d(0) + d(1);
    for (std::size_t k = 2; k < n; ++k) {
      if (d(k - 1) + d(k) < best) {
        position = k;
        best = d(k - 1) + d(k);
      }
    }
    // The closing segment runs from the last vertex to the first, so its insertion goes after the
    // last.
    if (kind == FeatureKindPolygon && d(0) + d(n - 1) < best) position = n;
  } else {
    position = d(0) < d(n - 1) ? 0 : n;
  }
  Part& edited = editedParts[std::size_t(partIndex)];
  edited.insert(edited.begin() + std::ptrdiff_t(position), tap);
  markIndex = std::int32_t(position);
  return true;
}

bool CVertexEditor::MoveVertex(const Gis_PointXYZ& to) {
  if (partIndex >= std::int32_t(storedParts.size())) {
    Clear();
    return false;
  }
  // Without a selected part or vertex nothing moves, yet the result is still true.
  if (ValidPart(editedParts) && vertexIndex >= 0 &&
      std::size_t(vertexIndex) < editedParts[std::size_t(partIndex)].size()) {
    Gis_PointXYZ& vertex = editedParts[std::size_t(partIndex)][std::size_t(vertexIndex)];
    vertex.x = to.x;
    vertex.y = to.y;
  }
  return true;
}

bool CVertexEditor::DragFeature(const Gis_PointXYZ& to) {
  dragPoint = to;
  // The loops below pair vertices by index, so a copy that gained or lost a vertex or part is
  // refused.
  if (storedParts.size() != editedParts.size()) return false;
  for (std::size_t p = 0; p < storedParts.size(); ++p)
    if (storedParts[p].size() != editedParts[p].size()) return false;
  const double dx = to.x - anchor.x;
  const double dy = to.y - anchor.y;
  for (std::size_t p = 0; p < storedParts.size(); ++p) {
    for (std::size_t i = 0; i < storedParts[p].size(); ++i) {
      // Taking the offset from the stored position keeps drags from summing: with the anchor at
      // (100,50), dragging to (103,48) shifts by (3,-2), and then to (101,50) by (1,0).
      editedParts[p][i].x = storedParts[p][i].x + dx;
      editedParts[p][i].y = storedParts[p][i].y + dy;
    }
  }
  return true;
}

bool CVertexEditor::DeleteVertex() {
  if (storedParts.empty()) return false;
  if (partIndex >= std::int32_t(storedParts.size())) {
    Clear();
    return false;
  }
  // With no vertex selected the copy simply equals the stored parts. The minimum count is not
  // checked here but in HasEnoughVertices.
  editedParts = storedParts;
  if (ValidPart(editedParts) && vertexIndex >= 0) {
    Part& part = editedParts[std::size_t(partIndex)];
    if (std::size_t(vertexIndex) < part.size())
      part.erase(part.begin() + std::ptrdiff_t(vertexIndex));
  }
  return true;
}

bool CVertexEditor::HasEnoughVertices() const {
  const std::size_t minimum = FeatureKindRowOf(kind).minimumVertices;
  // An empty list passes, which is the state DeleteFeatures leaves.
  for (const Part& part : editedParts)
    if (part.size() < minimum) return false;
  return true;
}

Gis_ObjPtr<ITF_Geometry> CVertexEditor::BuildEditedGeometry() const {
  Gis_ObjPtr<ITF_Geometry> geometry;
  if (editedParts.empty()) return geometry;
  switch (kind) {
    case FeatureKindPoint:
      BuildGeometry(editedParts.front(), FeatureKindPoint, geometry);
      return geometry;
    case FeatureKindLine:
      return AsGeometry(BuildPolylineOfParts(editedParts));
    case FeatureKindPolygon:
      return AsGeometry(BuildPolygonOfParts(editedParts));
    default:
      return geometry;
  }
}

// The vertex-edit marks over the map: the edited copy of the picked
// feature in dashed teal with a mark at each vertex (the feature to delete
// marked as stored), the vertex the sub-mode works on in red and, while a
// vertex moves, its stored place in yellow.

#include "ui/scoped_gdi.h"
#include "view/kel_mapper_view.h"
#include "view/overlay_primitives.h"

using namespace korvath_map;

namespace {

constexpr COLORREF kEditTeal = RGB(0x00, 0x80, 0x80);
constexpr COLORREF kWorkedVertex = RGB(200, 0, 0);
constexpr COLORREF kStoredPlace = RGB(200, 200, 0);

}  // namespace

// Later marks cover earlier ones, so each sub-mode draws outlines first, then the teal marks, then
// the coloured vertex. Each case leaves by break, not return, so that the raster mode is put back
// at the end.
void CKel_MapperView::DrawVertexEdit(HDC dc) {
  const ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!trans) return;
  const CVertexEditor& editor = m_vertexEditor;
  const bool closed = editor.kind == FeatureKindPolygon;
  const auto mark = [&](const Gis_PointXYZ& at, COLORREF colour) {
    const POINT device = ToDevice(trans.get(), at);
    DrawVertexMark(dc, colour, device.x, device.y);
  };
  const auto markAll = [&](const CVertexEditor::Parts& parts) {
    for (const CVertexEditor::Part& part : parts)
      for (const Gis_PointXYZ& vertex : part) mark(vertex, kEditTeal);
  };
  // An empty part draws nothing and a lone vertex gets only its mark. A polygon's first point is
  // repeated at the end to close the ring: three vertices give Polyline four points.
  const auto outline = [&](const CVertexEditor::Part& part) {
    std::vector<POINT> device = ToDevice(part);
    if (device.size() == 1) DrawVertexMark(dc, kEditTeal, device.front().x, device.front().y);
    if (device.size() < 2) return;
    if (closed) device.push_back(device.front());
    Polyline(dc, device.data(), int(device.size()));
  };
  const auto outlineAll = [&] {
    for (const CVertexEditor::Part& part : editor.editedParts) outline(part);
  };
  const bool partSelected =
      editor.partIndex >= 0 && std::size_t(editor.partIndex) < editor.editedParts.size();
  // Null when either index is out of range. The signs are tested before the casts, since -1 cast
  // to size_t would become a huge index.
  const auto at = [](const CVertexEditor::Parts& parts, std::int32_t part, std::int32_t vertex) {
    return part >= 0 && std::size_t(part) < parts.size() && vertex >= 0 &&
                   std::size_t(vertex) < parts[std::size_t(part)].size()
               ? &parts[std::size_t(part)][std::size_t(vertex)]
               : nullptr;
  };

  // These marks serve the sub-modes that draw nothing more or break off early; the others mark
  // again, over their outlines.
  markAll(editor.editedParts);
  // A GDI pen of this kind shows its dashes only at width 1; a wider one draws solid.
  ScopedGdiObject pen(dc, CreatePen(PS_DASH, 1, kEditTeal));
  const int rop = SetROP2(dc, R2_COPYPEN);
  switch (editor.subMode) {
    case VertexSubMode::MoveFeature:
      outlineAll();
      break;
    case VertexSubMode::DeleteFeatures:
      // The edited copy is empty (finishing deletes): the picked feature
      // is marked as it is stored.
      markAll(editor.storedParts);
      break;
    case VertexSubMode::InsertVertex:
    case VertexSubMode::ExtendLine:
      if (!partSelected) break;
      outlineAll();
      markAll(editor.editedParts);
      if (const Gis_PointXYZ* inserted = at(editor.editedParts, editor.partIndex, editor.markIndex))
        mark(*inserted, kWorkedVertex);
      break;
    case VertexSubMode::MoveVertex: {
      const Gis_PointXYZ* moved = at(editor.editedParts, editor.partIndex, editor.vertexIndex);
      const Gis_PointXYZ* stored = at(editor.storedParts, editor.partIndex, editor.vertexIndex);
      if (!moved || !stored) {
        markAll(editor.storedParts);
        break;
      }
      outlineAll();
      markAll(editor.editedParts);
      // The stored place goes first: until the vertex has moved, both marks fall on the same pixel
      // and the red one must stay on top.
      mark(*stored, kStoredPlace);
      mark(*moved, kWorkedVertex);
      break;
    }
    case VertexSubMode::DeleteVertex: {
      // The index is looked up in the stored parts, as the mark shows where the vertex stands in
      // the stored feature.
      const Gis_PointXYZ* deleted = at(editor.storedParts, editor.partIndex, editor.vertexIndex);
      bool drawable = deleted != nullptr;
      // One short part is enough to drop the outline: with edited parts of five vertices and one,
      // only the stored vertices are marked.
      for (const CVertexEditor::Part& part : editor.editedParts)
        drawable = drawable && part.size() >= 2;
      if (!drawable) {
        markAll(editor.storedParts);
        break;
      }
      outlineAll();
      markAll(editor.editedParts);
      mark(*deleted, kWorkedVertex);
      break;
    }
    default:
      break;
  }
  SetROP2(dc, rop);
}

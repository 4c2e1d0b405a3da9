#pragma once
// The copy of one stored feature that vertex editing changes before it is
// written back: the feature's parts as stored and as edited, and what the
// last tap picked. A point is one part of one vertex, a line one part per
// path, a polygon one part per ring without its closing vertex. Nothing
// here touches the layer: picking reads the edit layer's selection through
// the picker the view hands in, and the view writes the result. What a tap
// does is the chosen sub-mode's (resources/vertex_sub_mode.h).

#include <cstdint>
#include <functional>
#include <vector>

#include "itf_geometry.h"
#include "resources/vertex_sub_mode.h"
#include "settings/feature_kind.h"

class CVertexEditor {
 public:
  using Part = std::vector<korvath_map::Gis_PointXYZ>;
  using Parts = std::vector<Part>;
  // The geometry of the feature picked from the edit layer's selection,
  // which is first replaced by the features meeting `box` when `reselect`
  // is set; empty when nothing is selected or a selected feature cannot
  // be had.
  using Picker = std::function<korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry>(
      const korvath_map::Gis_EnvelopeRect& box, bool reselect)>;

  // Both lists emptied, nothing selected or held; the sub-mode stays.
  void Reset();

  // Empties both lists and takes the picked feature's parts. The last part
  // meeting the box becomes the selected part, its first vertex inside the
  // box the selected vertex. False, with both lists empty, when nothing was
  // picked or it has no part.
  bool PickFeature(const Picker& pick, const korvath_map::Gis_EnvelopeRect& box, bool reselect);

  // The sub-mode's work at a tap; `near` and `wide` are the 4- and 8-pixel
  // boxes round it. True when what is drawn changed; `repaint` is set when
  // an edit failed and the view only shows itself again.
  bool OnTap(const Picker& pick, const korvath_map::Gis_EnvelopeRect& near,
             const korvath_map::Gis_EnvelopeRect& wide, const korvath_map::Gis_PointXYZ& tap,
             bool& repaint);

  // The tap goes into the selected stored part, in the segment whose ends
  // lie nearest to it by the sum of squared distances (a polygon's closing
  // segment included). With `atEnd` a line grows at the end nearer to the
  // tap instead. Every call starts again from the stored parts. False,
  // with both lists empty, when no part is selected.
  bool InsertVertex(const korvath_map::Gis_PointXYZ& tap, bool atEnd);
  // The selected vertex moves to `to` in x and y; its z stays.
  bool MoveVertex(const korvath_map::Gis_PointXYZ& to);
  // Every vertex moves by `to` minus the tap that picked the feature.
  bool DragFeature(const korvath_map::Gis_PointXYZ& to);
  // The edited copy is the stored parts without the selected vertex.
  bool DeleteVertex();

  // Every edited part of a line keeps two vertices, of a polygon three.
  bool HasEnoughVertices() const;
  // The engine geometry of the edited parts for the kind; empty for none.
  korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry> BuildEditedGeometry() const;

  VertexSubMode subMode = VertexSubMode::None;
  korvath_map::Gis_PointXYZ anchor{0, 0, 0};     // the tap that picked (MoveFeature)
  korvath_map::Gis_PointXYZ dragPoint{0, 0, 0};  // the latest drag position (MoveFeature)
  Parts storedParts;                             // the picked feature's parts as stored
  Parts editedParts;                             // what the finish writes
  FeatureKind kind = FeatureKindNone;            // of the picked feature
  std::int32_t vertexIndex = -1;                 // selected vertex in its part
  std::int32_t partIndex = -1;                   // selected part
  std::int32_t markIndex = -1;                   // the vertex just inserted
  std::vector<std::int32_t> hitVertices;         // vertices of the last part met inside the box
  std::uint8_t featureHeld = 0;                  // MoveFeature: a feature is being moved

 private:
  bool LoadParts(korvath_map::ITF_Geometry* geometry, const korvath_map::Gis_EnvelopeRect& box);
  void Clear();
  bool ValidPart(const Parts& parts) const {
    return partIndex >= 0 && std::size_t(partIndex) < parts.size();
  }
};

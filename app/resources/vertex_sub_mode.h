#pragma once
// The sub-modes of vertex editing, one row each with the command of the
// editing band's button that chooses it. The chosen sub-mode decides what a
// tap on the map does to the edit layer's picked feature until its button
// is pressed again or editing ends.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "resources/resource_ids.h"

enum class VertexSubMode : std::int32_t {
  None = -1,        // vertex editing is off
  MoveFeature = 1,  // move the whole feature by dragging
  DeleteFeatures,   // delete the selected features
  InsertVertex,     // insert a vertex in the nearest segment
  ExtendLine,       // extend a line at its nearer end (polygons: as InsertVertex)
  MoveVertex,       // move one vertex
  DeleteVertex,     // delete one vertex
};

struct VertexSubModeRow {
  VertexSubMode mode;
  unsigned int command;  // its button on the editing band
};

// In the enumerators' order from MoveFeature, which is the order of the
// buttons on the band.
inline constexpr VertexSubModeRow kVertexSubModes[] = {
    {VertexSubMode::MoveFeature, ID_VERTEX_MOVE_FEATURE},
    {VertexSubMode::DeleteFeatures, ID_VERTEX_DELETE_FEATURE},
    {VertexSubMode::InsertVertex, ID_VERTEX_INSERT},
    {VertexSubMode::ExtendLine, ID_VERTEX_EXTEND},
    {VertexSubMode::MoveVertex, ID_VERTEX_MOVE},
    {VertexSubMode::DeleteVertex, ID_VERTEX_DELETE},
};

// The sub-mode a command chooses; None for any other command.
constexpr VertexSubMode VertexSubModeOfCommand(unsigned int command) {
  for (const VertexSubModeRow& row : kVertexSubModes)
    if (row.command == command) return row.mode;
  return VertexSubMode::None;
}

namespace vertex_sub_mode_checks {

constexpr bool RowsStandInTheEnumeratorsOrder() {
  for (std::size_t i = 0; i < std::size(kVertexSubModes); ++i)
    if (kVertexSubModes[i].mode != static_cast<VertexSubMode>(i + 1)) return false;
  return true;
}

}  // namespace vertex_sub_mode_checks

static_assert(vertex_sub_mode_checks::RowsStandInTheEnumeratorsOrder(),
              "the rows follow the enumerators after None, one each");

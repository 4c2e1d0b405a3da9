#pragma once
// What a stylus tap or drag on the map does: the map view's current tool.
// No command chooses the values 4, 6 and 12; a feature kind's row names the
// tool that collects it by tapping (settings/feature_kind.h).

enum MapTool : int {
  ToolNone = 0,               // leaving a tool
  ToolZoomIn = 1,             // ID_TOOL_ZOOM_IN: zoom in about the press point
  ToolZoomOut = 2,            // ID_TOOL_ZOOM_OUT: zoom out about the press point
  ToolPan = 3,                // ID_TOOL_PAN: the map follows the stylus; stays chosen
  ToolSelect = 5,             // ID_TOOL_SELECT: select round the press point, then identify
  ToolAddWaypoint = 7,        // the waypoint editor: a waypoint at the tap
  ToolVertexEdit = 8,         // a vertex-edit sub-mode
  ToolMeasureArea = 9,        // ID_MEASURE_AREA
  ToolMeasurePerimeter = 10,  // ID_MEASURE_PERIMETER
  ToolMeasureAngle = 11,      // ID_MEASURE_ANGLE
  ToolPickCoordinate = 13,    // ID_TOOL_PICK_COORDINATE: the coordinate system at the tap
  ToolTapPoint = 14,          // manual collection on a point layer
  ToolTapMultiPoint = 15,     // manual collection on a multipoint, line or polygon layer:
  ToolTapLine = 16,           // the three append the tap to the sketch
  ToolTapArea = 17,
  ToolMapTarget = 18,  // ID_NAVI_MAP_TARGET: the tap becomes the navigation target
};

#pragma once
// What a stylus tap or drag on the map does: the map view's current tool.
// No command chooses the values 4, 6 and 12.

enum MapTool : int {
  ToolNone = 0,               // leaving a tool
  ToolZoomIn = 1,             // 32774: zoom in about the press point
  ToolZoomOut = 2,            // 32775: zoom out about the press point
  ToolPan = 3,                // 32780: the map follows the stylus; stays chosen
  ToolSelect = 5,             // 32773: select round the press point, then identify
  ToolAddWaypoint = 7,        // the waypoint editor: a waypoint at the tap
  ToolVertexEdit = 8,         // a vertex-edit sub-mode
  ToolMeasureArea = 9,        // 32893
  ToolMeasurePerimeter = 10,  // 32894
  ToolMeasureAngle = 11,      // 32895
  ToolPickCoordinate = 13,    // 32935: the coordinate system at the tap
  ToolTapPoint = 14,          // manual collection on a point layer
  ToolTapMultiPoint = 15,     // manual collection on layers of kind 2, 3 and 4
  ToolTapLine = 16,
  ToolTapArea = 17,
  ToolMapTarget = 18,  // 33021: the tap becomes the navigation target
};

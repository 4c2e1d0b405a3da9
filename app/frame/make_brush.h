#pragma once
// The program's one way from a brush record to a brush, shared by the map
// view and the controls.

#include "gdi/gdi.h"

// BS_SOLID: a solid brush of the colour; BS_NULL: the stock null brush;
// BS_DIBPATTERNPT with colour usage DIB_RGB_COLORS: a pattern brush of the
// packed bitmap at lbHatch. Null for any other style or no record. The
// caller deletes what it gets (deleting the stock brush does nothing).
HBRUSH MakeBrushFromLogBrush(const LOGBRUSH* brush);

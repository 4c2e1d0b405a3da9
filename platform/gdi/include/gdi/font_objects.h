// The Qt font a drawing-layer font stands for: the way out for widgets that
// must show text as the handheld's font of a LOGFONT does (its face, its
// cell height, its weight).
#pragma once

#include "gdi/gdi_types.h"

#include <QFont>

// The resolved font; Qt's default font for a handle that is no font.
GDI_API QFont GdiResolvedFont(HFONT font);

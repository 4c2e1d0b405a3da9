#pragma once
// The platform marks what an image leaves to show through with one colour
// of its own (a mask colour): image lists and button strips alike.

#include <QImage>

#include "gdi/gdi_types.h"

// `picture` as 32-bit ARGB with every pixel of the colour `mask` (compared
// by red, green and blue) fully transparent.
QImage TransparentWhere(const QImage& picture, COLORREF mask);

#pragma once
// The platform marks what an image leaves to show through with one colour
// of its own (a mask colour): image lists and button strips alike.

#include <QImage>

#include "gdi/gdi_types.h"

// The mask colour of the program's own pictures.
inline constexpr COLORREF kPictureMaskColour = RGB(255, 0, 255);

// `picture` as 32-bit ARGB with every pixel of the colour `mask` (compared
// by red, green and blue) fully transparent.
QImage TransparentWhere(const QImage& picture, COLORREF mask);

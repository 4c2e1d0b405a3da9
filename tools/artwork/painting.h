// Paints a described picture. The same description paints the same pixels
// on every run: nothing but the description and the installed fonts reach
// the image.
#pragma once

#include "description.h"

#include <QImage>

class IconTheme;

// Icons come out ARGB32 with their alpha, bitmaps RGB32. The icons shape
// takes its designs from `theme`; throws std::runtime_error when it cannot.
QImage PaintArtwork(const Artwork& artwork, const IconTheme& theme);

#pragma once
// Button pictures come as one strip, the images side by side, with magenta
// (255, 0, 255) where a button shows what lies behind it.

#include <QImage>
#include <QPixmap>
#include <vector>

#include "gdi/gdi_types.h"

// The strip cut into images `imageWidth` wide and as high as the strip
// (width / imageWidth of them, the rest dropped), magenta made transparent.
// Empty when no whole image fits.
std::vector<QPixmap> CutButtonStrip(const QImage& strip, int imageWidth);

// The program's bitmap `id` cut so; empty when it has no such picture.
std::vector<QPixmap> LoadButtonStrip(UINT id, int imageWidth);

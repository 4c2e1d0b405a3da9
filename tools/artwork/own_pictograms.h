// The generator's own pictograms, for what the icon theme has no picture
// of (a collected point, collection by GPS, averaging, a measured area, a
// magnifier that zooms, a corner mark). They follow the theme's style: a
// 16-pixel grid, lines one pixel wide on whole pixels, the theme's text
// colour with one accent colour.
#pragma once

#include <QColor>
#include <QPainter>
#include <QString>

inline constexpr int kOwnPictogramDesign = 16;  // the grid they are drawn on

bool IsOwnPictogram(const QString& name);

// Paints pictogram `name` into the square (0, 0)-(pixels, pixels) of the
// painter, the lines in `ink`. Nothing for a name it does not know.
void PaintOwnPictogram(QPainter& painter, const QString& name, int pixels, const QColor& ink);

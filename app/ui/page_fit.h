#pragma once
// A page shown in a host lower than its template (the feature attribute
// dialog's sheet sits below rows of the dialog's own) keeps its bottom row
// of controls in view: the row moves up by what the host lacks and the
// list above it gives up as much. In a host as tall as the template or
// taller every control keeps its template place.

#include <QRect>
#include <initializer_list>

class QWidget;

struct PlacedControl {
  QWidget* control;
  QRect dialogUnits;  // its place in the template
};

// `height` is the page's content height in pixels.
void FitListAboveBottomRow(const PlacedControl& list, std::initializer_list<PlacedControl> row,
                           int height);

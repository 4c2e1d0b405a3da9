// The icons of a button cell: designs of an icon theme on disk (a folder
// per context, "actions", "devices", ..., with a folder per size the
// designer drew for, "16", "22", "32", ...) and the generator's own
// pictograms, painted one over the other.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

#include "description.h"

class IconTheme {
 public:
  // `folder` holds the theme; empty when no description names one of its
  // designs.
  explicit IconTheme(QString folder) : m_folder(std::move(folder)) {}

  // The cell's icons, centred in a picture of `size`, transparent around
  // them (ARGB32, premultiplied). All of them are drawn at one size: the
  // largest that is a size the first icon was designed for, or a whole
  // multiple of it, for which every icon has a design of that size or of
  // a whole part of it (the smallest such is drawn), and whose painted pixels all lie inside `size`
  // (a design's empty margin may be cut by a pixel a side). Lines drawn for 16 pixels stay
  // on whole pixels at 16 and 32, where any other scale would blur them.
  // Throws std::runtime_error when no size fits or a design is missing.
  QImage PaintCell(const IconCell& cell, QSize size) const;

 private:
  // The sizes the icon was designed for, smallest first; empty when the
  // theme has no such icon.
  std::vector<int> Designs(const IconLayer& layer) const;
  // The icon's design `design` drawn `pixels` wide and high.
  QImage Render(const IconLayer& layer, int design, int pixels) const;
  // The icons drawn `pixels` wide and placed centred in `size`; null when a
  // painted pixel falls outside or an icon has no design for that size.
  QImage TryPixels(const IconCell& cell, int pixels, QSize size) const;

  QString m_folder;
};

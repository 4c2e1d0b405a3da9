// What the generator writes besides the pictures: the list of them for
// Qt's resource compiler, and the source of an icon library that gives
// them by id.
#pragma once

#include "description.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

// The picture's PNG file bytes: no time, text or screen chunk, so equal
// pixels give equal bytes.
QByteArray PngBytes(const QImage& image);
// The picture's BMP file bytes: 24 bits a pixel, any alpha dropped.
QByteArray BmpBytes(const QImage& image);

// A resource collection naming each picture (files in `folder`) under the
// prefix "/artwork" by its file name; the file sits in `listFolder`.
QByteArray ResourceList(const std::vector<Artwork>& pictures, const QString& folder,
                        const QString& listFolder);

// A C++ source that implements the icon-library contract (icon_library.h)
// over the pictures' PNG bytes, one id space for all kinds. Throws
// DescriptionError when two pictures share an id.
QByteArray LibrarySource(const std::vector<Artwork>& pictures, const std::vector<QByteArray>& pngs,
                         const QString& source);

// Where the loader finds a picture's bytes: the program's compiled-in
// pictures, or an icon library's export.
#pragma once

#include "resources/resource_loader.h"

#include <QImage>

// The program keeps icons and bitmaps apart, as the handheld's resources
// do; an icon library has one id space and ignores the kind.
enum class ResourceKind { Icon, Bitmap };

// The decoded picture; a null image when the module has none of that id.
QImage ResourcePicture(HMODULE module, ResourceKind kind, UINT id);

/*
 * Turns a picture found by module and id into a GDI icon or bitmap handle, both icon calls ending
 * in LoadIconSized.
 */
#include "resources/resource_loader.h"

#include "gdi/image_objects.h"
#include "resources/resource_picture.h"

// ResourcePicture compares a module with this value to choose compiled-in pictures over a
// library's export.
HMODULE ProgramInstance() { return nullptr; }

HICON LoadIcon(HMODULE module, UINT id) { return LoadIconSized(module, id, 0, 0); }

HICON LoadIconSized(HMODULE module, UINT id, int cx, int cy) {
  if (cx < 0 || cy < 0) return nullptr;
  const QImage picture = ResourcePicture(module, ResourceKind::Icon, id);
  if (picture.isNull()) return nullptr;
  // Each zero is filled in alone, without keeping proportions: 32 x 0 on a 16x16 picture gives
  // 32x16.
  const QSize size(cx ? cx : picture.width(), cy ? cy : picture.height());
  // Scaled with its alpha premultiplied, so no colour of a transparent
  // pixel bleeds into the edge.
  const QImage icon = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return GdiCreateIcon(size == icon.size()
                           ? icon
                           : icon.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

HBITMAP LoadBitmap(HMODULE module, UINT id) {
  // From a library, this id yields the same picture LoadIcon would use.
  return GdiCreateBitmap(ResourcePicture(module, ResourceKind::Bitmap, id));
}

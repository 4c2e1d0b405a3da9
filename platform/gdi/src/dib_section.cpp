// DIB sections: bitmaps whose pixels the caller also reaches through a
// pointer. A top-down 32-bit DIB row is byte for byte an RGB32 image row
// (blue, green, red, then a byte Qt keeps at 0xFF and the blits ignore), so
// the section is an ordinary bitmap image handed out by address.
#include "gdi_object.h"

#include <cstring>

namespace {

constexpr LONG kMaxSectionSide = 32767;

bool IsTopDown32(const BITMAPINFOHEADER& h) {
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biPlanes == 1 && h.biBitCount == 32 &&
         h.biCompression == BI_RGB && h.biWidth > 0 && h.biWidth <= kMaxSectionSide &&
         h.biHeight < 0 && h.biHeight >= -kMaxSectionSide;
}

}  // namespace

extern "C" {

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD) {
  if (bits) *bits = nullptr;
  if (!info || !bits || section || usage != DIB_RGB_COLORS) return nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, &info->bmiHeader, sizeof header);
  if (!IsTopDown32(header)) return nullptr;
  QImage image(header.biWidth, -header.biHeight, QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  image.fill(Qt::black);
  GdiObject* o = NewObject(ObjectKind::Bitmap);
  o->image = std::move(image);
  o->dibSection = true;
  // The object is the image's only holder, so the address stays put.
  *bits = o->image.bits();
  return o;
}

}  // extern "C"

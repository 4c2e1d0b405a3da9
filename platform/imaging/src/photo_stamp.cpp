/*
 * Decodes a photo with Qt, then draws it into a context, reports its size, or stamps texts on it
 * and saves the result. Each of these reads through OpenPhoto, whose QFile must outlive the reader
 * that borrows it. Stamping draws straight into the decoded image, runs the hook, encodes in
 * memory and replaces the target last, so a failure to decode or encode leaves the target alone.
 */
#include "imaging/photo_stamp.h"

#include <gdi/gdi.h>
#include <gdi/image_objects.h>
#include <gdi/select_guard.h>

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string_view>

#include "geo_open_regular.h"
#include "geo_path.h"
#include "geo_replace_file.h"

namespace imaging {
namespace {

std::mutex g_hookLock;
std::function<void()> g_stampHook;

// The photo at `path` for a reader: a regular file only, since a pipe in
// its place would hold the reader; one that does not open reads as no
// image.
std::unique_ptr<QFile> OpenPhoto(const Geo_string& path) {
  auto photo = std::make_unique<QFile>();
  const int fd = Geo_OpenRegularFile(path, O_RDONLY);
  // QFile owns the descriptor only once open succeeds; otherwise it is closed here. The result is
  // never null: a file that did not open gives readers an invalid size or a null image.
  if (fd >= 0 && !photo->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) ::close(fd);
  return photo;
}

// The font selected into `dc`, its height and width scaled by `factor`.
LOGFONTW ScaledFontOf(HDC dc, double factor) {
  LOGFONTW font{};
  if (!dc || GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) == 0) font.lfHeight = 20;
  // Zero stays zero, since it asks for the default size. Other values never round down to it: 20
  // at a factor of 0.01 is 0.2, which rounds to 0 and is raised to 1.
  const auto scale = [factor](LONG value) {
    return value == 0 ? 0 : std::max<LONG>(1, std::lround(value * factor));
  };
  // The sign chooses between character and cell height, so only the magnitude is scaled: -20 at a
  // factor of 2 becomes -40.
  font.lfHeight = font.lfHeight < 0 ? -scale(-font.lfHeight) : scale(font.lfHeight);
  font.lfWidth = scale(font.lfWidth);
  return font;
}

void DrawStampText(HDC surface, const ImgTxtInfo& info, int photoHeight) {
  if (!info.text || info.length <= 0) return;
  const int count = info.length / 2;
  const UINT flags = DT_WORDBREAK | DT_NOPREFIX;
  // Measured with its own line breaks only: a word break would wrap it at
  // the measuring rectangle's width.
  RECT box{0, 0, 10, 10};
  DrawText(surface, info.text, count, &box, DT_CALCRECT | DT_NOPREFIX);
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  // With a 240-pixel photo and a 20-pixel text, y = 240 asks for a bottom of 0 and gets 20. The
  // inner min keeps the lower bound from passing the upper one, which std::clamp requires, when
  // the text is taller than the photo.
  const int bottom = std::clamp(photoHeight - info.y, std::min(height, photoHeight), photoHeight);
  RECT place{info.x, bottom - height, info.x + width, bottom};
  SetTextColor(surface, info.colour);
  DrawText(surface, info.text, count, &place, flags);
}

QByteArray Encode(const QImage& image, int format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format == kFormatJpeg ? "JPG" : "BMP")) bytes.clear();
  return bytes;
}

}  // namespace

bool Draw(const Geo_string& path, HDC dc, const RECT& rect, int /*format*/) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (!dc || width <= 0 || height <= 0) return false;
  const std::unique_ptr<QFile> photo = OpenPhoto(path);
  QImageReader reader(photo.get());
  // JPEG decodes straight to the smaller size, far faster than a whole
  // photo scaled afterwards.
  reader.setScaledSize(QSize(width, height));
  const QImage image = reader.read();
  return !image.isNull() && GdiDrawImage(dc, rect.left, rect.top, width, height, image);
}

bool GetImgRect(const Geo_string& path, int /*format*/, int32_t& width, int32_t& height) {
  const std::unique_ptr<QFile> photo = OpenPhoto(path);
  const QSize size = QImageReader(photo.get()).size();
  if (!size.isValid()) return false;
  width = size.width();
  height = size.height();
  return true;
}

bool DrawImgTxtAndSave(const Geo_string& source, const Geo_string& target, HDC dc,
                       std::vector<ImgTxtInfo> texts, const RECT& reference, int format) {
  const std::unique_ptr<QFile> photo = OpenPhoto(source);
  QImage image = QImageReader(photo.get()).read();
  if (image.isNull()) return false;
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  const int referenceWidth = reference.right - reference.left;
  const double factor = referenceWidth > 0 ? double(image.width()) / referenceWidth : 1.0;
  const LOGFONTW logFont = ScaledFontOf(dc, factor);
  HFONT font = CreateFontIndirect(&logFont);
  HDC surface = CreateSurfaceDC(&image, 96, 96);
  {
    // This scope ends before the context and the font are deleted, so the font is no longer
    // selected by then.
    SelectGuard selected(surface, font);
    SetBkMode(surface, TRANSPARENT);
    for (const ImgTxtInfo& info : texts) DrawStampText(surface, info, image.height());
  }
  DeleteDC(surface);
  DeleteObject(font);
  std::function<void()> hook;
  {
    // The hook is copied under the lock and run outside it, so a slow hook does not block
    // SetStampHook and may even call it.
    std::lock_guard<std::mutex> guard(g_hookLock);
    hook = g_stampHook;
  }
  if (hook) hook();
  const QByteArray bytes = Encode(image, format);
  if (bytes.isEmpty()) return false;
  return Geo_ReplaceFile(Geo_PathToNative(target),
                         {std::string_view(bytes.constData(), size_t(bytes.size()))}, 0644);
}

void SetStampHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_stampHook = std::move(hook);
}

}  // namespace imaging

#pragma once
// Photos drawn into a device context and stamped with texts, over Qt's
// image codecs: the feature photos of the map view and the stamping queue.
//
// Any format Qt reads is drawn and measured; the format code only chooses
// the format a stamped photo is saved in. Paths are wide text, handed to
// the operating system as UTF-8.

#include <gdi/gdi_types.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "geo_string.h"

namespace imaging {

// The format codes of photo files.
constexpr int kFormatBmp = 1;
constexpr int kFormatJpeg = 3;

// One text to stamp onto a photo.
struct ImgTxtInfo {
  int32_t kind = 3;            // always 3: a text
  COLORREF colour = 0x0000FF;  // red
  const wchar_t* text = nullptr;
  int32_t length = 0;  // the text's length in bytes as the handheld counts them: characters x 2
  int32_t x = 0;       // left edge, in photo pixels
  int32_t y = 0;       // lower edge, in photo pixels up from the photo's bottom edge
};

// Draws the photo at `path` scaled into `rect`. False, nothing drawn, when
// the file is missing or no image Qt decodes.
bool Draw(const Geo_string& path, HDC dc, const RECT& rect, int format);

// The photo's size in pixels, read from its header. False, outputs
// untouched, when the file is missing or no image Qt reads.
bool GetImgRect(const Geo_string& path, int format, int32_t& width, int32_t& height);

// Draws the texts onto the photo at `source` and saves it at `target`
// (JPEG for kFormatJpeg, BMP for any other code). The font is the one
// selected into `dc`, scaled by the photo's width over `reference`'s width,
// so a stamp covers as much of the photo as its preview covers of a
// control that wide. A text is kept whole inside the photo: y = 0 puts it
// at the bottom edge, y = the photo's height at the top edge. The target is
// written to a temporary file beside it and renamed over it, so a reader
// sees the old photo or the stamped one, never part of either. False, the
// target untouched, when the source cannot be decoded or the target cannot
// be written.
bool DrawImgTxtAndSave(const Geo_string& source, const Geo_string& target, HDC dc,
                       std::vector<ImgTxtInfo> texts, const RECT& reference, int format);

// Runs `hook` on the stamping thread once the texts are drawn and before
// the target is written; an empty hook removes it. For tests, which slow
// stamping down to watch what happens meanwhile.
void SetStampHook(std::function<void()> hook);

}  // namespace imaging

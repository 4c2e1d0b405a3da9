/*
 * Copies a FontRequest into a zeroed LOGFONT and has GDI make the font, which the caller must
 * delete.
 */
#include "ui/scoped_gdi.h"

#include <cwchar>

HFONT MakeFont(const FontRequest& request) {
  LOGFONTW log{};
  log.lfHeight = request.height;
  log.lfWidth = request.width;
  log.lfWeight = request.weight;
  log.lfEscapement = request.escapement;
  log.lfOrientation = request.escapement;
  log.lfCharSet = request.charSet;
  // Copying at most LF_FACESIZE - 1 characters leaves the zeroed last one as terminator.
  std::wcsncpy(log.lfFaceName, request.face, LF_FACESIZE - 1);
  return CreateFontIndirect(&log);
}

// The handheld's Chinese faces are not installed here: fontconfig is told to
// take the CJK font of the package list in their place, so that their digits
// and Latin letters come from it as well, not from the default face, which
// would only lend its glyphs to the Chinese characters. A real face of that
// name, when one is installed, still goes first.
#include "gdi_object.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace {

constexpr char kAliases[] = R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same">
    <family>宋体</family>
    <accept><family>WenQuanYi Micro Hei</family></accept>
  </alias>
  <alias binding="same">
    <family>黑体</family>
    <accept><family>WenQuanYi Micro Hei</family></accept>
  </alias>
</fontconfig>
)";

}  // namespace

void AddFaceAliases() {
  static std::once_flag once;
  std::call_once(once, [] {
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kAliases),
                                   FcTrue);
  });
}

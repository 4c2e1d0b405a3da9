// The entry point that makes a file-mapping stream; the only way to get
// one from outside the library.

#include "carto_stream_exports.h"
#include "data/gis_file_map_stream.h"

using namespace korvath_map;

int create_fileMappingStream(const wchar_t* path, int readOnly, ITF_StreamX** out) {
  if (!path || !out) return 0;
  try {
    auto* made = new (std::nothrow) Gis_FileMapStream(path, readOnly != 0);
    if (!made) return 0;
    if (made->GetFileHandle() < 0) {
      delete made;
      return 0;
    }
    return HandOut(made, out);
  } catch (...) {
    return 0;
  }
}

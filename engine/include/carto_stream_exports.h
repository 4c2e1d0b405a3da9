#pragma once
// Exported entry point of libcarto_ce.so that opens a file-mapping stream.
// Checks its pointers and lets no exception out.

#include "itf_streamx.h"

#define CARTO_STREAM_EXPORT extern "C" __attribute__((visibility("default")))

// Opens (read-write: creates) the file at `path` as a stream: 1 and the
// stream on *out with one reference, or 0 with *out untouched.
CARTO_STREAM_EXPORT int create_fileMappingStream(const wchar_t* path, int readOnly,
                                                 korvath_map::ITF_StreamX** out);

#pragma once
// Opening a file of the program's (config.xml, a layer, a raster, the
// track, a photo, a schedule) only when it is a regular file: a pipe in
// its place would hold the reader until some writer came, a device could
// give anything, and a folder reads as an error or as nonsense. The file
// is judged on the descriptor opened, so nothing can take its place
// between the look and the open.

#include <cstdio>
#include <string>

#include "geo_string.h"

// Opens the file at `nativePath` (UTF-8) with `flags` (O_RDONLY, O_RDWR,
// with O_CREAT, O_APPEND, ... as open takes them; a file made gets mode
// 0666 less the umask) without waiting on a pipe or a device, and keeps it
// only when it is a regular file. Its descriptor, closed on exec, reading
// and writing as usual, that is blocking; -1 with errno set as open sets
// it, or to EISDIR for a folder and to ENXIO for anything else that is no
// regular file.
int Geo_OpenRegularFile(const std::string& nativePath, int flags);
int Geo_OpenRegularFile(const Geo_string& path, int flags);

// The file at `path` opened as above as a C stream of `mode`, a mode of
// fopen ("rb", "r+b", "a+", "wx", ...; "r" when it names none); null
// where Geo_OpenRegularFile gives -1.
std::FILE* Geo_OpenRegularStream(const std::string& nativePath, const char* mode = "rb");
std::FILE* Geo_OpenRegularStream(const Geo_string& path, const char* mode = "rb");

// The bytes of the regular file at `nativePath` up to the size it had
// when opened; false where Geo_OpenRegularFile gives -1, or when they
// could not all be read.
bool Geo_ReadRegularFile(const std::string& nativePath, std::string& bytes);

#pragma once
// Files and paths: existence, size, attributes, deletion, the pieces of a
// path, the program folder, and the check that a name from outside is one
// plain path component.
//
// Paths the code builds use "/"; the functions that split a path accept
// "\" as well, since names arrive in the handheld's form. Paths reach the
// system as UTF-8. None of these functions throws: failures are false, an
// empty string or 0.

#include <cstdint>
#include <string>

#include "geo_string.h"

// A point in time as the handheld keeps it: 100-nanosecond intervals since
// 1601-01-01 00:00 UTC.
using Geo_FileTime = std::uint64_t;

// What Geo_GetFileInfo reports.
struct Geo_FileInfo {
  std::uint64_t size;       // file size in bytes
  Geo_FileTime accessTime;  // last access
  Geo_FileTime createTime;  // creation; the last status change where no birth time is kept
  Geo_FileTime writeTime;   // last write
  std::uint16_t flags;      // GEO_FILE_READABLE | GEO_FILE_WRITABLE | GEO_FILE_DIRECTORY
};

constexpr std::uint16_t GEO_FILE_READABLE = 1;  // always set
constexpr std::uint16_t GEO_FILE_WRITABLE = 2;  // some write permission bit is set
constexpr std::uint16_t GEO_FILE_DIRECTORY = 8;

// The path as the system takes it (UTF-8), and back.
std::string Geo_PathToNative(const Geo_string& path);
Geo_string Geo_PathFromNative(const std::string& path);

// True unless the path or one of its folders does not exist; a path that
// exists but cannot be reached (no permission) counts as existing.
bool Geo_FileExists(const Geo_string& path);
// True when the path names a regular file, through links: no folder, pipe,
// socket or device. Told without opening it, since opening a pipe waits
// for a writer.
bool Geo_IsRegularFile(const Geo_string& path);

// True when both paths reach one existing file or folder, by whatever
// names (links, "." and ".." followed): the same device and inode.
bool Geo_IsSameFile(const Geo_string& first, const Geo_string& second);
// Removes a file (not a folder); true on success.
bool Geo_DeleteFile(const Geo_string& path);
bool Geo_GetFileInfo(const Geo_string& path, Geo_FileInfo& info);
// The low 32 bits of the size; 0 when it cannot be read.
std::uint32_t Geo_GetFileSize(const Geo_string& path);

// The text before / after the last "." of the last path component
// ("a.b.c" gives "a.b" / "c", "/x.y/a" has no extension); the whole text
// when it has no ".".
Geo_string Geo_RemoveExtension(const Geo_string& name);
Geo_string Geo_GetExtension(const Geo_string& name);
// Splits at the last "/" or "\": the folder without the separator and the
// name after it. False, outputs untouched, when there is no separator.
bool Geo_SplitPath(const Geo_string& path, Geo_string& folder, Geo_string& name);
// The folder and the name joined by one "/": a separator that ends the
// folder is not doubled, and an empty folder gives the name alone.
Geo_string Geo_JoinPath(const Geo_string& folder, const Geo_string& name);

// Full path of the running program file; empty when it cannot be read.
Geo_string Geo_GetModuleFileName();
// The program folder without a trailing separator: OMBRIX_PROGRAM_DIR when
// it is set and not empty, else the folder of the program file.
Geo_string Geo_GetProgramFolder();

// True when a name from outside (server, file, user) can become one
// component of a path: not empty, not "." or "..", no "/" or "\", no
// control character.
bool Geo_IsPlainName(const Geo_string& name);

#pragma once
// Loading the system's own libraries by their handheld file names.
//
// A library the handheld loads as "X.dll" is libX.so in the program folder
// (Geo_GetProgramFolder); it is opened by that absolute path, never by bare
// name, so the system's library path is not searched. On failure the
// calling thread's last error (Geo_GetLastError) is set: the file's own
// error when it cannot be reached, ENOEXEC when it is no loadable library,
// ENOENT when an entry point is missing.

#include "geo_string.h"

using HMODULE = void*;

// "msgcodec_ce.dll" -> "<program folder>/libmsgcodec_ce.so"; a name without
// ".dll" gets "lib" and ".so" around it all the same.
Geo_string Geo_LibraryPath(const Geo_string& fileName);

// Null on failure.
HMODULE LoadLibrary(const Geo_string& fileName);
// Null when the library has no entry of that name.
void* GetProcAddress(HMODULE module, const char* name);
// False for a null handle or when the system refuses.
bool FreeLibrary(HMODULE module);

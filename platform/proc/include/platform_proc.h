#pragma once
// Starting the system's own programs by their handheld file names.
//
// A program the handheld starts as "X.exe" is the file X in the program
// folder (Geo_GetProgramFolder). It is started with posix_spawn and an
// argument vector, never through a shell, so no argument is quoted or split;
// it inherits the environment and the standard streams.

#include <sys/types.h>

#include <vector>

#include "geo_string.h"

// "gnss_bridge.exe" -> "<program folder>/gnss_bridge"; a name without
// ".exe" is taken as it is.
Geo_string Geo_ProgramPath(const Geo_string& fileName);

// Starts the program with `arguments` after its own name and returns its
// process id, or -1 with the calling thread's last error set when it could
// not be started (ENOENT: no such file, EACCES: not executable). Nobody
// waits on such a program: this layer reaps it when it ends, so the id is
// for information only and must not be waited on. A caller that needs the
// end and the exit code starts a Geo_StartedProgram (started_program.h).
pid_t Geo_StartProgram(const Geo_string& fileName, const std::vector<Geo_string>& arguments);

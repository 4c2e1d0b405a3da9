#pragma once
// Plain exported entry points of libcarto_ce.so. The main program loads the
// library by path and resolves these by their undecorated names. Every
// entry point checks its pointers and lets no exception out; objects leave
// through a raw out-parameter with one reference for the caller.

#include "itf_persist.h"

#define CARTO_EXPORT extern "C" __attribute__((visibility("default")))

// Creates an object by its registered class name: 1, or 0 with *out untouched.
CARTO_EXPORT int create_obj(const wchar_t* className, korvath_map::ITF_Obj** out);

// Reads one object record at the stream's position with a fresh load
// context; returns the bytes consumed, also when no object came back.
CARTO_EXPORT uint32_t instantiate(korvath_map::ITF_StreamX* stream, korvath_map::ITF_Obj** out);

// Keeps the directory part of `path` as the engine workspace directory.
CARTO_EXPORT void set_EngineWorkspace(const wchar_t* path);

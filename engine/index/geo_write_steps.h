#pragma once
// Named steps of writing a vector layer's files. A test installs a hook
// that may end the process at one of them, as a dead battery would, and
// then checks what opening the files gives; without a hook a step costs
// one test of a pointer.

using Geo_WriteStepHook = void (*)(const char* step);

// Process-wide; null removes the hook.
void Geo_SetWriteStepHook(Geo_WriteStepHook hook);
void Geo_WriteStep(const char* step);

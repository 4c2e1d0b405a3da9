#pragma once
// Where the R-tree sends its timing and trace lines: the debugger output of
// the handheld. Nobody listens by default and the lines are dropped; a
// listener (a test, a diagnostic tool) receives each line as it is made.
// The tree skips making a line nobody hears.

using Geo_DebugSink = void (*)(const wchar_t* text, void* context);

// Installs the listener, or none with a null sink.
void Geo_SetDebugSink(Geo_DebugSink sink, void* context);
bool Geo_DebugListening();
void Geo_DebugOutput(const wchar_t* text);

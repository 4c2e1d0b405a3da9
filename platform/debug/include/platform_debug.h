#pragma once
// The handheld's debugger output (OutputDebugString). The whole process has
// one sink: a listener (a test, a diagnostic tool) installs it and receives
// every text, whichever library wrote it. Without a listener a text goes to
// standard error as UTF-8.
//
// Lines that cost something to make (timings, matrix dumps) are made only
// when DebugOutputListening says someone listens.

#ifndef PLATFORM_DEBUG_API
#define PLATFORM_DEBUG_API __attribute__((visibility("default")))
#endif

extern "C" {
typedef void (*DebugOutputSink)(const wchar_t* text, void* context);

// Installs the sink, or none with a null sink. The sink is called under a
// lock, one text at a time, and must not write debug output itself.
PLATFORM_DEBUG_API void SetDebugOutputSink(DebugOutputSink sink, void* context);
// True while a sink is installed.
PLATFORM_DEBUG_API bool DebugOutputListening();
// A null text is ignored.
PLATFORM_DEBUG_API void OutputDebugStringW(const wchar_t* text);
}

inline void OutputDebugString(const wchar_t* text) { OutputDebugStringW(text); }

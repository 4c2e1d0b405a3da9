/*
 * Passes lines to one listener, whose function and context change together under a mutex.
 */
#include "geo_debug_output.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex sinkMutex;
Geo_DebugSink currentSink = nullptr;
void* currentContext = nullptr;
std::atomic<bool> listening{false};

} // namespace

void Geo_SetDebugSink(Geo_DebugSink sink, void* context)
{
    std::lock_guard lock(sinkMutex);
    currentSink = sink;
    currentContext = context;
    listening = sink != nullptr;
}

bool Geo_DebugListening()
{
    return listening;
}

void Geo_DebugOutput(const wchar_t* text)
{
    // Held during the call, so a listener must not call this function or Geo_SetDebugSink.
    std::lock_guard lock(sinkMutex);
    if (currentSink && text)
        currentSink(text, currentContext);
}

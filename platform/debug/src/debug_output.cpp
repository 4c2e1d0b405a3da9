// The process's debugger output: the sink, the flag callers read before
// making a costly line, and standard error while nobody listens.
#include "platform_debug.h"

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <string>

#include "geo_string.h"

namespace {

std::mutex sinkMutex;
DebugOutputSink currentSink = nullptr;
void* currentContext = nullptr;
// Read without the lock by callers deciding whether to make a line at all.
std::atomic<bool> listening{false};

void WriteToStandardError(const wchar_t* text) {
  const std::size_t length = std::wcslen(text);
  std::string utf8(4 * length, '\0');  // at most four bytes a character
  char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text));
  std::size_t inLeft = length * sizeof(wchar_t);
  char* out = utf8.data();
  std::size_t outLeft = utf8.size();
  // A character without a UTF-8 form (a lone surrogate) ends what is written.
  Geo_CodeConvert("WCHAR_T", "UTF-8", &in, &inLeft, &out, &outLeft);
  std::fwrite(utf8.data(), 1, utf8.size() - outLeft, stderr);
}

}  // namespace

extern "C" {

void SetDebugOutputSink(DebugOutputSink sink, void* context) {
  std::lock_guard lock(sinkMutex);
  currentSink = sink;
  currentContext = context;
  listening = sink != nullptr;
}

bool DebugOutputListening() { return listening; }

void OutputDebugStringW(const wchar_t* text) {
  if (!text) return;
  std::lock_guard lock(sinkMutex);
  if (currentSink)
    currentSink(text, currentContext);
  else
    WriteToStandardError(text);
}

}  // extern "C"

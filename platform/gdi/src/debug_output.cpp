// The debug-output sink: where the handheld's debugger would show
// OutputDebugString, we hand the text to a sink (tests read it there) or,
// without one, write it to standard error as UTF-8.
#include "gdi/system_time.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <mutex>

namespace {

std::mutex sinkMutex;
DebugOutputSink sink = nullptr;
void* sinkContext = nullptr;

}  // namespace

extern "C" {

void SetDebugOutputSink(DebugOutputSink newSink, void* context) {
  std::lock_guard g(sinkMutex);
  sink = newSink;
  sinkContext = context;
}

void OutputDebugStringW(const wchar_t* text) {
  if (!text) return;
  std::lock_guard g(sinkMutex);
  if (sink) {
    sink(text, sinkContext);
    return;
  }
  QByteArray utf8 = QString::fromWCharArray(text).toUtf8();
  std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
}

}  // extern "C"

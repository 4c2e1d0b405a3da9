#pragma once
// The debugger output a test reads: every text written while a
// DebugLines lives, in order.

#include <string>
#include <vector>

#include "platform_debug.h"

namespace korvath_map::test {

class DebugLines {
 public:
  DebugLines() { SetDebugOutputSink(&Keep, this); }
  ~DebugLines() { SetDebugOutputSink(nullptr, nullptr); }
  DebugLines(const DebugLines&) = delete;
  DebugLines& operator=(const DebugLines&) = delete;
  std::vector<std::wstring> lines;

 private:
  static void Keep(const wchar_t* text, void* self) {
    static_cast<DebugLines*>(self)->lines.emplace_back(text);
  }
};

}  // namespace korvath_map::test

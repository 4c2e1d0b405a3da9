#pragma once
// One narrow text (ANSI code page bytes) as an engine object, so a text
// can leave an interface with its own lifetime. Slot order is binding.

#include "itf_persist.h"

namespace korvath_map {

class ITF_AnsiString : public ITF_Persist {
 public:
  virtual void Set(const char* text) = 0;  // slot 11: copy of a NUL-terminated text
  virtual const char* Get() = 0;           // slot 12: the object's own buffer, never null
  virtual uint32_t GetLength() = 0;        // slot 13: bytes, terminator not counted

 protected:
  ~ITF_AnsiString() = default;
};

}  // namespace korvath_map

#pragma once
// The one callback through which decoded messages and the loss of the
// connection travel: from a parser to the server link, and from the link to
// the main program's window.

#include <cstdint>

// Three deliverables build against this declaration and call it through its
// vtable, so it keeps its single slot and declares no destructor (a virtual
// destructor would add slots under the Itanium ABI).
class obsver {
 public:
  // value: the link's socket handle for a decoded message, 0xFFFFFFFF for the
  // connection-lost notice. type, idFrom, idTo: the frame header's fields in
  // host order (0 for the notice). record: the parser's working record, valid
  // only during the call (null for the notice). The result is the observer's
  // own verdict; the parsers ignore it.
  virtual bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom,
                      uint16_t idTo) = 0;
};

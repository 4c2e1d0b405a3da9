#pragma once
// The generic parser of messages with attached data: one frame = one record
// of head fields and byte vectors. The message classes differ only in their
// record type, whose attached layout gives the head length, the accepted ids,
// the head fields and the blocks.
//
// Two shapes, with the same slots (... destructor, GetFirstRecord):
//   Comm_AttachedParse         the plain message
//   Comm_AttachedElementParse  plus a plain ParseFramesQuiet for the list
//                              parsers that decode these records as elements

#include <utility>

#include "comm_idata.h"
#include "comm_variable_frame.h"

template <class Rec>
class Comm_AttachedParse : public Comm_Data<Rec> {
 public:
  int ParseFrames(uint32_t value, unsigned char* buf, int32_t len, int32_t* pos) override {
    return Decode(&value, buf, len, pos);
  }
  virtual int GetFirstRecord(Rec* out) { return this->CopyFirstRecord(out); }

 protected:
  // notifyValue: the value for the observer, or null for the quiet parse,
  // which reads a list's element frames.
  int Decode(const uint32_t* notifyValue, unsigned char* buf, int32_t len, int32_t* pos) {
    this->records.clear();
    Rec work;
    Comm_MsgHead head;
    const Comm_Walk walk = notifyValue != nullptr ? Comm_Walk::stream : Comm_Walk::elements;
    if (Comm_NextAttachedFrame(Comm_AttachedLayoutFor<Rec>(), walk, buf, len, pos, &work, &head) !=
        Comm_FrameStep::decoded)
      return 0;
    // Moved, not copied: the blocks may be large. The observer sees the
    // record that GetFirstRecord hands out.
    this->records.push_back(std::move(work));
    if (notifyValue != nullptr) this->NotifyFirst(*notifyValue, head, &this->records.back());
    return 1;
  }
};

template <class Rec>
class Comm_AttachedElementParse : public Comm_AttachedParse<Rec> {
 public:
  int ParseFramesQuiet(unsigned char* buf, int32_t len, int32_t* pos) {
    return this->Decode(nullptr, buf, len, pos);
  }
};

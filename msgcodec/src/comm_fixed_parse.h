#pragma once
// The generic parser of fixed-size messages: one frame = one record of fixed
// length. The message classes differ only in their record type, whose layout
// gives the frame size, the accepted ids and the fields.
//
// Three shapes, so that each class keeps its slot order:
//   Comm_FixedParse         ... destructor, GetFirstRecord
//   Comm_FixedElementParse  the same, plus a plain ParseFramesQuiet for the
//                           list parsers that decode these records as elements
//   Comm_FixedQuietParse    ... destructor, ParseFramesQuiet, GetFirstRecord

#include <span>

#include "comm_fields.h"
#include "comm_frame.h"
#include "comm_idata.h"

template <class Rec>
class Comm_FixedDecoder : public Comm_Data<Rec> {
 public:
  int ParseFrames(uint32_t value, unsigned char* buf, int32_t len, int32_t* pos) override {
    return Decode(&value, buf, len, pos);
  }

 protected:
  // notifyValue: the value for the observer, or null for the quiet parse,
  // which reads a list's element frames.
  int Decode(const uint32_t* notifyValue, unsigned char* buf, int32_t len, int32_t* pos) {
    this->records.clear();
    Comm_MsgHead head;
    const Comm_Walk walk = notifyValue != nullptr ? Comm_Walk::stream : Comm_Walk::elements;
    while (static_cast<int32_t>(this->records.size()) < this->maxRecords) {
      // Decoded where it is kept: the record the observer sees is the one
      // GetFirstRecord copies out.
      Rec& record = this->records.emplace_back();
      if (Comm_NextFixedFrame(Comm_LayoutFor<Rec>(), walk, buf, len, pos, Comm_RecordBytes(record),
                              &head) != Comm_FrameStep::decoded) {
        this->records.pop_back();
        break;
      }
      if (notifyValue != nullptr) this->NotifyFirst(*notifyValue, head, &record);
    }
    return this->records.empty() ? 0 : 1;
  }
};

template <class Rec>
class Comm_FixedParse : public Comm_FixedDecoder<Rec> {
 public:
  virtual int GetFirstRecord(Rec* out) { return this->CopyFirstRecord(out); }
};

template <class Rec>
class Comm_FixedElementParse : public Comm_FixedParse<Rec> {
 public:
  int ParseFramesQuiet(unsigned char* buf, int32_t len, int32_t* pos) {
    return this->Decode(nullptr, buf, len, pos);
  }
};

template <class Rec>
class Comm_FixedQuietParse : public Comm_FixedDecoder<Rec> {
 public:
  virtual int ParseFramesQuiet(unsigned char* buf, int32_t len, int32_t* pos) {
    return this->Decode(nullptr, buf, len, pos);
  }
  virtual int GetFirstRecord(Rec* out) { return this->CopyFirstRecord(out); }
};

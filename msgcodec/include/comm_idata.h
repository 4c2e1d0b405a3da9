#pragma once
// The codec's data objects: one parser object per message class, seen from
// outside the codec only through Comm_IData.
//
// Slot order binds across libraries. Comm_IData: ParseFrames, AttachObserver,
// DetachObserver, and no destructor (objects are destroyed only by the codec).
// Comm_DataImpl adds the virtual destructor after those three; each parser
// class then adds, in this order, ParseFramesQuiet (three classes only) and
// GetFirstRecord, always the last slot.

#include <cstdint>
#include <vector>

#include "comm_msghead.h"
#include "obsver.h"

class Comm_IData {
 public:
  // Decodes at most one frame from buf[*pos, len), in place: every frame the
  // call consumes has its header and numbers rewritten to host order, but for
  // a frame whose length cannot be its message's, which stays as received.
  // *pos moves past the consumed frames; after the first, a frame of a type
  // the class does not accept ends the call there, left for its own parser.
  // value is handed to the observer as is. 1 when a record was decoded,
  // else 0.
  virtual int ParseFrames(uint32_t value, unsigned char* buf, int32_t len, int32_t* pos) = 0;
  // Null: 0. Otherwise 1; an observer already attached stays attached once.
  virtual int AttachObserver(obsver* observer) = 0;
  // Null: 0. Otherwise removes the first equal entry, if any, and gives 1.
  virtual int DetachObserver(obsver* observer) = 0;
};

class Comm_DataImpl : public Comm_IData {
 public:
  int ParseFrames(uint32_t value, unsigned char* buf, int32_t len, int32_t* pos) override = 0;
  int AttachObserver(obsver* observer) override;
  int DetachObserver(obsver* observer) override;
  virtual ~Comm_DataImpl();

  Comm_DataImpl(const Comm_DataImpl&) = delete;
  Comm_DataImpl& operator=(const Comm_DataImpl&) = delete;

 protected:
  Comm_DataImpl() = default;
  // Tells the first attached observer, and only it, of a decoded record.
  void NotifyFirst(uint32_t value, const Comm_MsgHead& head, void* record);

  int32_t maxRecords = 1;          // records after which a parse call stops
  std::vector<obsver*> observers;  // attach order; not owned
};

template <class Rec>
class Comm_Data : public Comm_DataImpl {
 protected:
  // The body of every GetFirstRecord: copies the first record whole.
  int CopyFirstRecord(Rec* out) const {
    if (records.empty() || out == nullptr) return 0;
    *out = records.front();
    return 1;
  }

  std::vector<Rec> records;  // what the last parse call decoded
};

#pragma once
// The generic parser of record lists: one frame = one list record whose
// items are decoded from the element frames in the list's attached data, by
// a parser of the element class, exactly as standalone frames would be.
// Slots: ... destructor, GetFirstRecord.

#include <utility>

#include "comm_idata.h"
#include "comm_variable_frame.h"

template <class ListRec, class ElementParse>
class Comm_ListParse : public Comm_Data<ListRec> {
 public:
  int ParseFrames(uint32_t value, unsigned char* buf, int32_t len, int32_t* pos) override {
    this->records.clear();
    ListRec work;
    Comm_MsgHead head;
    std::vector<uint8_t> elements;  // private copy: decoding rewrites it
    if (Comm_NextListFrame(Comm_LayoutFor<ListRec>(), buf, len, pos, &work, &elements, &head) !=
        Comm_FrameStep::decoded)
      return 0;
    work.items = ListRecordsFromFrames(elements);
    this->records.push_back(std::move(work));
    this->NotifyFirst(value, head, &this->records.back());
    return 1;
  }
  virtual int GetFirstRecord(ListRec* out) { return this->CopyFirstRecord(out); }

 private:
  using Element = typename decltype(ListRec::items)::value_type;

  // The elements up to the first element call that yields nothing: the end
  // of the data, trailing bytes too few for a whole element frame, or an
  // element whose checksum fails. Elements that fail only their own checks,
  // those of another type among them, are stepped over by the element
  // parser's quiet parse.
  static std::vector<Element> ListRecordsFromFrames(std::vector<uint8_t>& data) {
    std::vector<Element> items;
    ElementParse parser;
    const int32_t size = static_cast<int32_t>(data.size());
    int32_t at = 0;
    Element item;
    while (parser.ParseFramesQuiet(data.data(), size, &at) == 1 &&
           parser.GetFirstRecord(&item) == 1)
      items.push_back(std::move(item));
    return items;
  }
};

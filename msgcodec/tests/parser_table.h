#pragma once
// Every parser class of the codec behind one uniform face, for the
// table-driven tests and the fuzzer: how to make one, how to read its first
// record, and what its frames look like.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comm_frame_writer.h"
#include "parser_classes.h"

// A record as the tests compare it: each kept field's record bytes and each
// block's bytes by name, and for a list its items.
struct RecordView {
  std::map<std::string, std::vector<uint8_t>> values;
  std::vector<RecordView> items;
};

// What a class's frames look like, for building plausible ones.
struct FrameShape {
  uint32_t h;                              // fixed length, or head length
  std::span<const uint16_t> ids;           // ids the checks accept
  std::span<const Comm_FieldSpec> fields;  // the body's or head's fields
  bool fixed;                              // one fixed length
  std::span<const Comm_BlockSpec> blocks;  // of a message with attached data
  const FrameShape* element;               // a list's element, else null
};

struct ParserEntry {
  const char* className;
  std::unique_ptr<Comm_DataImpl> (*make)();
  // GetFirstRecord, viewed; false when it gives 0.
  bool (*first)(Comm_DataImpl& parser, RecordView* out);
  // ParseFramesQuiet where the class has one, else null.
  int (*quiet)(Comm_DataImpl& parser, unsigned char* buf, int32_t len, int32_t* pos);
  // A record of the class's struct, viewed (the observer's pointer).
  RecordView (*view)(const void* record);
  const FrameShape* shape;
  // The frame writer of a message with attached data, else null.
  std::vector<uint8_t> (*write)(const Comm_MsgHead& head, const void* record) = nullptr;
};

namespace parser_table {

inline void AddFields(RecordView& v, const void* record, std::span<const Comm_FieldSpec> fields) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  for (const Comm_FieldSpec& f : fields)
    if (f.kind != Comm_FieldKind::SKIP)
      v.values[f.name].assign(bytes + f.recordOffset, bytes + f.recordOffset + f.width);
}

template <class Rec>
constexpr bool kIsList = requires(Rec r) {
  r.items;
};
template <class Rec>
constexpr bool kIsAttached = requires(const Rec* r) {
  Comm_AttachedLayoutOf(r);
};

template <class Rec>
RecordView View(const Rec& r) {
  RecordView v;
  if constexpr (kIsAttached<Rec>) {
    const Comm_AttachedLayout& layout = Comm_AttachedLayoutFor<Rec>();
    AddFields(v, &r, layout.head.fields);
    for (const Comm_BlockSpec& b : layout.blocks)
      v.values[b.name] = b.bytesOf(const_cast<Rec*>(&r));
  } else {
    AddFields(v, &r, Comm_LayoutFor<Rec>().fields);
    if constexpr (kIsList<Rec>)
      for (const auto& item : r.items) v.items.push_back(View(item));
  }
  return v;
}

template <class Rec>
const FrameShape& ShapeOf() {
  static const FrameShape shape = [] {
    if constexpr (kIsAttached<Rec>) {
      const Comm_AttachedLayout& layout = Comm_AttachedLayoutFor<Rec>();
      return FrameShape{layout.head.length, layout.head.ids, layout.head.fields, false,
                        layout.blocks,      nullptr};
    } else if constexpr (kIsList<Rec>) {
      using Element = typename decltype(Rec::items)::value_type;
      const Comm_MessageLayout& layout = Comm_LayoutFor<Rec>();
      return FrameShape{layout.length, layout.ids, layout.fields, false, {}, &ShapeOf<Element>()};
    } else {
      const Comm_MessageLayout& layout = Comm_LayoutFor<Rec>();
      return FrameShape{layout.length, layout.ids, layout.fields, true, {}, nullptr};
    }
  }();
  return shape;
}

template <class P, class Rec>
ParserEntry Entry(const char* className) {
  ParserEntry e{className,
                [] { return std::unique_ptr<Comm_DataImpl>(new P); },
                [](Comm_DataImpl& p, RecordView* out) {
                  Rec r;
                  if (static_cast<P&>(p).GetFirstRecord(&r) != 1) return false;
                  *out = View(r);
                  return true;
                },
                nullptr,
                [](const void* record) { return View(*static_cast<const Rec*>(record)); },
                &ShapeOf<Rec>()};
  if constexpr (kIsAttached<Rec>)
    e.write = [](const Comm_MsgHead& head, const void* record) {
      return Comm_WriteAttachedFrame(head, *static_cast<const Rec*>(record));
    };
  if constexpr (requires(P & p) { p.ParseFramesQuiet(nullptr, 0, nullptr); })
    e.quiet = [](Comm_DataImpl& p, unsigned char* buf, int32_t len, int32_t* pos) {
      return static_cast<P&>(p).ParseFramesQuiet(buf, len, pos);
    };
  return e;
}

}  // namespace parser_table

#define PARSER_ENTRY(P, Rec) parser_table::Entry<P, Rec>(#P),

inline const std::vector<ParserEntry>& AllParsers() {
  static const std::vector<ParserEntry> all = {TEST_FIXED_PARSERS(PARSER_ENTRY)
                                                   TEST_VARIABLE_PARSERS(PARSER_ENTRY)};
  return all;
}

inline const ParserEntry* FindParser(const std::string& className) {
  for (const ParserEntry& e : AllParsers())
    if (className == e.className) return &e;
  return nullptr;
}

#pragma once
// How a message record and its wire layout are declared once.
//
// Each record lists its body fields in wire order with one macro per field,
// F(kind, name, arg):
//   F(U8|U16|U32|I32|F32, name, initial value)  a number, big-endian on the
//                                                wire, host order in the record
//   F(TEXT, name, width)                        a char array copied byte for
//                                                byte, never terminated by us
//   F(SKIP, name, width)                        wire bytes covered by the
//                                                checksum, not kept in the record
// From that one list COMM_RECORD declares the naturally aligned record struct,
// and the codec derives the field table (wire widths, record offsets) that the
// frame writer and the tests walk, and from the table the plan the parsers
// follow. No wire offset is written by hand anywhere: each field starts where
// the one before it ends.
//
// A message with attached data lists its head's body fields the same way and
// its blocks with a second list, one B(name, lengthField) per block in wire
// order: the record gets one byte vector per block, and lengthField names the
// head's U32 field that declares the block's size. A record list lists its own
// head fields (COMM_NO_FIELDS when it has none) and names its element record;
// the record gets the vector items.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using Comm_U8 = uint8_t;
using Comm_U16 = uint16_t;
using Comm_U32 = uint32_t;
using Comm_I32 = int32_t;
using Comm_F32 = float;

enum class Comm_FieldKind : uint8_t { U8, U16, U32, I32, F32, TEXT, SKIP };

struct Comm_FieldSpec {
  const char* name;       // member name, as the tests and diagnostics see it
  Comm_FieldKind kind;    // how the bytes are treated
  uint16_t width;         // bytes on the wire
  uint16_t recordOffset;  // offset of the member inside the record struct
};

// Decoding walks derived from a field table when the codec is built, so
// that reading a frame does not interpret the table field by field: every
// frame of a message takes the same few swaps and copies.
struct Comm_SwapRun {
  uint16_t offset;  // wire offset of the first number
  uint16_t count;   // numbers of this width back to back from there
  uint8_t width;    // 2 or 4
};

struct Comm_CopyRun {
  uint16_t wireOffset;    // where the bytes start on the wire
  uint16_t recordOffset;  // where they land in the record struct
  uint16_t width;         // adjacent kept fields that sit adjacent in the record too
};

struct Comm_FieldPlan {
  std::span<const Comm_SwapRun> swaps;   // the numbers, wire order to host order
  std::span<const Comm_CopyRun> copies;  // the kept fields, frame to record
};

// What a fixed-size message is: its fixed header-plus-body length, the type
// ids its frame check accepts and the fields of its record.
struct Comm_MessageLayout {
  uint32_t length;                         // value of the header's length field
  std::span<const uint16_t> ids;           // type ids the frame check accepts
  std::span<const Comm_FieldSpec> fields;  // record fields in wire order
  bool recordIsHeader;                     // the keep-alive: record = header
  size_t recordSize;                       // sizeof the record struct
  Comm_FieldPlan plan;                     // the decoding walks of fields
};

// One block of attached data of a message.
struct Comm_BlockSpec {
  const char* name;                                // the record's vector member
  uint16_t lengthOffset;                           // body offset of its length field
  std::vector<uint8_t>& (*bytesOf)(void* record);  // that vector in a record
};

// What a message with attached data is: its head (length: the head length h,
// the ids its checks accept, the head's body fields) and its blocks.
struct Comm_AttachedLayout {
  Comm_MessageLayout head;                 // recordSize: sizeof the whole record
  std::span<const Comm_BlockSpec> blocks;  // in wire order
};

// True for the kinds whose bytes change order between wire and host.
constexpr bool Comm_IsNumber(Comm_FieldKind k) {
  return k == Comm_FieldKind::U16 || k == Comm_FieldKind::U32 || k == Comm_FieldKind::I32 ||
         k == Comm_FieldKind::F32;
}

#define COMM_MEMBER_U8(name, init) Comm_U8 name = init;
#define COMM_MEMBER_U16(name, init) Comm_U16 name = init;
#define COMM_MEMBER_U32(name, init) Comm_U32 name = init;
#define COMM_MEMBER_I32(name, init) Comm_I32 name = init;
#define COMM_MEMBER_F32(name, init) Comm_F32 name = init;
#define COMM_MEMBER_TEXT(name, width) char name[width] = {};
#define COMM_MEMBER_SKIP(name, width)
#define COMM_MEMBER(kind, name, arg) COMM_MEMBER_##kind(name, arg)
#define COMM_MEMBER_BLOCK(name, lengthField) std::vector<uint8_t> name;
#define COMM_NO_FIELDS(F)

// Declares struct Rec from its field list, and the accessor of its layout
// (defined with the other layouts inside the codec).
#define COMM_RECORD(Rec, FIELDS) \
  struct Rec {                   \
    FIELDS(COMM_MEMBER)          \
  };                             \
  const Comm_MessageLayout& Comm_LayoutOf(const Rec*);

#define COMM_ATTACHED_RECORD(Rec, FIELDS, BLOCKS) \
  struct Rec {                                    \
    FIELDS(COMM_MEMBER)                           \
    BLOCKS(COMM_MEMBER_BLOCK)                     \
  };                                              \
  const Comm_AttachedLayout& Comm_AttachedLayoutOf(const Rec*);

// A list's layout is a message layout whose length is the list's head length.
#define COMM_LIST_RECORD(Rec, FIELDS, Element)       \
  struct Rec {                                       \
    FIELDS(COMM_MEMBER)                              \
    std::vector<Element> items; /* in frame order */ \
  };                                                 \
  const Comm_MessageLayout& Comm_LayoutOf(const Rec*);

// The layout of a record type, found by overload on a typed null pointer.
template <class Rec>
const Comm_MessageLayout& Comm_LayoutFor() {
  return Comm_LayoutOf(static_cast<const Rec*>(nullptr));
}

template <class Rec>
const Comm_AttachedLayout& Comm_AttachedLayoutFor() {
  return Comm_AttachedLayoutOf(static_cast<const Rec*>(nullptr));
}

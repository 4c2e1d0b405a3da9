#pragma once
// The type ids of each record, read from the rows of comm_message_types.h
// when the codec is built: the layouts take from them the ids a frame check
// accepts, the catalogue the ids it makes a record's parser class for.

#include <array>
#include <cstddef>
#include <type_traits>

#include "comm_message_types.h"

#define COMM_DECLARE_RECORD(name, id, Rec) struct Rec;
COMM_MESSAGE_TYPES(COMM_DECLARE_RECORD)
#undef COMM_DECLARE_RECORD

// How many rows name record Rec.
template <class Rec>
constexpr size_t Comm_IdCountOf() {
  size_t count = 0;
#define COMM_COUNT_ROW(name, id, RowRec) count += std::is_same_v<Rec, RowRec>;
  COMM_MESSAGE_TYPES(COMM_COUNT_ROW)
#undef COMM_COUNT_ROW
  return count;
}

// The ids of the rows that name record Rec, upwards.
template <class Rec>
constexpr std::array<uint16_t, Comm_IdCountOf<Rec>()> Comm_IdsOf() {
  std::array<uint16_t, Comm_IdCountOf<Rec>()> ids{};
  size_t at = 0;
#define COMM_TAKE_ROW(name, id, RowRec) \
  if (std::is_same_v<Rec, RowRec>) ids[at++] = name;
  COMM_MESSAGE_TYPES(COMM_TAKE_ROW)
#undef COMM_TAKE_ROW
  return ids;
}

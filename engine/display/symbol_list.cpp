#include "display/symbol_list.h"

namespace korvath_map {

namespace {

// The shortest object record: the id of an object written before.
constexpr uint64_t kShortestRecord = 4;

}  // namespace

bool ReadMemberCount(ITF_StreamX* stream, uint32_t& count) {
  return ReadU32(stream, count) && count * kShortestRecord <= Remaining(stream);
}

}  // namespace korvath_map

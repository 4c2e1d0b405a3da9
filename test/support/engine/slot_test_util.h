#pragma once
// The place of an interface operation in the virtual table, for the tests
// that pin the slot order other binaries call by. Under the Itanium ABI a
// pointer to a virtual member function holds 1 + the byte offset of its
// slot, i.e. 1 + 8 x slot on a 64-bit target.

#include <cstring>

namespace korvath_map::test {

template <class M>
long SlotOf(M member) {
  static_assert(sizeof(M) == 2 * sizeof(long));
  long encoded;
  std::memcpy(&encoded, &member, sizeof encoded);
  return (encoded - 1) / static_cast<long>(sizeof(void*));
}

struct SlotCase {
  const char* operation;
  long actual;
  long expected;
};

}  // namespace korvath_map::test

// One row of a slot table: the operation's name, its slot, the slot it must have.
#define SLOT_CASE(member, slot) \
  ::korvath_map::test::SlotCase { #member, ::korvath_map::test::SlotOf(&member), slot }

// The decoding plan of every layout against its field table: the plan's
// swaps must touch exactly the bytes of the numbers, and its copies must put
// every kept field's bytes where the table puts them and nothing else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm_fields.h"
#include "parser_classes.h"

namespace {

struct LayoutUnderTest {
  std::string name;
  const Comm_MessageLayout* layout;
};

template <class Rec>
LayoutUnderTest LayoutOfRecord(const char* name) {
  if constexpr (requires(const Rec* r) { Comm_AttachedLayoutOf(r); })
    return {name, &Comm_AttachedLayoutFor<Rec>().head};
  else
    return {name, &Comm_LayoutFor<Rec>()};
}

#define LAYOUT_UNDER_TEST(P, Rec) LayoutOfRecord<Rec>(#Rec),

std::vector<LayoutUnderTest> AllLayouts() {
  return {TEST_FIXED_PARSERS(LAYOUT_UNDER_TEST) TEST_VARIABLE_PARSERS(LAYOUT_UNDER_TEST)};
}

// Wire bytes 1, 2, 3, ... so that every byte of a field is told apart.
std::vector<uint8_t> CountingBytes(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  return bytes;
}

TEST(FieldPlan, RunsMergeAlongWireAndRecord) {
  struct Run {
    uint16_t offset, count;
    uint8_t width;
  };
  struct Copy {
    uint16_t wire, record, width;
  };
  struct Case {
    const Comm_MessageLayout* layout;
    std::vector<Run> swaps;
    std::vector<Copy> copies;
  } cases[] = {
      // U32 then four U16: one copy, the record has no padding.
      {&Comm_LayoutFor<Comm_MsgHead>(), {{0, 1, 4}, {4, 4, 2}}, {{0, 0, 12}}},
      // The U16 leaves the next U32 unaligned on the wire but not in the
      // record, so the copy splits there.
      {&Comm_LayoutFor<Comm_TaskQuery>(),
       {{0, 1, 4}, {4, 1, 2}, {6, 3, 4}},
       {{0, 0, 6}, {6, 8, 12}}},
      {&Comm_LayoutFor<Comm_LoginAck>(), {{0, 3, 4}}, {{0, 0, 12}}},
  };
  for (const Case& c : cases) {
    const Comm_FieldPlan& plan = c.layout->plan;
    ASSERT_EQ(plan.swaps.size(), c.swaps.size());
    for (size_t i = 0; i < c.swaps.size(); ++i) {
      EXPECT_EQ(plan.swaps[i].offset, c.swaps[i].offset) << i;
      EXPECT_EQ(plan.swaps[i].count, c.swaps[i].count) << i;
      EXPECT_EQ(plan.swaps[i].width, c.swaps[i].width) << i;
    }
    ASSERT_EQ(plan.copies.size(), c.copies.size());
    for (size_t i = 0; i < c.copies.size(); ++i) {
      EXPECT_EQ(plan.copies[i].wireOffset, c.copies[i].wire) << i;
      EXPECT_EQ(plan.copies[i].recordOffset, c.copies[i].record) << i;
      EXPECT_EQ(plan.copies[i].width, c.copies[i].width) << i;
    }
  }
}

TEST(FieldPlan, EveryLayoutDecodesAsItsFieldTableSays) {
  for (const LayoutUnderTest& t : AllLayouts()) {
    SCOPED_TRACE(t.name);
    const Comm_MessageLayout& layout = *t.layout;
    size_t wireSize = 0;
    for (const Comm_FieldSpec& f : layout.fields) wireSize += f.width;

    // What the field table says: numbers reversed in place, every kept
    // field's bytes at its record offset, every other record byte untouched.
    const std::vector<uint8_t> wire = CountingBytes(wireSize);
    std::vector<uint8_t> hostExpected = wire;
    std::vector<uint8_t> recordExpected(layout.recordSize, 0xEE);
    size_t at = 0;
    for (const Comm_FieldSpec& f : layout.fields) {
      if (Comm_IsNumber(f.kind))
        for (size_t i = 0; i < f.width; ++i) hostExpected[at + i] = wire[at + f.width - 1 - i];
      at += f.width;
    }
    at = 0;
    for (const Comm_FieldSpec& f : layout.fields) {
      if (f.kind != Comm_FieldKind::SKIP)
        for (size_t i = 0; i < f.width; ++i)
          recordExpected[f.recordOffset + i] = hostExpected[at + i];
      at += f.width;
    }

    std::vector<uint8_t> host = wire;
    Comm_FieldsToHost(host, layout.plan);
    EXPECT_EQ(host, hostExpected);
    std::vector<uint8_t> record(layout.recordSize, 0xEE);
    Comm_FieldsToRecord(host, layout.plan, record);
    EXPECT_EQ(record, recordExpected);
  }
}

}  // namespace

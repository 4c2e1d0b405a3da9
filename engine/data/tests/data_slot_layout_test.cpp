// Slot places of the attribute, descriptor, quadtree and file-mapping
// stream operations. Under the Itanium ABI a pointer to a virtual member
// function holds 1 + 8 x slot on a 64-bit target.

#include <gtest/gtest.h>

#include "data/gis_file_map_stream.h"
#include "index/gis_spatial_index.h"
#include "itf_column_info.h"
#include "itf_fields.h"
#include "slot_test_util.h"

using namespace korvath_map;
using korvath_map::test::SlotCase;

// Compares the virtual table position of each listed operation with a fixed number, so that a
// virtual method inserted, removed or reordered ahead of one of them fails here. Each row carries
// the slot found, the slot expected and the operation's name for the failure message. By the rule
// above, slot 11 is stored as 1 + 8 x 11 = 89 and slot 30 as 241.
TEST(DataSlotLayout, EveryOperationSitsInItsSlot) {
  // The declarations must follow these numbers: a new virtual method can only go after the last
  // slot of its class, and not into a class that others extend. Gis_CellQuadTree::GetCellParams,
  // for example, sits at 17 right after Gis_SpatialIndex::GetCount at 16, so one more method in
  // the base would push it to 18. Gis_FileMapStream likewise goes on at 24 after the inherited
  // CopyTo at 23.
  const SlotCase cases[] = {
      SLOT_CASE(ITF_FieldValue::SetType, 11),
      SLOT_CASE(ITF_FieldValue::GetType, 12),
      SLOT_CASE(ITF_FieldValue::SetInteger, 13),
      SLOT_CASE(ITF_FieldValue::GetInteger, 14),
      SLOT_CASE(ITF_FieldValue::SetDouble, 15),
      SLOT_CASE(ITF_FieldValue::GetDouble, 16),
      SLOT_CASE(ITF_FieldValue::SetString, 17),
      SLOT_CASE(ITF_FieldValue::GetString, 18),
      SLOT_CASE(ITF_FieldValue::ToString, 19),
      SLOT_CASE(ITF_FieldValue::GetTextObject, 20),
      SLOT_CASE(ITF_FieldValues::GetValue, 11),
      SLOT_CASE(ITF_FieldValues::GetType, 12),
      SLOT_CASE(ITF_FieldValues::SetInteger, 13),
      SLOT_CASE(ITF_FieldValues::GetInteger, 14),
      SLOT_CASE(ITF_FieldValues::SetDouble, 15),
      SLOT_CASE(ITF_FieldValues::GetDouble, 16),
      SLOT_CASE(ITF_FieldValues::SetString, 17),
      SLOT_CASE(ITF_FieldValues::GetString, 18),
      SLOT_CASE(ITF_FieldValues::GetCount, 19),
      SLOT_CASE(ITF_Field::GetName, 11),
      SLOT_CASE(ITF_Field::GetType, 12),
      SLOT_CASE(ITF_Field::GetUserInt, 13),
      SLOT_CASE(ITF_Field::GetUserFlag, 14),
      SLOT_CASE(ITF_Field::GetDefaultValue, 15),
      SLOT_CASE(ITF_Field::SetDefaultValue, 16),
      SLOT_CASE(ITF_Fields::AppendField, 11),
      SLOT_CASE(ITF_Fields::AddTypedField, 12),
      SLOT_CASE(ITF_Fields::AddField, 13),
      SLOT_CASE(ITF_Fields::RemoveField, 14),
      SLOT_CASE(ITF_Fields::Reserved15, 15),
      SLOT_CASE(ITF_Fields::GetField, 16),
      SLOT_CASE(ITF_Fields::GetFieldCount, 17),
      SLOT_CASE(ITF_ColumnInfo::SetGeometryKind, 11),
      SLOT_CASE(ITF_ColumnInfo::GetMeasureCode, 16),
      SLOT_CASE(ITF_ColumnInfo::SetExtraPair, 19),
      SLOT_CASE(ITF_ColumnInfo::GetExtraValue, 22),
      SLOT_CASE(Gis_SpatialIndex::GetParameter, 11),
      SLOT_CASE(Gis_SpatialIndex::Insert, 12),
      SLOT_CASE(Gis_SpatialIndex::Remove, 13),
      SLOT_CASE(Gis_SpatialIndex::Reset, 14),
      SLOT_CASE(Gis_SpatialIndex::Search, 15),
      SLOT_CASE(Gis_SpatialIndex::GetCount, 16),
      SLOT_CASE(Gis_CellQuadTree::GetCellParams, 17),
      SLOT_CASE(Gis_SpatialIndex::Gis_SISearchResult::Next, 7),
      SLOT_CASE(Gis_SpatialIndex::Gis_SISearchResult::IsEOF, 10),
      SLOT_CASE(Gis_FileMapStream::CopyTo, 23),
      SLOT_CASE(Gis_FileMapStream::GetPath, 24),
      SLOT_CASE(Gis_FileMapStream::IsModified, 25),
      SLOT_CASE(Gis_FileMapStream::RememberFileTime, 26),
      SLOT_CASE(Gis_FileMapStream::Self, 27),
      SLOT_CASE(Gis_FileMapStream::Reopen, 28),
      SLOT_CASE(Gis_FileMapStream::LoadState, 29),
      SLOT_CASE(Gis_FileMapStream::SaveState, 30),
  };
  // EXPECT lets the loop go on after a mismatch, so one run names every listed operation that
  // moved.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.operation;
}

// Slot places of the attribute, descriptor, quadtree and file-mapping
// stream operations. Under the Itanium ABI a pointer to a virtual member
// function holds 1 + 8 x slot on a 64-bit target.

#include <gtest/gtest.h>

#include "gis_file_map_stream.h"
#include "gis_spatial_index.h"
#include "itf_column_info.h"
#include "itf_fields.h"
#include "slot_test_util.h"

using namespace korvath_map;
using korvath_map::test::SlotCase;

TEST(DataSlotLayout, EveryOperationSitsInItsSlot) {
  const SlotCase cases[] = {
      SLOT(ITF_FieldValue::SetType, 11),
      SLOT(ITF_FieldValue::GetType, 12),
      SLOT(ITF_FieldValue::SetInteger, 13),
      SLOT(ITF_FieldValue::GetInteger, 14),
      SLOT(ITF_FieldValue::SetDouble, 15),
      SLOT(ITF_FieldValue::GetDouble, 16),
      SLOT(ITF_FieldValue::SetString, 17),
      SLOT(ITF_FieldValue::GetString, 18),
      SLOT(ITF_FieldValue::ToString, 19),
      SLOT(ITF_FieldValue::GetTextObject, 20),
      SLOT(ITF_FieldValues::GetValue, 11),
      SLOT(ITF_FieldValues::GetType, 12),
      SLOT(ITF_FieldValues::SetInteger, 13),
      SLOT(ITF_FieldValues::GetInteger, 14),
      SLOT(ITF_FieldValues::SetDouble, 15),
      SLOT(ITF_FieldValues::GetDouble, 16),
      SLOT(ITF_FieldValues::SetString, 17),
      SLOT(ITF_FieldValues::GetString, 18),
      SLOT(ITF_FieldValues::GetCount, 19),
      SLOT(ITF_Field::GetName, 11),
      SLOT(ITF_Field::GetType, 12),
      SLOT(ITF_Field::GetUserInt, 13),
      SLOT(ITF_Field::GetUserFlag, 14),
      SLOT(ITF_Field::GetDefaultValue, 15),
      SLOT(ITF_Field::SetDefaultValue, 16),
      SLOT(ITF_Fields::AppendField, 11),
      SLOT(ITF_Fields::AddTypedField, 12),
      SLOT(ITF_Fields::AddField, 13),
      SLOT(ITF_Fields::RemoveField, 14),
      SLOT(ITF_Fields::Reserved15, 15),
      SLOT(ITF_Fields::GetField, 16),
      SLOT(ITF_Fields::GetFieldCount, 17),
      SLOT(ITF_ColumnInfo::SetGeometryKind, 11),
      SLOT(ITF_ColumnInfo::GetMeasureCode, 16),
      SLOT(ITF_ColumnInfo::SetExtraPair, 19),
      SLOT(ITF_ColumnInfo::GetExtraValue, 22),
      SLOT(Gis_SpatialIndex::GetParameter, 11),
      SLOT(Gis_SpatialIndex::Insert, 12),
      SLOT(Gis_SpatialIndex::Remove, 13),
      SLOT(Gis_SpatialIndex::Reset, 14),
      SLOT(Gis_SpatialIndex::Search, 15),
      SLOT(Gis_SpatialIndex::GetCount, 16),
      SLOT(Gis_CellQuadTree::GetCellParams, 17),
      SLOT(Gis_SpatialIndex::Gis_SISearchResult::Next, 7),
      SLOT(Gis_SpatialIndex::Gis_SISearchResult::IsEOF, 10),
      SLOT(Gis_FileMapStream::CopyTo, 23),
      SLOT(Gis_FileMapStream::GetPath, 24),
      SLOT(Gis_FileMapStream::IsModified, 25),
      SLOT(Gis_FileMapStream::RememberFileTime, 26),
      SLOT(Gis_FileMapStream::Self, 27),
      SLOT(Gis_FileMapStream::Reopen, 28),
      SLOT(Gis_FileMapStream::LoadState, 29),
      SLOT(Gis_FileMapStream::SaveState, 30),
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.operation;
}

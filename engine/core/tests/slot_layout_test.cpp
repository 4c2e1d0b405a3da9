// The interfaces are a binary contract: the main program and other engine
// parts call operations by their place in the virtual table. Under the
// Itanium ABI a pointer to a virtual member function holds 1 + the byte
// offset of its slot, i.e. 1 + 8 x slot on a 64-bit target; each entry
// below fails when an operation moves.

#include <gtest/gtest.h>

#include "itf_maps.h"
#include "itf_points.h"
#include "itf_polys.h"
#include "itf_shapes.h"
#include "slot_test_util.h"

using namespace korvath_map;
using korvath_map::test::SlotCase;
using korvath_map::test::SlotOf;

namespace {

// Overloaded operations need their exact type to be named.
using SaveObjectWithContext = uint32_t (ITF_Persist::*)(ITF_StreamX*, Gis_PersistContext*);
using SaveObjectOwnContext = uint32_t (ITF_Persist::*)(ITF_StreamX*);

// The operations after ITF_Persist (slot 11 onwards) or after ITF_Obj
// (slot 7 onwards) of one list or map interface.
#define LIST_SLOTS(Itf, first)                                                                    \
  SLOT_CASE(Itf::Add, first), SLOT_CASE(Itf::SetAt, first + 1), SLOT_CASE(Itf::GetAt, first + 2), \
      SLOT_CASE(Itf::Clear, first + 3), SLOT_CASE(Itf::Resize, first + 4),                        \
      SLOT_CASE(Itf::GetCount, first + 5)
// The argument first is the slot of Set, and the other six operations follow in declaration order.
// MAP_SLOTS(ITF_IntMapInt, 11) therefore expects GetCount in slot 17, while
// MAP_SLOTS(ITF_IntMapObj, 7) expects it in 13, because that interface follows ITF_Obj directly.
// The expansion is a comma-separated run of entries without a final comma, so the table writes one
// after each use.
#define MAP_SLOTS(Itf, first)                                                                   \
  SLOT_CASE(Itf::Set, first), SLOT_CASE(Itf::Get, first + 1), SLOT_CASE(Itf::GetAt, first + 2), \
      SLOT_CASE(Itf::GetKeys, first + 3), SLOT_CASE(Itf::GetValues, first + 4),                 \
      SLOT_CASE(Itf::Clear, first + 5), SLOT_CASE(Itf::GetCount, first + 6)

// Slots 17 to 23, alike in paths and rings.
#define VERTEX_SLOTS(Itf)                                                                         \
  SLOT_CASE(Itf::AddPoint, 17), SLOT_CASE(Itf::InsertPoint, 18), SLOT_CASE(Itf::RemovePoint, 19), \
      SLOT_CASE(Itf::Clear, 20), SLOT_CASE(Itf::SetPoint, 21), SLOT_CASE(Itf::GetPoint, 22),      \
      SLOT_CASE(Itf::GetPointCoords, 23)
// Slots 17 to 26, alike in envelopes and ellipses.
#define RECT_SLOTS(Itf)                                                                      \
  SLOT_CASE(Itf::SetMinX, 17), SLOT_CASE(Itf::SetMinY, 18), SLOT_CASE(Itf::SetMaxX, 19),     \
      SLOT_CASE(Itf::SetMaxY, 20), SLOT_CASE(Itf::GetMinX, 21), SLOT_CASE(Itf::GetMinY, 22), \
      SLOT_CASE(Itf::GetMaxX, 23), SLOT_CASE(Itf::GetMaxY, 24), SLOT_CASE(Itf::GetArea, 25), \
      SLOT_CASE(Itf::GetPerimeter, 26)

// An interface's own operations start right after the last slot of its base. ITF_Obj fills 0 to 6,
// so ITF_Persist and ITF_StreamX both start at 7; ITF_Persist ends at 10, so ITF_Geometry starts
// at 11; that ends at 16, so the shapes start at 17. One operation inserted into ITF_Geometry
// would push ITF_Point::SetX from 17 to 18 and move every other shape operation with it. A virtual
// destructor in an interface would shift what follows as well, since it takes two slots under this
// ABI.
TEST(SlotLayout, EveryOperationSitsInItsSlot) {
  // Each row carries its own expected number, so the order of rows does not matter, only the order
  // of declarations in the interfaces. The shared macros stop where the interfaces part: slot 24
  // is GetPointCount in a path but GetPointsInEnvelope in a ring, so those rows are written out.
  // An operation appended at the end of an interface that no other one here extends moves nothing
  // and leaves all rows passing; it is guarded only once it has a row of its own.
  const SlotCase cases[] = {
      SLOT_CASE(ITF_Obj::Reserved, 0),
      SLOT_CASE(ITF_Obj::AddRef, 1),
      SLOT_CASE(ITF_Obj::Release, 2),
      SLOT_CASE(ITF_Obj::GetRefCount, 3),
      SLOT_CASE(ITF_Obj::QueryInterface, 4),
      SLOT_CASE(ITF_Obj::GetClassName, 5),
      SLOT_CASE(ITF_Obj::Clone, 6),

      SLOT_CASE(ITF_Persist::Save, 7),
      SLOT_CASE(ITF_Persist::Load, 8),
      SlotCase{"ITF_Persist::SaveObject(stream, context)",
               SlotOf(static_cast<SaveObjectWithContext>(&ITF_Persist::SaveObject)), 9},
      SlotCase{"ITF_Persist::SaveObject(stream)",
               SlotOf(static_cast<SaveObjectOwnContext>(&ITF_Persist::SaveObject)), 10},

      SLOT_CASE(ITF_StreamX::IsReadOnly, 7),
      SLOT_CASE(ITF_StreamX::Seek, 8),
      SLOT_CASE(ITF_StreamX::GetPosition, 9),
      SLOT_CASE(ITF_StreamX::IsEOF, 10),
      SLOT_CASE(ITF_StreamX::IsBOF, 11),
      SLOT_CASE(ITF_StreamX::Read, 12),
      SLOT_CASE(ITF_StreamX::Write, 13),
      SLOT_CASE(ITF_StreamX::SetSize, 14),
      SLOT_CASE(ITF_StreamX::GetSize, 15),
      SLOT_CASE(ITF_StreamX::GetBuffer, 16),
      SLOT_CASE(ITF_StreamX::Attach, 17),
      SLOT_CASE(ITF_StreamX::Detach, 18),
      SLOT_CASE(ITF_StreamX::SaveToFile, 19),
      SLOT_CASE(ITF_StreamX::LoadFromFile, 20),
      SLOT_CASE(ITF_StreamX::ReadRaw, 21),
      SLOT_CASE(ITF_StreamX::WriteRaw, 22),
      SLOT_CASE(ITF_StreamX::CopyTo, 23),

      SLOT_CASE(ITF_AnsiString::Set, 11),
      SLOT_CASE(ITF_AnsiString::Get, 12),
      SLOT_CASE(ITF_AnsiString::GetLength, 13),

      LIST_SLOTS(ITF_IntArray, 11),
      LIST_SLOTS(ITF_DoubleArray, 11),
      LIST_SLOTS(ITF_StringArray, 11),
      LIST_SLOTS(ITF_ObjArray, 7),
      LIST_SLOTS(ITF_PersistArray, 11),

      MAP_SLOTS(ITF_IntMapInt, 11),
      MAP_SLOTS(ITF_IntMapDouble, 11),
      MAP_SLOTS(ITF_IntMapString, 11),
      MAP_SLOTS(ITF_IntMapObj, 7),
      MAP_SLOTS(ITF_IntMapPersist, 11),
      MAP_SLOTS(ITF_StringMapInt, 11),
      MAP_SLOTS(ITF_StringMapDouble, 11),
      MAP_SLOTS(ITF_StringMapObj, 7),
      MAP_SLOTS(ITF_StringMapPersist, 11),

      SLOT_CASE(ITF_Geometry::GetGeometryType, 11),
      SLOT_CASE(ITF_Geometry::GetDimension, 12),
      SLOT_CASE(ITF_Geometry::GetEnvelope, 13),
      SLOT_CASE(ITF_Geometry::IntersectsEnvelope, 14),
      SLOT_CASE(ITF_Geometry::Move, 15),
      SLOT_CASE(ITF_Geometry::ReservedQuery, 16),

      SLOT_CASE(ITF_Point::SetX, 17),
      SLOT_CASE(ITF_Point::SetY, 18),
      SLOT_CASE(ITF_Point::SetZ, 19),
      SLOT_CASE(ITF_Point::GetX, 20),
      SLOT_CASE(ITF_Point::GetY, 21),
      SLOT_CASE(ITF_Point::GetZ, 22),
      SLOT_CASE(ITF_Point::SetCoords, 23),
      SLOT_CASE(ITF_Point::GetCoords, 24),

      SLOT_CASE(ITF_MultiPoint::AddPoint, 17),
      SLOT_CASE(ITF_MultiPoint::RemovePoint, 18),
      SLOT_CASE(ITF_MultiPoint::Clear, 19),
      SLOT_CASE(ITF_MultiPoint::GetPoint, 20),
      SLOT_CASE(ITF_MultiPoint::ReservedPointQuery, 21),
      SLOT_CASE(ITF_MultiPoint::GetPointCount, 22),

      VERTEX_SLOTS(ITF_Path),
      SLOT_CASE(ITF_Path::GetPointCount, 24),
      SLOT_CASE(ITF_Path::GetPointsInEnvelope, 25),
      SLOT_CASE(ITF_Path::GetLength, 26),
      SLOT_CASE(ITF_Path::IsValid, 27),

      VERTEX_SLOTS(ITF_Ring),
      SLOT_CASE(ITF_Ring::GetPointsInEnvelope, 24),
      SLOT_CASE(ITF_Ring::GetPointCount, 25),
      SLOT_CASE(ITF_Ring::GetSignedArea, 26),
      SLOT_CASE(ITF_Ring::GetPerimeter, 27),
      SLOT_CASE(ITF_Ring::IsCounterClockwise, 28),
      SLOT_CASE(ITF_Ring::IsValid, 29),

      SLOT_CASE(ITF_Polyline::AddPart, 17),
      SLOT_CASE(ITF_Polyline::RemovePart, 18),
      SLOT_CASE(ITF_Polyline::Clear, 19),
      SLOT_CASE(ITF_Polyline::GetPart, 20),
      SLOT_CASE(ITF_Polyline::ReservedPartQuery, 21),
      SLOT_CASE(ITF_Polyline::GetPartCount, 22),
      SLOT_CASE(ITF_Polyline::GetLength, 23),
      SLOT_CASE(ITF_Polyline::IsValid, 24),

      SLOT_CASE(ITF_Polygon::AddRing, 17),
      SLOT_CASE(ITF_Polygon::RemoveRing, 18),
      SLOT_CASE(ITF_Polygon::Clear, 19),
      SLOT_CASE(ITF_Polygon::GetRing, 20),
      SLOT_CASE(ITF_Polygon::ReservedRingQuery, 21),
      SLOT_CASE(ITF_Polygon::GetRingCount, 22),
      SLOT_CASE(ITF_Polygon::GetArea, 23),
      SLOT_CASE(ITF_Polygon::GetPerimeter, 24),
      SLOT_CASE(ITF_Polygon::IsValid, 25),

      RECT_SLOTS(ITF_Envelope),
      RECT_SLOTS(ITF_Ellipse),

      SLOT_CASE(ITF_Circle::SetCenter, 17),
      SLOT_CASE(ITF_Circle::GetCenter, 18),
      SLOT_CASE(ITF_Circle::SetRadius, 19),
      SLOT_CASE(ITF_Circle::GetRadius, 20),
      SLOT_CASE(ITF_Circle::GetArea, 21),
      SLOT_CASE(ITF_Circle::GetPerimeter, 22),
  };
  // EXPECT rather than ASSERT lets one run report all the operations that moved. Swapping GetX and
  // GetY in ITF_Point gives two failures, 21 against 20 and 20 against 21, while an insertion
  // makes all later slots of that interface and of those derived from it fail. In that case the
  // failing row with the lowest slot lies closest to the change.
  for (const SlotCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.operation;
}

// The count lives in the object, reached through AddRef and Release, so the smart pointer needs no
// field besides the address. An extra member or a virtual function in Gis_ObjPtr would widen it,
// to at least 16 bytes on a 64-bit target, and shift the fields of any structure that holds one by
// value.
TEST(SlotLayout, SmartPointerIsOnePointerWide) {
  EXPECT_EQ(sizeof(Gis_ObjPtr<ITF_Obj>), sizeof(void*));
  // A second interface type shows that the width does not depend on which interface is pointed to.
  EXPECT_EQ(sizeof(Gis_ObjPtr<ITF_StreamX>), sizeof(void*));
}

}  // namespace

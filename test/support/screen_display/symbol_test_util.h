#pragma once
// Helpers of the symbol and dash template tests.

#include <gdi/gdi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_util.h"
#include "display/gis_simple_point_symbol.h"
#include "geometry/plane_geometry.h"
#include "itf_point_symbols.h"

namespace korvath_map::test {

// The head of a symbol made with id -1 and the name "undefined", not
// prepared: the common start of the symbol records.
inline const std::string kHead =
    "ffffffff"             // id -1
    "0d000000"             // R2_COPYPEN
    "09000000"             // 9 name bytes
    "756e646566696e6564";  // "undefined"
// The point part of the point symbols' default records.
inline const std::string kPointPart =
    "0032fa00"           // colour 0xFA3200
    "00"                 // flag
    "000000000000f03f"   // size 1.0
    "0000000000000000"   // angle
    "0000000000000000"   // offset x
    "0000000000000000"   // offset y
    "000000000000e03f";  // outline 0.5
// The circle point symbol's default record (filled).
inline const std::string kSimpleRecord = kHead + kPointPart + "01";

// Hex written with spaces between its parts, as Hex writes it.
inline std::string Clean(std::string hex) {
  std::erase(hex, ' ');
  return hex;
}

// The body that `object` saves, as hex.
inline std::string SavedBody(ITF_Persist* object) {
  auto s = NewStream();
  object->Save(s.get(), nullptr);
  return Hex(s.get());
}

// A new symbol from `make` saves `record` (hex), another takes it back
// whole and saves the same again, and so does its object record.
template <class Make>
void ExpectDefaultRecord(Make make, const std::string& record) {
  auto symbol = make();
  auto s = NewStream();
  EXPECT_EQ(symbol->Save(s.get(), nullptr), record.size() / 2);
  EXPECT_EQ(Hex(s.get()), record);
  auto again = StreamOf(record);
  auto fresh = make();
  EXPECT_EQ(fresh->Load(again.get(), nullptr), record.size() / 2);
  EXPECT_EQ(SavedBody(fresh.get()), record);
  ExpectRecordRoundTrips({symbol.get()});
}

// The object answers each name of `answered` and none of `refused`.
inline void ExpectAnswers(ITF_Obj* object, const std::vector<const wchar_t*>& answered,
                          const std::vector<const wchar_t*>& refused) {
  for (const wchar_t* name : answered) {
    Gis_ObjPtr<ITF_Obj> got;
    EXPECT_TRUE(got.QueryFrom(object, name)) << Narrow(name);
  }
  for (const wchar_t* name : refused) {
    Gis_ObjPtr<ITF_Obj> got;
    EXPECT_FALSE(got.QueryFrom(object, name)) << Narrow(name);
  }
}

// Load refuses each record whole: 0, the stream back where it was and the
// object's record as before.
inline void ExpectRefused(ITF_Persist* object, const std::vector<std::string>& records) {
  const std::string before = SavedBody(object);
  for (const std::string& record : records) {
    auto s = StreamOf(record);
    ASSERT_EQ(object->Load(s.get(), nullptr), 0u) << record;
    EXPECT_EQ(s->GetPosition(), 0u);
    EXPECT_EQ(SavedBody(object), before);
  }
}

// Every cut of `record` (hex) short of its whole.
inline std::vector<std::string> CutsOf(const std::string& record) {
  std::vector<std::string> cuts;
  for (size_t end = 0; end < record.size(); end += 2) cuts.push_back(record.substr(0, end));
  return cuts;
}

// What no symbol takes: its record (hex) cut after every byte short of the
// end, and a head whose name is longer than what follows it.
inline std::vector<std::string> CutSymbolRecords(const std::string& record) {
  std::vector<std::string> cuts = CutsOf(record);
  cuts.push_back("ffffffff0d000000ff000000756e646566696e6564");
  return cuts;
}

inline void AddVertices(ITF_PolyPointSymbol* poly, const std::vector<PlanePoint>& vertices) {
  for (const PlanePoint& v : vertices) {
    const double xy[2] = {v.x, v.y};
    poly->AddVertex(xy);
  }
}

// Runs a draw and checks that it gave the context back as it found it:
// the pen, brush and font selected, the text colour, background mode and
// raster-operation mode, and no drawing object left alive.
template <class Draw>
auto Restoring(HDC dc, Draw draw) {
  const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH),
                font = GetCurrentObject(dc, OBJ_FONT);
  const COLORREF text = GetTextColor(dc);
  const int background = GetBkMode(dc), rop = GetROP2(dc), live = GdiLiveObjectCount();
  auto result = draw();
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(GetTextColor(dc), text);
  EXPECT_EQ(GetBkMode(dc), background);
  EXPECT_EQ(GetROP2(dc), rop);
  EXPECT_EQ(GdiLiveObjectCount(), live);
  return result;
}

// An object record of a class, written as a first appearance under `id`
// (below 256), as hex.
inline std::string Record(uint32_t id, const wchar_t* className, const std::string& body) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(id), 0, 0, 0};
  return ombrix_test::HexOf(bytes, 4) + NameHex(className) + body;
}

// A circle of `size` mm in `colour`, its other values the defaults.
inline Gis_ObjPtr<ITF_PointSymbol> Circle(double size = 1, COLORREF colour = 0xFA3200) {
  Gis_ObjPtr<Gis_SimplePointSymbol> circle(new Gis_SimplePointSymbol());
  circle->SetSize(&size);
  circle->SetColor(colour);
  return circle.get();
}

inline COLORREF ColourOf(ITF_Symbol* symbol) {
  COLORREF colour = 0;
  symbol->GetColor(&colour);
  return colour;
}

// The entry at `index` of a composite or a library, or null.
template <class Member, class List>
Gis_ObjPtr<Member> MemberAt(List* list, uint32_t index) {
  Member* raw = nullptr;
  Gis_ObjPtr<Member> member;
  if (list->GetSymbolAt(&raw, index)) member.Adopt(raw);
  return member;
}

}  // namespace korvath_map::test

// The display interfaces are called by slot from the main program and the
// other engine parts. Under the Itanium ABI a pointer to a virtual member
// function holds 1 + the byte offset of its slot; each row fails when an
// operation moves.

#include <gtest/gtest.h>

#include "itf_area_text_symbols.h"
#include "itf_display.h"
#include "itf_displaytrans.h"
#include "itf_line_symbols.h"
#include "itf_line_template.h"
#include "itf_multi_symbols.h"
#include "itf_point_symbols.h"
#include "itf_symbol_lib.h"
#include "slot_test_util.h"

using namespace korvath_map;

namespace {

// Pins the virtual table layout of the display interfaces by comparing the slot of each listed
// operation with a fixed number. Each test builds a table of rows, one per operation, holding the
// slot found, the slot expected and the operation's name, then walks it and reports mismatches by
// name. The tables follow the inheritance of the interfaces: a derived interface starts where its
// base ends, so a change in a base also shows in the rows of those derived from it. The numbers
// are a contract with separately built callers, so they stay fixed while declarations are edited.
#define TRANS_SLOT(op, slot) SLOT_CASE(ITF_DisplayTrans::op, slot)

// The numbering starts at 11 because slots 0 to 10 come before the interface's own operations.
// With 8-byte table entries, slot 11 lies at byte offset 88, so the member pointer holds 89, and
// (89 - 1) / 8 gives 11 again.
TEST(DisplayTransSlots, EveryOperationSitsInItsSlot) {
  // Rows follow declaration order without gaps, from 11 to 36. An operation inserted after
  // SetScale would push GetScale from 14 to 15 and each later row up by one, so the first failing
  // row marks the place of the change.
  const test::SlotCase rows[] = {
      TRANS_SLOT(SetMapUnits, 11),
      TRANS_SLOT(GetMapUnits, 12),
      TRANS_SLOT(SetScale, 13),
      TRANS_SLOT(GetScale, 14),
      TRANS_SLOT(GetPixelsPerUnit, 15),
      TRANS_SLOT(SetCenter, 16),
      TRANS_SLOT(GetCenter, 17),
      TRANS_SLOT(SetVisibleExtent, 18),
      TRANS_SLOT(GetVisibleExtent, 19),
      TRANS_SLOT(SetMinScale, 20),
      TRANS_SLOT(GetMinScale, 21),
      TRANS_SLOT(SetDeviceFrame, 22),
      TRANS_SLOT(GetDeviceFrame, 23),
      TRANS_SLOT(SetDPI, 24),
      TRANS_SLOT(GetDPI, 25),
      TRANS_SLOT(DeviceXToMapX, 26),
      TRANS_SLOT(DeviceYToMapY, 27),
      TRANS_SLOT(DevicePointToMap, 28),
      TRANS_SLOT(DeviceRectToEnvelope, 29),
      TRANS_SLOT(MapXToDeviceX, 30),
      TRANS_SLOT(MapYToDeviceY, 31),
      TRANS_SLOT(MapPointToDevice, 32),
      TRANS_SLOT(EnvelopeToDeviceRect, 33),
      TRANS_SLOT(SetReferenceScale, 34),
      TRANS_SLOT(GetReferenceScale, 35),
      TRANS_SLOT(SetChangeCallback, 36),
  };
  // EXPECT lets the loop go on after a mismatch, so one run lists the moved operations together,
  // each by name.
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// Covers three levels of inheritance. The general symbol operations end at 26, the point symbol
// operations take 27 to 31, and the three concrete point symbols each start their own at 32.
TEST(SymbolSlots, EveryOperationSitsInItsSlot) {
  // The same number may appear several times because sibling interfaces have separate tables: 32
  // is SetSize, SetWidth or AddVertex depending on the interface. A caller holding the wrong
  // sibling pointer would therefore reach a different operation without any error from the call
  // itself. One operation added to ITF_PointSymbol would move all three of these to 33.
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_Symbol::SetId, 11),
      SLOT_CASE(ITF_Symbol::GetId, 12),
      SLOT_CASE(ITF_Symbol::SetName, 13),
      SLOT_CASE(ITF_Symbol::GetName, 14),
      SLOT_CASE(ITF_Symbol::GetDC, 15),
      SLOT_CASE(ITF_Symbol::GetDisplayTrans, 16),
      SLOT_CASE(ITF_Symbol::GetROP2, 17),
      SLOT_CASE(ITF_Symbol::Prepare, 18),
      SLOT_CASE(ITF_Symbol::Draw, 19),
      SLOT_CASE(ITF_Symbol::DrawStream, 20),
      SLOT_CASE(ITF_Symbol::DrawRecord, 21),
      SLOT_CASE(ITF_Symbol::SetColor, 22),
      SLOT_CASE(ITF_Symbol::GetColor, 23),
      SLOT_CASE(ITF_Symbol::SetFlag, 24),
      SLOT_CASE(ITF_Symbol::GetFlag, 25),
      SLOT_CASE(ITF_Symbol::GetKind, 26),
      SLOT_CASE(ITF_PointSymbol::SetAngle, 27),
      SLOT_CASE(ITF_PointSymbol::GetAngle, 28),
      SLOT_CASE(ITF_PointSymbol::SetOffset, 29),
      SLOT_CASE(ITF_PointSymbol::GetOffset, 30),
      SLOT_CASE(ITF_PointSymbol::SetPlacement, 31),
      SLOT_CASE(ITF_SimplePointSymbol::SetSize, 32),
      SLOT_CASE(ITF_SimplePointSymbol::GetSize, 33),
      SLOT_CASE(ITF_SimplePointSymbol::SetOutlineWidth, 34),
      SLOT_CASE(ITF_SimplePointSymbol::GetOutlineWidth, 35),
      SLOT_CASE(ITF_SimplePointSymbol::SetFilled, 36),
      SLOT_CASE(ITF_SimplePointSymbol::GetFilled, 37),
      SLOT_CASE(ITF_EnvelopePointSymbol::SetWidth, 32),
      SLOT_CASE(ITF_EnvelopePointSymbol::GetWidth, 33),
      SLOT_CASE(ITF_EnvelopePointSymbol::SetHeight, 34),
      SLOT_CASE(ITF_EnvelopePointSymbol::GetHeight, 35),
      SLOT_CASE(ITF_EnvelopePointSymbol::SetOutlineWidth, 36),
      SLOT_CASE(ITF_EnvelopePointSymbol::GetOutlineWidth, 37),
      SLOT_CASE(ITF_EnvelopePointSymbol::SetFilled, 38),
      SLOT_CASE(ITF_EnvelopePointSymbol::GetFilled, 39),
      SLOT_CASE(ITF_PolyPointSymbol::AddVertex, 32),
      SLOT_CASE(ITF_PolyPointSymbol::ReplaceVertex, 33),
      SLOT_CASE(ITF_PolyPointSymbol::RemoveVertex, 34),
      SLOT_CASE(ITF_PolyPointSymbol::GetVertex, 35),
      SLOT_CASE(ITF_PolyPointSymbol::SetVertex, 36),
      SLOT_CASE(ITF_PolyPointSymbol::MoveVertex, 37),
      SLOT_CASE(ITF_PolyPointSymbol::GetVertexCount, 38),
      SLOT_CASE(ITF_PolyPointSymbol::ClearVertices, 39),
      SLOT_CASE(ITF_PolyPointSymbol::SetOutlineWidth, 40),
      SLOT_CASE(ITF_PolyPointSymbol::GetOutlineWidth, 41),
      SLOT_CASE(ITF_PolyPointSymbol::SetFilled, 42),
      SLOT_CASE(ITF_PolyPointSymbol::GetFilled, 43),
  };
  // Swapping two operations of the same signature would still compile in every caller, and only a
  // slot check like this one tells them apart.
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// Line symbols branch off after slot 26 as point symbols do, but their shared part has three
// operations, 27 to 29, so the concrete interfaces begin at 30. The simple line and the point line
// both keep their template accessors at 32 and 33, behind a pair of their own.
TEST(LineSymbolSlots, EveryOperationSitsInItsSlot) {
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_LineSymbol::SetOffset, 27),
      SLOT_CASE(ITF_LineSymbol::GetOffset, 28),
      SLOT_CASE(ITF_LineSymbol::SetPlacement, 29),
      SLOT_CASE(ITF_SimpleLineSymbol::SetWidth, 30),
      SLOT_CASE(ITF_SimpleLineSymbol::GetWidth, 31),
      SLOT_CASE(ITF_SimpleLineSymbol::SetTemplate, 32),
      SLOT_CASE(ITF_SimpleLineSymbol::GetTemplate, 33),
      SLOT_CASE(ITF_PointLineSymbol::SetPointSymbol, 30),
      SLOT_CASE(ITF_PointLineSymbol::GetPointSymbol, 31),
      SLOT_CASE(ITF_PointLineSymbol::SetTemplate, 32),
      SLOT_CASE(ITF_PointLineSymbol::GetTemplate, 33),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// Fill and text symbols have no shared layer between them and the general symbol, so their own
// operations start at 27, directly after GetKind.
TEST(FillAndTextSymbolSlots, EveryOperationSitsInItsSlot) {
  // GetKind is named through the derived interface and must still sit at 26, the slot it has in
  // ITF_Symbol. This shows that the derived interface reuses the inherited slot and adds no second
  // one, which would push its own operations up.
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_SimpleFillSymbol::GetKind, 26),
      SLOT_CASE(ITF_SimpleFillSymbol::SetFillStyle, 27),
      SLOT_CASE(ITF_SimpleFillSymbol::GetFillStyle, 28),
      SLOT_CASE(ITF_SimpleFillSymbol::SetHatchStyle, 29),
      SLOT_CASE(ITF_SimpleFillSymbol::GetHatchStyle, 30),
      SLOT_CASE(ITF_SimpleFillSymbol::SetOutlineColor, 31),
      SLOT_CASE(ITF_SimpleFillSymbol::GetOutlineColor, 32),
      SLOT_CASE(ITF_SimpleFillSymbol::SetOutlineWidth, 33),
      SLOT_CASE(ITF_SimpleFillSymbol::GetOutlineWidth, 34),
      SLOT_CASE(ITF_SimpleTextSymbol::GetKind, 26),
      SLOT_CASE(ITF_SimpleTextSymbol::DrawWithRect, 27),
      SLOT_CASE(ITF_SimpleTextSymbol::SetFont, 28),
      SLOT_CASE(ITF_SimpleTextSymbol::GetFont, 29),
      SLOT_CASE(ITF_SimpleTextSymbol::SetCharWidth, 30),
      SLOT_CASE(ITF_SimpleTextSymbol::GetCharWidth, 31),
      SLOT_CASE(ITF_SimpleTextSymbol::SetCharHeight, 32),
      SLOT_CASE(ITF_SimpleTextSymbol::GetCharHeight, 33),
      SLOT_CASE(ITF_SimpleTextSymbol::SetSpareValue, 34),
      SLOT_CASE(ITF_SimpleTextSymbol::GetSpareValue, 35),
      SLOT_CASE(ITF_SimpleTextSymbol::SetText, 36),
      SLOT_CASE(ITF_SimpleTextSymbol::GetText, 37),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// The template is not a symbol: its own operations start at 11, where a symbol has SetId.
TEST(LineTemplateSlots, EveryOperationSitsInItsSlot) {
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_LineSimpleTemplate::SetStartsWithMark, 11),
      SLOT_CASE(ITF_LineSimpleTemplate::GetStartsWithMark, 12),
      SLOT_CASE(ITF_LineSimpleTemplate::AddDash, 13),
      SLOT_CASE(ITF_LineSimpleTemplate::GetDash, 14),
      SLOT_CASE(ITF_LineSimpleTemplate::GetDashCount, 15),
      SLOT_CASE(ITF_LineSimpleTemplate::ClearDashes, 16),
      SLOT_CASE(ITF_LineSimpleTemplate::SetDashScale, 17),
      SLOT_CASE(ITF_LineSimpleTemplate::GetDashScale, 18),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// Seven operations exist in two forms with different names, one ending in Ptr and one without. The
// Ptr forms sit among the early slots and the others from 33 on, for example SetSymbolPtr at 22
// and SetSymbol at 35. Moving a pair next to each other for tidiness would shift the operations in
// between.
TEST(DisplaySlots, EveryOperationSitsInItsSlot) {
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_Display::SetDisplayTransPtr, 11),
      SLOT_CASE(ITF_Display::GetDisplayTransPtr, 12),
      SLOT_CASE(ITF_Display::SetDC, 13),
      SLOT_CASE(ITF_Display::GetDC, 14),
      SLOT_CASE(ITF_Display::SetDeviceFrame, 15),
      SLOT_CASE(ITF_Display::GetDeviceFrame, 16),
      SLOT_CASE(ITF_Display::SetBackColor, 17),
      SLOT_CASE(ITF_Display::GetBackColor, 18),
      SLOT_CASE(ITF_Display::StartDrawing, 19),
      SLOT_CASE(ITF_Display::FinishDrawing, 20),
      SLOT_CASE(ITF_Display::IsDrawing, 21),
      SLOT_CASE(ITF_Display::SetSymbolPtr, 22),
      SLOT_CASE(ITF_Display::GetSymbolPtr, 23),
      SLOT_CASE(ITF_Display::DrawGeometryPtr, 24),
      SLOT_CASE(ITF_Display::DrawGeometryStreamPtr, 25),
      SLOT_CASE(ITF_Display::DrawGeometryBytes, 26),
      SLOT_CASE(ITF_Display::DrawTextPtr, 27),
      SLOT_CASE(ITF_Display::DrawTextAt, 28),
      SLOT_CASE(ITF_Display::EraseEnvelope, 29),
      SLOT_CASE(ITF_Display::CopyTo, 30),
      SLOT_CASE(ITF_Display::Refresh, 31),
      SLOT_CASE(ITF_Display::GetTopOverlayCacheId, 32),
      SLOT_CASE(ITF_Display::SetDisplayTrans, 33),
      SLOT_CASE(ITF_Display::GetDisplayTrans, 34),
      SLOT_CASE(ITF_Display::SetSymbol, 35),
      SLOT_CASE(ITF_Display::GetSymbol, 36),
      SLOT_CASE(ITF_Display::DrawGeometry, 37),
      SLOT_CASE(ITF_Display::DrawGeometryStream, 38),
      SLOT_CASE(ITF_Display::DrawText, 39),
      SLOT_CASE(ITF_Display::GetOverlayCacheId, 40),
      SLOT_CASE(ITF_Display::GetCacheId, 41),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// The composite interfaces offer the same list of operations at different starting slots, since
// each follows a different base: 32 after the point symbol, 30 after the line symbol and 27
// directly after the general symbol.
TEST(MultiSymbolSlots, EveryOperationSitsInItsSlot) {
  // The point and line lists run in step, two slots apart, so AddSymbol is 32 and 30, and GetScale
  // is 41 and 39. The fill list stops at RemoveAllSymbols, slot 34, with no scale accessors. The
  // three ITF_LineSymbol rows are repeated here so that a shift in that base shows up beside the
  // composite rows it would move.
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_MultiPointSymbol::AddSymbol, 32),
      SLOT_CASE(ITF_MultiPointSymbol::AddSimpleSymbol, 33),
      SLOT_CASE(ITF_MultiPointSymbol::SetSymbolAt, 34),
      SLOT_CASE(ITF_MultiPointSymbol::RemoveSymbolAt, 35),
      SLOT_CASE(ITF_MultiPointSymbol::GetSymbolAt, 36),
      SLOT_CASE(ITF_MultiPointSymbol::MoveSymbol, 37),
      SLOT_CASE(ITF_MultiPointSymbol::GetSymbolCount, 38),
      SLOT_CASE(ITF_MultiPointSymbol::RemoveAllSymbols, 39),
      SLOT_CASE(ITF_MultiPointSymbol::SetScale, 40),
      SLOT_CASE(ITF_MultiPointSymbol::GetScale, 41),
      SLOT_CASE(ITF_LineSymbol::SetOffset, 27),
      SLOT_CASE(ITF_LineSymbol::GetOffset, 28),
      SLOT_CASE(ITF_LineSymbol::SetPlacement, 29),
      SLOT_CASE(ITF_MultiLineSymbol::AddSymbol, 30),
      SLOT_CASE(ITF_MultiLineSymbol::AddSimpleSymbol, 31),
      SLOT_CASE(ITF_MultiLineSymbol::SetSymbolAt, 32),
      SLOT_CASE(ITF_MultiLineSymbol::RemoveSymbolAt, 33),
      SLOT_CASE(ITF_MultiLineSymbol::GetSymbolAt, 34),
      SLOT_CASE(ITF_MultiLineSymbol::MoveSymbol, 35),
      SLOT_CASE(ITF_MultiLineSymbol::GetSymbolCount, 36),
      SLOT_CASE(ITF_MultiLineSymbol::RemoveAllSymbols, 37),
      SLOT_CASE(ITF_MultiLineSymbol::SetScale, 38),
      SLOT_CASE(ITF_MultiLineSymbol::GetScale, 39),
      SLOT_CASE(ITF_MultiFillSymbol::AddSymbol, 27),
      SLOT_CASE(ITF_MultiFillSymbol::AddSimpleSymbol, 28),
      SLOT_CASE(ITF_MultiFillSymbol::SetSymbolAt, 29),
      SLOT_CASE(ITF_MultiFillSymbol::RemoveSymbolAt, 30),
      SLOT_CASE(ITF_MultiFillSymbol::GetSymbolAt, 31),
      SLOT_CASE(ITF_MultiFillSymbol::MoveSymbol, 32),
      SLOT_CASE(ITF_MultiFillSymbol::GetSymbolCount, 33),
      SLOT_CASE(ITF_MultiFillSymbol::RemoveAllSymbols, 34),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// The cache interface has a table of its own, also counted from 11, although the screen display
// hands it out through QueryInterface. Slot 11 is CreateCacheInFrame here and SetDisplayTransPtr
// in ITF_Display, so a pointer to one must not be cast to the other; it has to be asked for by
// name.
TEST(DisplayCacheSlots, EveryOperationSitsInItsSlot) {
  // The drawing and the committing operations come in matching groups of three, whole, at a
  // position and by rectangle, at 22 to 24 and 25 to 27. The symbol, geometry and text operations
  // with a Ptr ending, between 30 and 35, have their counterparts at the end, from 45 to 49.
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_DisplayCache::CreateCacheInFrame, 11),
      SLOT_CASE(ITF_DisplayCache::CreateCache, 12),
      SLOT_CASE(ITF_DisplayCache::GetCacheCount, 13),
      SLOT_CASE(ITF_DisplayCache::GetCacheIdAt, 14),
      SLOT_CASE(ITF_DisplayCache::RemoveCache, 15),
      SLOT_CASE(ITF_DisplayCache::RemoveAllCaches, 16),
      SLOT_CASE(ITF_DisplayCache::SetCacheFixedSize, 17),
      SLOT_CASE(ITF_DisplayCache::GetCacheFixedSize, 18),
      SLOT_CASE(ITF_DisplayCache::SetCacheSize, 19),
      SLOT_CASE(ITF_DisplayCache::GetCacheDC, 20),
      SLOT_CASE(ITF_DisplayCache::GetCacheOldBitmap, 21),
      SLOT_CASE(ITF_DisplayCache::DrawCache, 22),
      SLOT_CASE(ITF_DisplayCache::DrawCacheAt, 23),
      SLOT_CASE(ITF_DisplayCache::DrawCacheRect, 24),
      SLOT_CASE(ITF_DisplayCache::CommitCache, 25),
      SLOT_CASE(ITF_DisplayCache::CommitCacheAt, 26),
      SLOT_CASE(ITF_DisplayCache::CommitCacheRect, 27),
      SLOT_CASE(ITF_DisplayCache::SetCacheBackColor, 28),
      SLOT_CASE(ITF_DisplayCache::GetCacheBackColor, 29),
      SLOT_CASE(ITF_DisplayCache::SetCacheSymbolPtr, 30),
      SLOT_CASE(ITF_DisplayCache::GetCacheSymbolPtr, 31),
      SLOT_CASE(ITF_DisplayCache::DrawGeometryInCachePtr, 32),
      SLOT_CASE(ITF_DisplayCache::DrawGeometryStreamInCachePtr, 33),
      SLOT_CASE(ITF_DisplayCache::DrawGeometryBytesInCache, 34),
      SLOT_CASE(ITF_DisplayCache::DrawTextInCachePtr, 35),
      SLOT_CASE(ITF_DisplayCache::DrawTextAtInCache, 36),
      SLOT_CASE(ITF_DisplayCache::CopyBaseToCacheShifted, 37),
      SLOT_CASE(ITF_DisplayCache::CopyBaseRectToCache, 38),
      SLOT_CASE(ITF_DisplayCache::DrawCacheIntoCacheAt, 39),
      SLOT_CASE(ITF_DisplayCache::DrawCacheRectIntoCache, 40),
      SLOT_CASE(ITF_DisplayCache::EraseCacheEnvelope, 41),
      SLOT_CASE(ITF_DisplayCache::EraseEnvelopeInAllCaches, 42),
      SLOT_CASE(ITF_DisplayCache::DrawCacheToScreen, 43),
      SLOT_CASE(ITF_DisplayCache::CopyScreenToCacheShifted, 44),
      SLOT_CASE(ITF_DisplayCache::SetCacheSymbol, 45),
      SLOT_CASE(ITF_DisplayCache::GetCacheSymbol, 46),
      SLOT_CASE(ITF_DisplayCache::DrawGeometryInCache, 47),
      SLOT_CASE(ITF_DisplayCache::DrawGeometryStreamInCache, 48),
      SLOT_CASE(ITF_DisplayCache::DrawTextInCache, 49),
  };
  // An operation appended after the last row would leave this loop passing, so it needs a row of
  // its own to be pinned as well.
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// Panning takes the first three slots in the order in which the operations are used, begin, move
// and end; scale, centring and zooming follow. The two zoom pairs differ in their argument, a
// rectangle at 17 and 18, an envelope at 19 and 20.
TEST(ScreenBrowserSlots, EveryOperationSitsInItsSlot) {
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_ScreenBrowser::BeginPan, 11),
      SLOT_CASE(ITF_ScreenBrowser::PanTo, 12),
      SLOT_CASE(ITF_ScreenBrowser::EndPan, 13),
      SLOT_CASE(ITF_ScreenBrowser::SetScale, 14),
      SLOT_CASE(ITF_ScreenBrowser::CenterAtDevicePoint, 15),
      SLOT_CASE(ITF_ScreenBrowser::CenterAt, 16),
      SLOT_CASE(ITF_ScreenBrowser::ZoomInRect, 17),
      SLOT_CASE(ITF_ScreenBrowser::ZoomOutRect, 18),
      SLOT_CASE(ITF_ScreenBrowser::ZoomInToEnvelope, 19),
      SLOT_CASE(ITF_ScreenBrowser::ZoomOutToEnvelope, 20),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

// The two reserved entries count like any other operation. Dropping them as unneeded would bring
// SaveToFile from 20 down to 18 and LoadFromFile from 21 to 19, and existing callers would then
// land on the wrong operation or past the end of the table.
TEST(SymbolLibSlots, EveryOperationSitsInItsSlot) {
  const test::SlotCase rows[] = {
      SLOT_CASE(ITF_SymbolLib::AddSymbol, 11),
      SLOT_CASE(ITF_SymbolLib::SetSymbolAt, 12),
      SLOT_CASE(ITF_SymbolLib::GetSymbolAt, 13),
      SLOT_CASE(ITF_SymbolLib::MoveSymbol, 14),
      SLOT_CASE(ITF_SymbolLib::RemoveSymbolAt, 15),
      SLOT_CASE(ITF_SymbolLib::RemoveAllSymbols, 16),
      SLOT_CASE(ITF_SymbolLib::GetSymbolCount, 17),
      SLOT_CASE(ITF_SymbolLib::ReservedLibQuery, 18),
      SLOT_CASE(ITF_SymbolLib::ReservedLibQuery2, 19),
      SLOT_CASE(ITF_SymbolLib::SaveToFile, 20),
      SLOT_CASE(ITF_SymbolLib::LoadFromFile, 21),
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.operation;
}

}  // namespace

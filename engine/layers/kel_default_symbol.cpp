/*
 * Turns a layer's scale mode and geometry kind into a starting symbol, and tests a symbol's kind
 * against the same two values. Both functions check the scale mode first and then switch on the
 * geometry kind, so their cases have to change together.
 */
#include "layers/kel_default_symbol.h"

#include "core/gis_class_registry.h"
#include "itf_area_text_symbols.h"
#include "itf_multi_symbols.h"

namespace korvath_map {

namespace {

// COLORREF keeps its bytes as 0x00BBGGRR: this is red 30, green 30, blue 200, a blue, not a red.
constexpr COLORREF kFeatureColour = 0xC81E1E;
constexpr COLORREF kAreaColour = 0xA0E68C;
constexpr double kPointSize = 2.0;  // mm
constexpr double kLineWidth = 0.6;  // mm, also the polygons' outline
constexpr int32_t kAnnotation = 1;

template <class T>
Gis_ObjPtr<ITF_Symbol> AsSymbol(const Gis_ObjPtr<T>& made) {
  Gis_ObjPtr<ITF_Symbol> symbol;
  symbol.QueryFrom(made.get(), L"ITF_Symbol");
  return symbol;
}

Gis_ObjPtr<ITF_Symbol> DefaultFill() {
  auto fill = CreateObjectAs<ITF_MultiFillSymbol>(L"Gis_MultiFillSymbol", L"ITF_MultiFillSymbol");
  if (!fill) return {};
  fill->AddSimpleSymbol(kAreaColour);
  // AddSimpleSymbol is given only a colour, so member 0 is fetched back to set its outline width;
  // a member without ITF_SimpleFillSymbol keeps the outline it has.
  ITF_FillSymbol* raw = nullptr;
  fill->GetSymbolAt(&raw, 0);
  Gis_ObjPtr<ITF_FillSymbol> member;
  member.Adopt(raw);
  Gis_ObjPtr<ITF_SimpleFillSymbol> simple;
  if (simple.QueryFrom(member.get(), L"ITF_SimpleFillSymbol")) simple->SetOutlineWidth(&kLineWidth);
  return AsSymbol(fill);
}

}  // namespace

Gis_ObjPtr<ITF_Symbol> MakeDefaultSymbol(Gis_ColumnInfo* columnInfo) {
  if (!columnInfo) return {};
  // Tested before the geometry kind, so an annotation layer of kind 1 gets a text symbol, not a
  // point symbol.
  if (columnInfo->GetScaleMode() == kAnnotation)
    return CreateObjectAs<ITF_Symbol>(L"Gis_SimpleTextSymbol", L"ITF_Symbol");
  switch (columnInfo->GetGeometryKind()) {
    case 1:
    case 2: {
      auto point =
          CreateObjectAs<ITF_MultiPointSymbol>(L"Gis_MultiPointSymbol", L"ITF_MultiPointSymbol");
      if (point) point->AddSimpleSymbol(kFeatureColour, kPointSize);
      return AsSymbol(point);
    }
    case 3: {
      auto line =
          CreateObjectAs<ITF_MultiLineSymbol>(L"Gis_MultiLineSymbol", L"ITF_MultiLineSymbol");
      if (line) line->AddSimpleSymbol(kFeatureColour, kLineWidth);
      return AsSymbol(line);
    }
    case 4:
      return DefaultFill();
    default:
      return {};
  }
}

bool SymbolFitsLayer(int32_t kind, Gis_ColumnInfo* columnInfo) {
  if (!columnInfo) return false;
  if (columnInfo->GetScaleMode() == kAnnotation) return kind == kSymbolText;
  switch (columnInfo->GetGeometryKind()) {
    case 1:
    case 2:
      return kind == kSymbolPoint;
    case 3:
      return kind == kSymbolLine;
    case 4:
      return kind == kSymbolFill;
    // Kinds outside 1 to 4 fit no symbol, just as MakeDefaultSymbol makes none for them.
    default:
      return false;
  }
}

}  // namespace korvath_map
